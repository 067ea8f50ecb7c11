#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "sound/sound_fonts.h"

// The sound player on SDL2 and SDL2_mixer: wave effects on one mixer channel
// and MIDI music through SDL_mixer's synthesiser. The game makes it only
// once a tune is wanted (see LoadSoundPlayer); until then SoundEffects plays
// the effects. SDL stays behind this header so that no other part of the
// game is built against it.
//
// One player per process: SDL's mixer is a process-wide resource.
// Every failure (no device, no soundfont, unreadable file) ends in silence;
// nothing is printed or shown.
class SoundSDL : public Sound {
public:
    // appName is what the sound server shows for this program's stream.
    // soundFonts are tried in order; the first that exists is used for MIDI.
    explicit SoundSDL(const std::string& appName = "Zorvek",
                      const std::vector<std::string>& soundFonts = DefaultSoundFonts());
    ~SoundSDL() override;

    SoundSDL(const SoundSDL&) = delete;
    SoundSDL& operator=(const SoundSDL&) = delete;

    bool CanPlaySounds() override;
    bool CanPlayMusic() override;
    void PlayWave(const std::string& path) override;
    void PlayMusic(const std::string& folder, const std::string& name) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    // PlayMusic returns at once and the tune starts once it is loaded, on a
    // thread of the player's own: this waits until the last tune asked for
    // plays, or was found unplayable.
    void WaitForMusic();

private:
    struct State;
    std::unique_ptr<State> state_;
};
