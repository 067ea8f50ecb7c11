#pragma once

// The internet update as the player meets it: ask the update server, offer
// its files for choice, fetch the chosen ones with a progress window and say
// how it went. True only when at least one file was chosen and every chosen
// file arrived whole; the caller then rebuilds the menus.

#include <string>

class wxWindow;
class Zorvek;

bool RunInternetUpdate(wxWindow* parent, Zorvek& game);

// The folder, with a trailing "/", that files the update brings for one of
// the data folders ("Layouts", "Tilesets", ...) are stored in.
std::string AddOnFolder(const Zorvek& game, const std::string& folder);
