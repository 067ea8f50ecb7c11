#include "sound/sound_loader.h"
#include "base/paths.h"
#include "sound/sound_fonts.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "zorvek_config.h"

std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    const std::string exe(path, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

std::string ModuleFolder(const std::string& programFolder, const char* moduleName) {
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (::access((folder + moduleName).c_str(), F_OK) == 0) return folder;
    return folder + ZORVEK_MODULE_FROM_PROGRAM "/";
}

namespace {

// The module stays loaded for the life of the process: the player's code
// must outlive the player, and nothing gains from unloading it.
std::unique_ptr<Sound> LoadModulePlayer(const std::string& path, const std::string& appName) {
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        using Create = Sound* (*)(const char*);
        if (auto create = reinterpret_cast<Create>(dlsym(module, kSoundModuleEntry))) {
            if (Sound* player = create(appName.c_str())) return std::unique_ptr<Sound>(player);
        }
    }
    return nullptr;
}

// Effects play through the small player; the player for music is loaded
// once a tune is wanted, on a thread of its own so that the caller never
// waits for its libraries and its synthesiser, and from then on it plays
// the effects as well. Until it is ready, the last wish about music is kept
// and handed to it.
class ModularSound : public Sound {
public:
    using Factory = std::function<std::unique_ptr<Sound>()>;

    ModularSound(Factory makeEffects, Factory makeMusic, bool musicPossible)
        : makeEffects_(std::move(makeEffects)), makeMusic_(std::move(makeMusic)), effects_(makeEffects_()),
          musicPossible_(musicPossible) {}

    ~ModularSound() override {
        if (loader_.joinable()) loader_.join();
    }

    bool CanPlaySounds() override {
        std::lock_guard<std::mutex> lock(mutex_);
        Sound* player = Current();
        return player && player->CanPlaySounds();
    }
    bool CanPlayMusic() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (music_) return music_->CanPlayMusic();
        return musicPossible_ && effects_ && effects_->CanPlaySounds();
    }
    void PlayWave(const std::string& path) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (Sound* player = Current()) player->PlayWave(path);
    }
    void PlayMusic(const std::string& folder, const std::string& name) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (music_) {
            music_->PlayMusic(folder, name);
            return;
        }
        folder_ = folder;
        name_ = name;
        if (name.empty() || !musicPossible_ || loader_.joinable()) return;
        try {
            loader_ = std::thread([this] { LoadMusicPlayer(); });
        } catch (const std::system_error&) {
            musicPossible_ = false;  // no thread to be had: no music
        }
    }
    void PauseMusic() override {
        std::lock_guard<std::mutex> lock(mutex_);
        paused_ = true;
        if (music_) music_->PauseMusic();
    }
    void ResumeMusic() override {
        std::lock_guard<std::mutex> lock(mutex_);
        paused_ = false;
        if (music_) music_->ResumeMusic();
    }

private:
    Sound* Current() const { return music_ ? music_.get() : effects_.get(); }

    void LoadMusicPlayer() {
        std::unique_ptr<Sound> music = makeMusic_();
        if (music && !music->CanPlaySounds()) {
            // A device that takes one stream at a time: the effects let go
            // of it first, and meanwhile play nowhere.
            std::unique_ptr<Sound> effects;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                effects = std::move(effects_);
            }
            music.reset();
            effects.reset();
            music = makeMusic_();
            if (!music || !music->CanPlayMusic()) {
                music.reset();
                effects = makeEffects_();
                std::lock_guard<std::mutex> lock(mutex_);
                effects_ = std::move(effects);
            }
        }
        std::unique_lock<std::mutex> lock(mutex_);
        if (!music || !music->CanPlayMusic()) {
            musicPossible_ = false;
            lock.unlock();
            return;  // the player that plays no music goes here, outside the lock
        }
        std::unique_ptr<Sound> effects = std::move(effects_);
        music_ = std::move(music);
        if (paused_) music_->PauseMusic();
        music_->PlayMusic(folder_, name_);
        lock.unlock();
        effects.reset();  // closes its device; nothing reaches it any more
    }

    Factory makeEffects_, makeMusic_;
    std::mutex mutex_;
    std::unique_ptr<Sound> effects_, music_;
    bool musicPossible_;
    bool paused_ = false;
    std::string folder_, name_;  // the last tune asked for before the music player was there
    std::thread loader_;
};

}  // namespace

std::unique_ptr<Sound> LoadSoundPlayer(const std::string& folder, const std::string& appName) {
    const std::string effectsModule = JoinPath(folder, kSoundModuleName);
    const std::string musicModule = JoinPath(folder, kMusicModuleName);
    if (::access(effectsModule.c_str(), F_OK) != 0) return std::make_unique<Sound>();
    auto makeEffects = [effectsModule, appName] { return LoadModulePlayer(effectsModule, appName); };
    auto makeMusic = [musicModule, appName] { return LoadModulePlayer(musicModule, appName); };
    return std::make_unique<ModularSound>(makeEffects, makeMusic,
                                          ::access(musicModule.c_str(), F_OK) == 0 && !FirstSoundFont().empty());
}
