#pragma once

#include <string>
#include <vector>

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
