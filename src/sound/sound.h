#pragma once

#include <string>

// The game's sound player. A plain Sound is a silent player: every operation
// has a default body, so a machine without audio needs no special casing.
class Sound {
public:
    virtual ~Sound() = default;

    virtual bool CanPlaySounds() { return false; }
    virtual bool CanPlayMusic() { return false; }
    // Plays a wave file asynchronously; a new effect replaces one still playing.
    // An empty path plays nothing.
    virtual void PlayWave(const std::string& path) { (void)path; }
    // Stops what plays; with a name, starts folder + name looping from its start.
    virtual void PlayMusic(const std::string& folder, const std::string& name) {
        (void)folder;
        (void)name;
    }
    virtual void PauseMusic() {}
    virtual void ResumeMusic() {}
};
