#include "sound/sound_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/regular_file.h"
#include "sound/sdl_audio.h"
#include "sound/midi_check.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// About 23 ms at 44.1 kHz: short enough that a click answers the mouse,
// long enough that the MIDI synthesiser keeps up on a busy machine.
constexpr int kBufferFrames = 1024;
// Far beyond any tune; a bigger file is not read into memory at all.
constexpr std::size_t kMaxMidiBytes = 4 << 20;
// Effects share one channel, so a new effect cuts off the one still sounding.
constexpr int kEffectChannel = 0;

using FluidLogFunction = void (*)(int, const char*, void*);
constexpr int kFluidLogLevels = 5;  // panic, error, warning, information, debug

// The MIDI synthesiser writes every file it dislikes straight to stderr.
// Its log handler is process-wide, so setting it in the library SDL_mixer
// loads by the same soname silences it. The library stays loaded on purpose.
void QuietenSynthesiser() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    if (void* fluid = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL)) {
        auto setLog = reinterpret_cast<FluidLogFunction (*)(int, FluidLogFunction, void*)>(
            dlsym(fluid, "fluid_set_log_function"));
        for (int level = 0; setLog && level < kFluidLogLevels; ++level) {
            setLog(level, nullptr, nullptr);
        }
    }
}

bool ReadMidi(const std::string& path, std::string& bytes) {
    return ReadRegularFile(path, bytes, kMaxMidiBytes) && IsLoopableMidi(bytes);
}

}  // namespace

// A tune takes the synthesiser a good tenth of a second to load (its
// soundfont is read anew for every tune), so tunes are read, checked and
// loaded on a thread of their own, and the caller never waits for that.
// Every request gets a number; a tune loaded for a request that another has
// replaced meanwhile (a new tune, no tune, the player's end) is thrown away
// unheard. The same thread frees the tunes that stopped, so that the
// synthesiser is only ever built up and torn down on one thread.
namespace {
struct Tune {
    Mix_Music* music = nullptr;
    std::string bytes;  // the file as checked, and as the synthesiser reads it
    // A tune that loaded while the music was paused starts on resuming:
    // started and paused at once, its first buffer could slip out.
    bool started = false;
};
}  // namespace

struct SoundSDL::State {
    // A cached effect is reloaded when its file was replaced on disk, as
    // happens when the player adds a sound under an existing name.
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        FileStamp stamp;
    };

    bool sdlStarted = false;
    bool deviceOpen = false;
    bool midi = false;
    std::map<std::string, Effect> effects;

    // Guarded by musicMutex, as is every mixer call about music.
    std::mutex musicMutex;
    std::condition_variable musicWork;  // a request, a tune to free, or the end
    std::condition_variable musicIdle;  // the loader has nothing left to do
    std::unique_ptr<Tune> playing;
    std::vector<std::unique_ptr<Tune>> stopped;  // for the loader to free
    std::string wanted;                          // path of the tune to load; empty: none
    unsigned long request = 0;                   // number of the latest request
    bool loading = false;
    bool musicPaused = false;
    bool ending = false;
    std::thread loader;

    Mix_Chunk* LoadEffect(const std::string& path);
    // Halts the tune that plays and hands it to the loader to free.
    void StopMusicLocked();
    void LoadTunes();
    void EndLoader();
};

Mix_Chunk* SoundSDL::State::LoadEffect(const std::string& path) {
    struct stat info;
    SDL_RWops* source = OpenSoundFile(path, info);
    if (!source) {
        return nullptr;
    }
    Effect& cached = effects[path];
    if (cached.chunk && cached.stamp == FileStamp::Of(info)) {
        SDL_RWclose(source);
        return cached.chunk;
    }
    if (cached.chunk) {
        Mix_FreeChunk(cached.chunk);  // also silences it if it still plays
    }
    cached.chunk = Mix_LoadWAV_RW(source, 1);
    cached.stamp = FileStamp::Of(info);
    if (!cached.chunk) {
        effects.erase(path);
        return nullptr;
    }
    return cached.chunk;
}

void SoundSDL::State::StopMusicLocked() {
    if (playing) {
        Mix_HaltMusic();
        stopped.push_back(std::move(playing));
        musicWork.notify_one();
    }
    musicPaused = false;
}

