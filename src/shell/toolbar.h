#pragma once

// The main frame's toolbar, its icons drawn by tools/make_icons.py and built
// into the program as PNG data.

#include <string>

#include <wx/bitmap.h>

class wxFrame;
class wxToolBar;

// Builds the frame's toolbar: the game's tools in the order the player knows
// from the menus, labelled with the menu texts and tipped with the toolbar
// texts of the current language (the tools of this version's own commands
// take both from extraTexts). The toolbar is built once; a later change of
// language does not rebuild it.
wxToolBar* CreateGameToolBar(wxFrame* frame, const std::string menuTexts[], const std::string toolTexts[],
                             const std::string extraTexts[]);

// A bitmap from PNG bytes; invalid when the bytes are not a PNG.
wxBitmap BitmapFromPng(const unsigned char* data, std::size_t size);
