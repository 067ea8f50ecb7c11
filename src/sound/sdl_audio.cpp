#include "sound/sdl_audio.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/regular_file.h"

namespace {

void DiscardSdlLog(void*, int, SDL_LogPriority, const char*) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void DiscardAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA prints a screenful of
// configuration errors while SDL probes it. Its handler is process-wide, so
// setting it in the library SDL loads by the same soname silences it. The
// library stays loaded on purpose.
void QuietenAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
        auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler) setHandler(DiscardAlsaError);
    }
}

}  // namespace

bool StartSdlAudio(const std::string& appName) {
    // SDL serves only the sound players in the game; its messages would
    // reach nobody but a terminal.
    SDL_LogSetOutputFunction(DiscardSdlLog, nullptr);
    // The audio subsystem brings SDL's event layer along, which would turn
    // SIGINT and SIGTERM into SDL events nobody reads: the game could no
    // longer be stopped by a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietenAlsa();
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, appName.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

bool HaveAudioDevice() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::strcmp(driver, "dummy") != 0;
}

void StopSdlAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The other player may still hold SDL while the game changes players.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

SDL_RWops* OpenSoundFile(const std::string& path, struct stat& info) {
    const int fd = OpenRegularFile(path, &info);
    if (fd < 0) return nullptr;
    if (info.st_size > kMaxSoundFileBytes) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source) std::fclose(file);
    return source;
}
