#pragma once

// What the X screen shows of the 2D canvas, against the board the game
// composes whole.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <wx/frame.h>
#include <wx/window.h>

#include "images/pixel_image.h"
#include "game_window.h"
#include "shell/my_frame.h"

// Physical pixels of the X screen, from (x, y), as the display shows them.
struct ScreenGrab {
    ScreenGrab(int x, int y, int width, int height) {
        display = XOpenDisplay(nullptr);
        if (display != nullptr)
            image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    }
    ~ScreenGrab() {
        if (image != nullptr) XDestroyImage(image);
        if (display != nullptr) XCloseDisplay(display);
    }
    ScreenGrab(const ScreenGrab&) = delete;
    ScreenGrab& operator=(const ScreenGrab&) = delete;
    PixelRgba At(int x, int y) const {
        const unsigned long p = XGetPixel(image, x, y);
        return PixelRgba{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                         static_cast<std::uint8_t>(p), 255};
    }
    Display* display = nullptr;
    XImage* image = nullptr;
};

// How many of every third pixel (in both directions) of the canvas differ
// on screen from the board composed whole; -1 when the screen cannot be
// read or there is no board.
inline int PixelsUnlikeTheBoard(const wxWindow* canvas) {
    const double scale = canvas->GetContentScaleFactor();
    const wxPoint origin = canvas->ClientToScreen(wxPoint(0, 0));
    if (!zorvek.DrawBoard()) return -1;
    const PixelImage& buffer = zorvek.backBuffer;
    const ScreenGrab screen(static_cast<int>(scale * origin.x), static_cast<int>(scale * origin.y), buffer.Width(),
                            buffer.Height());
    if (screen.image == nullptr) return -1;
    int differing = 0;
    for (int y = 0; y < buffer.Height(); y += 3)
        for (int x = 0; x < buffer.Width(); x += 3)
            if (!(screen.At(x, y) == buffer.GetPixel(x, y))) ++differing;
    return differing;
}

// A window laid over the middle of the canvas and taken away again: the
// canvas then paints only the part it uncovered. Returns what
// PixelsUnlikeTheBoard finds afterwards, or -2 when the cover never
// showed on screen (the test would prove nothing).
inline int PixelsUnlikeTheBoardAfterUncovering(wxWindow* canvas) {
    const wxSize size = canvas->GetClientSize();
    const wxPoint at = canvas->ClientToScreen(wxPoint(size.x / 3, size.y / 3));
    auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", at, wxSize(size.x / 4, size.y / 4),
                              wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE);
    cover->SetBackgroundColour(wxColour(255, 0, 255));
    cover->Show();
    const bool covered = GameWindow::WaitFor([&] { return PixelsUnlikeTheBoard(canvas) > 0; });
    cover->Destroy();
    GameWindow::WaitFor([&] { return PixelsUnlikeTheBoard(canvas) == 0; }, 2000);
    return covered ? PixelsUnlikeTheBoard(canvas) : -2;
}
