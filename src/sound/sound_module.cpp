// Entry point of the loadable module for effects (see sound_loader.h).
#include <new>

#include "sound/sound_effects.h"
#include "sound/sound_loader.h"

extern "C" __attribute__((visibility("default"))) Sound* ZorvekCreateSoundPlayer(const char* appName) {
    return new (std::nothrow) SoundEffects(appName ? appName : "Zorvek");
}
