// Showing the 2D board a strip at a time: on an X11 display, or through cairo.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "images/pixel_image.h"

typedef struct _cairo cairo_t;
typedef struct _XDisplay Display;

// Writes `count` RGB pixels as 0xFFRRGGBB words, the pixels of cairo's
// RGB24 and of the X server's 24- and 32-bit RGB visuals.
void ToRgbWords(const std::uint8_t* from, int count, std::uint32_t* to);

// Fills the rectangle `part` of the picture (physical pixels) as such words,
// `stride` words from one row to the next.
using StripFill = std::function<void(const PixelRect& part, std::uint32_t* words, int stride)>;

// How many rows of `width` pixels go in one strip: at most `height`, at
// least one.
int RowsPerStrip(int width, int height);

// Where PutOnX11 converts the strips, kept from one paint to the next: two
// strips in memory shared with the X server when the server can reach it
// (a local display with the MIT-SHM extension), else one in our own memory,
// whose strips travel over the display connection.
class StripBuffer {
public:
    StripBuffer();
    ~StripBuffer();
    StripBuffer(const StripBuffer&) = delete;
    StripBuffer& operator=(const StripBuffer&) = delete;

    // False: never share memory with the server (the tests try both ways).
    bool shareWithServer = true;
    // Whether the last PutOnX11 sent its strips through shared memory.
    bool SentShared() const { return sentShared_; }

    // The shared strips, made for one display.
    struct Shared;

private:
    friend bool PutOnX11(cairo_t* cr, const PixelRect& box, double scale, const StripFill& fill,
                         StripBuffer& buffer);
    // The shared strips for `display`, made on first use; nullptr when the
    // server cannot take them (asked once per display).
    Shared* SharedFor(Display* display);

    std::vector<std::uint32_t> plain_;
    std::unique_ptr<Shared> shared_;
    Display* refusedBy_ = nullptr;
    bool sentShared_ = false;
};

// Sends the rectangle `box` (physical pixels) of a picture to where that
// rectangle lies in a paint's cairo context, when the context draws on an
// X11 drawable of a 24- or 32-bit RGB visual, at `scale` physical pixels
// per unit and with no rotation. The picture goes in strips of
// RowsPerStrip rows: `fill` writes each strip into `buffer`. So the picture
// need never exist whole: the caller may compose it strip by strip, and
// through shared memory it composes the next strip while the server copies
// the last.
//
// cairo would instead copy a picture this large into memory shared with
// the server, which it clears page by page first and keeps for later:
// slower on a first paint, and as large as the window for as long as the
// program runs.
//
// False, with nothing drawn and `fill` not called, for any other context
// (Wayland, a printer, an image) or an empty box: the caller then draws
// through cairo.
bool PutOnX11(cairo_t* cr, const PixelRect& box, double scale, const StripFill& fill, StripBuffer& buffer);

// The same through cairo, for any context: the strips fill a picture made
// to suit the context's target, which goes as soon as it is drawn. False,
// with nothing drawn, when cairo cannot make one.
bool PutThroughCairo(cairo_t* cr, const PixelRect& box, double scale, const StripFill& fill);
