#include "view2d/my2d_canvas.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menuitem.h>

#include "view2d/zorvek2d.h"

wxIMPLEMENT_CLASS(My2DCanvas, wxPanel);

wxBEGIN_EVENT_TABLE(My2DCanvas, wxPanel)
    EVT_PAINT(My2DCanvas::OnPaint)
    EVT_IDLE(My2DCanvas::OnIdle)
    EVT_SIZE(My2DCanvas::OnSize)
    EVT_ERASE_BACKGROUND(My2DCanvas::OnEraseBackground)
    EVT_LEFT_UP(My2DCanvas::OnLeftUp)
    EVT_RIGHT_UP(My2DCanvas::OnRightUp)
wxEND_EVENT_TABLE()

namespace {
constexpr int kReleaseAfterMs = 1500;
}

My2DCanvas::My2DCanvas(wxWindow* parent, Zorvek2D& game)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel"), game_(game) {
    // Every paint covers the whole window with the back buffer: letting the
    // toolkit clear it first would only make it flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    releaseTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { game_.ReleaseFullPictures(); });
}

void My2DCanvas::OnPaint(wxPaintEvent& event) {
    wxPaintDC dc(this);
    if (beforeFirstPaint) {
        const std::function<void()> takePictures = std::move(beforeFirstPaint);
        beforeFirstPaint = nullptr;
        takePictures();
        game_.DrawBoard();
    }
    PixelImage& buffer = game_.backBuffer;
    if (buffer.HasPixels()) {
        // The image only points at the back buffer (static data): no copy,
        // and wxImage will not free it.
        const wxImage image(buffer.Width(), buffer.Height(), buffer.Pixels(), true);
        // At the canvas's own scale the bitmap covers the window pixel for
        // pixel instead of being stretched.
        const wxBitmap bitmap(image, wxBITMAP_SCREEN_DEPTH, game_.contentScale);
        if (bitmap.IsOk()) dc.DrawBitmap(bitmap, 0, 0, false);
    }
    if (game_.HoldsFullPictures()) releaseTimer_.StartOnce(kReleaseAfterMs);
    event.Skip();
}

void My2DCanvas::OnIdle(wxIdleEvent& event) {
    if (game_.effectRunning) {
        game_.DrawBoard();
        Refresh(false);
        Update();
        // DrawBoard ends the effect once its time is up; until then keep
        // the idle events coming.
        event.RequestMore();
    }
    event.Skip();
}

void My2DCanvas::OnSize(wxSizeEvent& event) {
    game_.contentScale = GetContentScaleFactor();
    game_.OnResize();
    game_.Redraw();
    event.Skip();
}

void My2DCanvas::OnEraseBackground(wxEraseEvent&) {}

void My2DCanvas::OnLeftUp(wxMouseEvent& event) {
    const wxPoint at = InBackBuffer(event);
    if (onLeftClick) onLeftClick(at.x, at.y);
}

void My2DCanvas::OnRightUp(wxMouseEvent& event) {
    const wxPoint at = InBackBuffer(event);
    if (onRightClick) onRightClick(at.x, at.y);
}

wxPoint My2DCanvas::InBackBuffer(const wxMouseEvent& event) const {
    const wxPoint origin = GetClientAreaOrigin();
    const double scale = game_.contentScale;
    return wxPoint(static_cast<int>((event.GetX() - origin.x) * scale),
                   static_cast<int>((event.GetY() - origin.y) * scale));
}
