#pragma once

#include <string>
#include <vector>

#include "base/regular_file.h"

// Where Debian's General MIDI soundfont packages put their files. The
// default-GM links are the system's choice among the installed fonts; the
// named files cover a missing or broken link.
inline std::vector<std::string> DefaultSoundFonts() {
    return {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf3/MuseScore_General.sf3",
    };
}

// The first of fonts that is a file there, or empty. With a soundfont path
// that does not exist the synthesiser plays silence without complaint, so
// only a file that is there counts.
inline std::string FirstSoundFont(const std::vector<std::string>& fonts = DefaultSoundFonts()) {
    for (const std::string& font : fonts)
        if (IsRegularFile(font)) return font;
    return std::string();
}
