#pragma once

#include <memory>
#include <string>

#include "sound/sound.h"

// The sound player for effects alone, on plain SDL2: a wave effect plays on
// the one voice there is, and a new effect cuts off the one still sounding.
// It needs none of the decoders and the synthesiser that music brings (see
// SoundSDL), which keeps several megabytes of libraries out of a game
// that plays no tune. It plays no music itself.
//
// Every failure (no device, unreadable file) ends in silence; nothing is
// printed or shown.
class SoundEffects : public Sound {
public:
    explicit SoundEffects(const std::string& appName = "Zorvek");
    ~SoundEffects() override;

    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    bool CanPlaySounds() override;
    void PlayWave(const std::string& path) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};
