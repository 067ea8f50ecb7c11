#pragma once

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

// The program's icon of this edition (16, 32 and 48 pixels), drawn by
// tools/make_icons.py and built into the program. The main frame and every
// dialog carry it.
wxIconBundle ProgramIcons();
// The icon at one of those sizes, for the about box.
wxBitmap ProgramIconBitmap(int size);
