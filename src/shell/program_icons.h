#pragma once

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

// The program's icon of this edition (16, 32 and 48 pixels), which the frame
// and every dialog carry, built into the program.
wxIconBundle ZorvekIconBundle();
// The icon at one of those sizes, for the about box.
wxBitmap ZorvekIconBitmap(int size);
