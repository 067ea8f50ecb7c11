// Entry point of the loadable module for music (see sound_loader.h).
#include <new>

#include "sound/sound_loader.h"
#include "sound/sound_sdl.h"

extern "C" __attribute__((visibility("default"))) Sound* ZorvekCreateSoundPlayer(const char* appName) {
    return new (std::nothrow) SoundSDL(appName ? appName : "Zorvek");
}