void SoundSDL::State::LoadTunes() {
    std::unique_lock<std::mutex> lock(musicMutex);
    for (;;) {
        musicWork.wait(lock, [this] { return ending || !stopped.empty() || !wanted.empty(); });
        std::vector<std::unique_ptr<Tune>> done = std::move(stopped);
        stopped.clear();
        const std::string path = std::move(wanted);
        wanted.clear();
        const unsigned long number = request;
        const bool stop = ending;
        loading = !path.empty() && !stop;
        lock.unlock();

        for (std::unique_ptr<Tune>& tune : done) {
            Mix_FreeMusic(tune->music);
        }
        done.clear();
        std::unique_ptr<Tune> tune;
        if (loading) {
            // The bytes that were checked are the bytes that play, even if
            // the file changes meanwhile.
            tune = std::make_unique<Tune>();
            SDL_RWops* source = ReadMidi(path, tune->bytes)
                                    ? SDL_RWFromConstMem(tune->bytes.data(), int(tune->bytes.size()))
                                    : nullptr;
            tune->music = source ? Mix_LoadMUSType_RW(source, MUS_MID, 1) : nullptr;
        }

        lock.lock();
        loading = false;
        // -1 loops inside the synthesiser without a gap; the finished
        // callback comes too late for a seamless restart.
        if (tune && tune->music && number == request && !ending &&
            (musicPaused || Mix_PlayMusic(tune->music, -1) == 0)) {
            tune->started = !musicPaused;
            playing = std::move(tune);
        }
        if (tune && tune->music) {
            lock.unlock();
            Mix_FreeMusic(tune->music);  // replaced before it could play
            lock.lock();
        }
        if (stop) {
            musicIdle.notify_all();
            return;
        }
        if (wanted.empty() && stopped.empty()) {
            musicIdle.notify_all();
        }
    }
}

void SoundSDL::State::EndLoader() {
    {
        std::lock_guard<std::mutex> lock(musicMutex);
        ++request;
        wanted.clear();
        StopMusicLocked();
        ending = true;
    }
    musicWork.notify_one();
    if (loader.joinable()) {
        loader.join();
    }
    for (std::unique_ptr<Tune>& tune : stopped) {
        Mix_FreeMusic(tune->music);
    }
    stopped.clear();
}

SoundSDL::SoundSDL(const std::string& appName, const std::vector<std::string>& soundFonts)
    : state_(std::make_unique<State>()) {
    QuietenSynthesiser();
    state_->sdlStarted = StartSdlAudio(appName);
    if (!state_->sdlStarted || !HaveAudioDevice()) {
        return;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        return;
    }
    state_->deviceOpen = true;
    Mix_AllocateChannels(1);

    const std::string font = FirstSoundFont(soundFonts);
    state_->midi = !font.empty() && Mix_SetSoundFonts(font.c_str()) != 0 &&
                   (Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) != 0;
}

SoundSDL::~SoundSDL() {
    if (state_->deviceOpen) {
        state_->EndLoader();
        Mix_HaltChannel(-1);
        for (auto& entry : state_->effects) {
            Mix_FreeChunk(entry.second.chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (state_->sdlStarted) {
        StopSdlAudio();
    }
}

bool SoundSDL::CanPlaySounds() {
    return state_->deviceOpen;
}

bool SoundSDL::CanPlayMusic() {
    return state_->deviceOpen && state_->midi;
}

void SoundSDL::PlayWave(const std::string& path) {
    if (!state_->deviceOpen || path.empty()) {
        return;
    }
    if (Mix_Chunk* chunk = state_->LoadEffect(path)) {
        Mix_PlayChannel(kEffectChannel, chunk, 0);
    }
}

void SoundSDL::PlayMusic(const std::string& folder, const std::string& name) {
    if (!state_->deviceOpen) {
        return;
    }
    std::lock_guard<std::mutex> lock(state_->musicMutex);
    ++state_->request;
    state_->StopMusicLocked();
    state_->wanted.clear();
    if (name.empty() || !CanPlayMusic()) {
        return;
    }
    state_->wanted = folder + name;
    if (!state_->loader.joinable()) {
        try {
            state_->loader = std::thread([state = state_.get()] { state->LoadTunes(); });
        } catch (const std::system_error&) {
            state_->wanted.clear();  // no thread to be had: no music
            return;
        }
    }
    state_->musicWork.notify_one();
}

void SoundSDL::WaitForMusic() {
    std::unique_lock<std::mutex> lock(state_->musicMutex);
    state_->musicIdle.wait(lock, [this] {
        return !state_->loader.joinable() || state_->ending ||
               (!state_->loading && state_->wanted.empty() && state_->stopped.empty());
    });
}

void SoundSDL::PauseMusic() {
    std::lock_guard<std::mutex> lock(state_->musicMutex);
    if (state_->playing && state_->playing->started && !state_->musicPaused) {
        Mix_PauseMusic();
    }
    state_->musicPaused = true;
}

void SoundSDL::ResumeMusic() {
    std::lock_guard<std::mutex> lock(state_->musicMutex);
    State& state = *state_;
    if (state.playing && state.playing->started) {
        Mix_ResumeMusic();
    } else if (state.playing) {
        state.playing->started = Mix_PlayMusic(state.playing->music, -1) == 0;
        if (!state.playing->started) {
            state.stopped.push_back(std::move(state.playing));
            state.musicWork.notify_one();
        }
    }
    state.musicPaused = false;
}
