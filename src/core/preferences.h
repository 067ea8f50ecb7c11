#pragma once

// The player's preferences beyond the settings file: kept in a small file of
// their own beside it ("Preferences.ini", shared by both editions), so that
// the settings file keeps its fixed layout. A missing or damaged file, or a
// key that is missing or not a yes/no, means the default.

#include <string>

struct Preferences {
    // Size the tiles so that the layout itself, not the whole grid, fills
    // the board.
    bool fitBoard = true;
    // Tell the player once when the position can no longer be won.
    bool lostNotice = true;

    // Reads path; false when it exists but could not be read as a whole.
    bool Load(const std::string& path);
    // Writes path whole or not at all; false on failure.
    bool Save(const std::string& path) const;
};

constexpr char kPreferencesFile[] = "Preferences.ini";
