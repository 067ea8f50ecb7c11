#pragma once

#include <chrono>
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

// Stands in for a player that is still being made: keeps the newest effect
// asked for and when, so that the player, once there, can still play it if
// it was asked for a moment ago.
class AwaitedEffect : public Sound {
public:
    void PlayWave(const std::string& path) override {
        path_ = path;
        at_ = std::chrono::steady_clock::now();
    }
    // The effect asked for at most `fresh` ago, once; empty otherwise.
    std::string Take(std::chrono::milliseconds fresh) {
        std::string path;
        path.swap(path_);
        return std::chrono::steady_clock::now() - at_ <= fresh ? path : std::string();
    }

private:
    std::string path_;
    std::chrono::steady_clock::time_point at_;
};
