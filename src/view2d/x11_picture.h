// Showing the 2D board on an X11 display without shared memory.
#pragma once

#include <cstdint>
#include <vector>

#include "images/pixel_image.h"

typedef struct _cairo cairo_t;

// Writes `count` RGB pixels as 0xFFRRGGBB words, the pixels of cairo's
// RGB24 and of the X server's 24- and 32-bit RGB visuals.
void ToRgbWords(const std::uint8_t* from, int count, std::uint32_t* to);

// Sends the rectangle `box` (physical pixels) of an RGB picture to where
// that rectangle lies in a paint's cairo context, when the context draws on
// an X11 drawable of a 24- or 32-bit RGB visual, at `scale` physical pixels
// per unit and with no rotation. The picture travels in strips over the
// display connection, converted to the server's 32-bit pixels in `strip`,
// which keeps its size for the next paint.
//
// cairo would instead copy a picture this large into memory shared with
// the server, which it clears page by page first and keeps for later:
// slower on a first paint, and as large as the window for as long as the
// program runs.
//
// False, with nothing drawn, for any other context (Wayland, a printer, an
// image): the caller then draws through cairo.
bool PutOnX11(cairo_t* cr, const PixelImage& picture, const PixelRect& box, double scale,
              std::vector<std::uint32_t>& strip);
