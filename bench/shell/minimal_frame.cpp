// The yardstick of the start-up benchmark: the least a wxWidgets 3.2 game
// window needs, a frame with a menu bar, a status bar and a panel that paints
// itself.

#include <wx/dcbuffer.h>
#include <wx/wx.h>

class PaintedPanel : public wxPanel {
public:
    explicit PaintedPanel(wxWindow* parent) : wxPanel(parent) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            dc.SetBackground(wxBrush(wxColour(0, 160, 0)));
            dc.Clear();
            dc.SetBrush(wxBrush(wxColour(250, 240, 220)));
            dc.DrawRectangle(GetClientSize().x / 2 - 20, GetClientSize().y / 2 - 30, 40, 60);
        });
    }
};

class MinimalApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal");
        auto* menu = new wxMenu;
        menu->Append(wxID_NEW, "&New game\tF2");
        menu->Append(wxID_EXIT, "E&xit\tCtrl+Q");
        auto* bar = new wxMenuBar;
        bar->Append(menu, "&Game");
        frame->SetMenuBar(bar);
        frame->CreateStatusBar(1);
        frame->SetStatusText("144 tiles");
        new PaintedPanel(frame);
        frame->SetSize(1000, 760);
        frame->Centre(wxBOTH);
        frame->Show(true);
        SetTopWindow(frame);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
