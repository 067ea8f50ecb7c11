// Showing the 2D board on an X11 display without shared memory.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "images/pixel_image.h"

typedef struct _cairo cairo_t;

// Writes `count` RGB pixels as 0xFFRRGGBB words, the pixels of cairo's
// RGB24 and of the X server's 24- and 32-bit RGB visuals.
void ToRgbWords(const std::uint8_t* from, int count, std::uint32_t* to);

// Fills the rectangle `part` of the picture (physical pixels) as such words,
// `stride` words from one row to the next.
using StripFill = std::function<void(const PixelRect& part, std::uint32_t* words, int stride)>;

// How many rows of `width` pixels go in one strip: at most `height`, at
// least one.
int RowsPerStrip(int width, int height);

// Sends the rectangle `box` (physical pixels) of a picture to where that
// rectangle lies in a paint's cairo context, when the context draws on an
// X11 drawable of a 24- or 32-bit RGB visual, at `scale` physical pixels
// per unit and with no rotation. The picture travels in strips of
// RowsPerStrip rows over the display connection: `fill` writes each strip
// into `strip`, which keeps its size for the next paint. So the picture
// need never exist whole: the caller may compose it strip by strip.
//
// cairo would instead copy a picture this large into memory shared with
// the server, which it clears page by page first and keeps for later:
// slower on a first paint, and as large as the window for as long as the
// program runs.
//
// False, with nothing drawn and `fill` not called, for any other context
// (Wayland, a printer, an image) or an empty box: the caller then draws
// through cairo.
bool PutOnX11(cairo_t* cr, const PixelRect& box, double scale, const StripFill& fill,
              std::vector<std::uint32_t>& strip);
