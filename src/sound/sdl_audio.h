#pragma once

#include <SDL.h>
#include <sys/stat.h>

#include <string>

// What the two SDL players share: starting and stopping SDL's audio, and
// opening a sound file for SDL. Only the players' modules include this.

// Starts SDL's audio subsystem for a player, silencing the messages SDL and
// ALSA would print and naming the stream for the sound server. Every start
// that returns true needs its StopSdlAudio.
bool StartSdlAudio(const std::string& appName);
// False when SDL found only its dummy driver, which accepts everything and
// plays nothing: there is no device.
bool HaveAudioDevice();
// Undoes StartSdlAudio; once no player holds SDL any more, SDL lets go of
// what it kept (hints, its D-Bus connection).
void StopSdlAudio();

// Far beyond any sound effect (three minutes of CD sound): a bigger file is
// not read into memory at all.
constexpr off_t kMaxSoundFileBytes = off_t{32} << 20;

// Opens a regular file as SDL input that SDL closes. SDL reads the file
// already opened: opening it again by name could meet a pipe put in its
// place meanwhile. Null when path is not a readable regular file, or one
// bigger than kMaxSoundFileBytes.
SDL_RWops* OpenSoundFile(const std::string& path, struct stat& info);

// Whether a file still is what it was when a sound was read from it, as
// the player sees when someone adds a sound under an existing name.
struct FileStamp {
    off_t size = 0;
    struct timespec modified = {};

    static FileStamp Of(const struct stat& info) { return {info.st_size, info.st_mtim}; }
    bool operator==(const FileStamp& other) const {
        return size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};
