#include "sound/sound_loader.h"
#include "base/paths.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    const std::string exe(path, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

std::unique_ptr<Sound> LoadSoundPlayer(const std::string& folder, const std::string& appName) {
    const std::string path = JoinPath(folder, kSoundModuleName);
    // The module stays loaded for the life of the process: the player's code
    // must outlive the player, and nothing gains from unloading it.
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        using Create = Sound* (*)(const char*);
        if (auto create = reinterpret_cast<Create>(dlsym(module, kSoundModuleEntry))) {
            if (Sound* player = create(appName.c_str())) return std::unique_ptr<Sound>(player);
        }
    }
    return std::make_unique<Sound>();
}
