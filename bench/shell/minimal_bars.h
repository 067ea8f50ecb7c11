// What both yardsticks of the start-up benchmark give their frame, as the
// game does: a menu bar and a status bar, and the game's window size.
#pragma once

#include <wx/wx.h>

inline void AddMinimalBars(wxFrame* frame) {
    auto* menu = new wxMenu;
    menu->Append(wxID_NEW, "&New game\tF2");
    menu->Append(wxID_EXIT, "E&xit\tCtrl+Q");
    auto* bar = new wxMenuBar;
    bar->Append(menu, "&Game");
    frame->SetMenuBar(bar);
    frame->CreateStatusBar(1);
    frame->SetStatusText("144 tiles");
}

inline void ShowMinimalFrame(wxApp* app, wxFrame* frame) {
    frame->SetSize(1000, 760);
    frame->Centre(wxBOTH);
    frame->Show(true);
    app->SetTopWindow(frame);
}
