#include "sound/sound_effects.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <vector>

#include "sound/sdl_audio.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
// About 23 ms at 44.1 kHz: short enough that a click answers the mouse.
constexpr int kBufferFrames = 1024;
// A minute of CD-quality sound; a bigger effect is not played.
constexpr Uint32 kMaxEffectBytes = 60u * kFrequency * kOutputChannels * 2;

// The effect in the device's own format, or nothing when it is no wave file
// SDL reads, or far too long for an effect.
bool LoadWave(SDL_RWops* source, std::vector<Uint8>& samples) {
    SDL_AudioSpec wave;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &wave, &data, &length)) return false;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, kFormat, kOutputChannels, kFrequency);
    const bool fits = built >= 0 && length <= kMaxEffectBytes / static_cast<Uint32>(cvt.len_mult > 0 ? cvt.len_mult : 1);
    if (fits) {
        samples.assign(data, data + length);
        if (built > 0) {
            samples.resize(static_cast<std::size_t>(length) * cvt.len_mult);
            cvt.buf = samples.data();
            cvt.len = static_cast<int>(length);
            if (SDL_ConvertAudio(&cvt) == 0) {
                samples.resize(static_cast<std::size_t>(cvt.len_cvt));
            } else {
                samples.clear();
            }
        }
    }
    SDL_FreeWAV(data);
    return !samples.empty();
}

}  // namespace

struct SoundEffects::State {
    struct Effect {
        std::vector<Uint8> samples;
        FileStamp stamp;
    };

    bool sdlStarted = false;
    SDL_AudioDeviceID device = 0;
    std::map<std::string, Effect> effects;

    const Effect* LoadEffect(const std::string& path);
};

const SoundEffects::State::Effect* SoundEffects::State::LoadEffect(const std::string& path) {
    struct stat info;
    SDL_RWops* source = OpenSoundFile(path, info);
    if (!source) return nullptr;
    auto cached = effects.find(path);
    if (cached != effects.end() && cached->second.stamp == FileStamp::Of(info)) {
        SDL_RWclose(source);
        return &cached->second;
    }
    Effect effect;
    effect.stamp = FileStamp::Of(info);
    if (!LoadWave(source, effect.samples)) {
        effects.erase(path);
        return nullptr;
    }
    return &(effects[path] = std::move(effect));
}

SoundEffects::SoundEffects(const std::string& appName) : state_(std::make_unique<State>()) {
    state_->sdlStarted = StartSdlAudio(appName);
    if (!state_->sdlStarted || !HaveAudioDevice()) return;
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.freq = kFrequency;
    wanted.format = kFormat;
    wanted.channels = kOutputChannels;
    wanted.samples = kBufferFrames;
    // No callback: effects are queued, and SDL plays silence once the queue
    // runs dry. SDL converts to whatever the device really takes.
    SDL_AudioSpec obtained;
    state_->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (state_->device != 0) SDL_PauseAudioDevice(state_->device, 0);
}

SoundEffects::~SoundEffects() {
    if (state_->device != 0) SDL_CloseAudioDevice(state_->device);
    if (state_->sdlStarted) StopSdlAudio();
}

bool SoundEffects::CanPlaySounds() { return state_->device != 0; }

void SoundEffects::PlayWave(const std::string& path) {
    if (state_->device == 0 || path.empty()) return;
    if (const State::Effect* effect = state_->LoadEffect(path)) {
        SDL_ClearQueuedAudio(state_->device);
        SDL_QueueAudio(state_->device, effect->samples.data(), static_cast<Uint32>(effect->samples.size()));
    }
}
