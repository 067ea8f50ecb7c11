#pragma once

// The window that shows Zorvek2D's board and passes clicks on.
//
// For the frame
// -------------
//   auto* canvas = new My2DCanvas(this, zorvek);   // zorvek: the global ZorvekUI
//   canvas->onLeftClick = [](int x, int y) { zorvek.OnLeftClick(x, y); };
//   canvas->onRightClick = [](int x, int y) { zorvek.OnRightClick(x, y); };
//   zorvek.LoadBackground();
//   zorvek.LoadTileSet();
// The canvas fills the frame's client area as its only child besides the
// toolbar and status bar. Its size events resize the game's view.
// Constructing it switches the toolkit to
// sending idle events only to windows that ask for them; this one does, to
// animate the removal of a pair.

#include <functional>

#include <wx/panel.h>
#include <wx/timer.h>

#include "images/pixel_image.h"
#include "view2d/x11_picture.h"

class Zorvek2D;

class wxPaintDC;

class My2DCanvas : public wxPanel {
public:
    My2DCanvas(wxWindow* parent, Zorvek2D& game);

    // Set by the frame: the command layer's handling of a released button,
    // in physical pixels of the canvas.
    std::function<void(int x, int y)> onLeftClick;
    std::function<void(int x, int y)> onRightClick;
    // Set by the frame while the pictures are still being read: the first
    // paint calls it (once) and composes the board before it shows
    // anything, so that the first picture on screen is the whole board.
    std::function<void()> beforeFirstPaint;

private:
    void OnPaint(wxPaintEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    // Where a mouse event lies on the board, which counts physical
    // pixels.
    wxPoint OnBoard(const wxMouseEvent& event) const;

    // Composes what this paint shows and hands it to the toolkit's cairo
    // context as cairo's 32-bit RGB, a strip at a time. False when cairo
    // could not take it (the caller then draws a bitmap).
    bool ShowBoard(wxPaintDC& dc);
    // One strip of it: the part of the canvas `part` as 0xFFRRGGBB words.
    void FillStrip(const PixelRect& part, std::uint32_t* words, int stride, int fadeAlpha);

    Zorvek2D& game_;
    // Where a paint composes one strip of the picture, and where an X11
    // paint converts it for the server; both keep their size.
    PixelImage band_;
    StripBuffer strip_;
    // Lets the full-size pictures go once the canvas has kept one size for
    // a moment: a window being resized needs them at every step.
    wxTimer releaseTimer_;

    wxDECLARE_CLASS(My2DCanvas);
    wxDECLARE_EVENT_TABLE();
};
