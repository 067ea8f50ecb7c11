#include "view2d/my2d_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <cairo.h>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/menuitem.h>

#include "view2d/x11_picture.h"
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
    // Every paint covers the whole window with the board: letting the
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
    }
    if (game_.CanCompose() && !ShowBoard(dc) && game_.DrawBoard()) {
        // Without cairo the board goes whole, as a bitmap. The image only
        // points at the picture (static data): no copy, and wxImage will
        // not free it.
        const PixelImage& buffer = game_.backBuffer;
        const wxImage image(buffer.Width(), buffer.Height(), const_cast<unsigned char*>(buffer.Pixels()), true);
        // At the canvas's own scale the bitmap covers the window pixel for
        // pixel instead of being stretched.
        const wxBitmap bitmap(image, wxBITMAP_SCREEN_DEPTH, game_.contentScale);
        if (bitmap.IsOk()) dc.DrawBitmap(bitmap, 0, 0, false);
    }
    if (game_.HoldsFullPictures()) releaseTimer_.StartOnce(kReleaseAfterMs);
    event.Skip();
}

void My2DCanvas::FillStrip(const PixelRect& part, std::uint32_t* words, int stride, int fadeAlpha) {
    if (band_.Width() != part.width || band_.Height() < part.height) band_.CreateUnfilled(part.width, part.height, 3);
    if (!band_.HasPixels()) {
        for (int row = 0; row < part.height; ++row)
            std::fill_n(words + static_cast<std::ptrdiff_t>(row) * stride, part.width, 0xff000000u);
        return;
    }
    game_.ComposePart(band_, part.x, part.y, fadeAlpha);
    for (int row = 0; row < part.height; ++row)
        ToRgbWords(band_.Row(row), part.width, words + static_cast<std::ptrdiff_t>(row) * stride);
}

bool My2DCanvas::ShowBoard(wxPaintDC& dc) {
    wxGraphicsContext* context = dc.GetGraphicsContext();
    auto* cr = context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    if (!cr) return false;
    const double scale = game_.contentScale > 0 ? game_.contentScale : 1.0;

    // Only what this paint shows is composed (GTK clips the paint to it),
    // a strip at a time. On X11 each strip goes to the server as it is
    // made (see PutOnX11); elsewhere the strips fill a picture made to suit
    // the window's own surface, which goes as soon as the paint is done.
    // Either way no copy of the whole board stays with the canvas.
    const wxRect box = GetUpdateRegion().GetBox();
    const int left = std::clamp(static_cast<int>(box.x * scale), 0, game_.canvasWidth);
    const int top = std::clamp(static_cast<int>(box.y * scale), 0, game_.canvasHeight);
    const int right = std::clamp(static_cast<int>(std::ceil((box.x + box.width) * scale)), left, game_.canvasWidth);
    const int bottom = std::clamp(static_cast<int>(std::ceil((box.y + box.height) * scale)), top, game_.canvasHeight);
    if (right == left || bottom == top) return true;
    const int width = right - left, height = bottom - top;
    const int fadeAlpha = game_.FadeAlphaNow();
    const StripFill fill = [this, fadeAlpha](const PixelRect& part, std::uint32_t* words, int stride) {
        FillStrip(part, words, stride, fadeAlpha);
    };
    const PixelRect part{left, top, width, height};
    return PutOnX11(cr, part, scale, fill, strip_) || PutThroughCairo(cr, part, scale, fill);
}

void My2DCanvas::OnIdle(wxIdleEvent& event) {
    if (game_.effectRunning) {
        Refresh(false);
        Update();
        // The paint ends the effect once its time is up; until then keep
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
    const wxPoint at = OnBoard(event);
    if (onLeftClick) onLeftClick(at.x, at.y);
}

void My2DCanvas::OnRightUp(wxMouseEvent& event) {
    const wxPoint at = OnBoard(event);
    if (onRightClick) onRightClick(at.x, at.y);
}

wxPoint My2DCanvas::OnBoard(const wxMouseEvent& event) const {
    const wxPoint origin = GetClientAreaOrigin();
    const double scale = game_.contentScale;
    return wxPoint(static_cast<int>((event.GetX() - origin.x) * scale),
                   static_cast<int>((event.GetY() - origin.y) * scale));
}
