// The yardstick of the start-up benchmark: the least a wxWidgets 3.2 game
// window needs, a frame with a menu bar, a status bar and a panel that paints
// itself.

#include <wx/dcbuffer.h>
#include <wx/wx.h>

#include "minimal_bars.h"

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
        AddMinimalBars(frame);
        new PaintedPanel(frame);
        ShowMinimalFrame(this, frame);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
