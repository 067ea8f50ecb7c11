#pragma once

#include <memory>
#include <string>

#include "sound/sound.h"

// The SDL player lives in a module of its own, beside the program, so that
// the program does not link SDL and its many audio libraries: loading those
// takes longer than everything else the program does before its window shows.
// The module is opened on the thread that makes the player.

constexpr char kSoundModuleName[] = "libzorvek_sound.so";
// The player for music, with SDL_mixer's decoders and synthesiser: several
// megabytes of libraries that a game without a tune never loads.
constexpr char kMusicModuleName[] = "libzorvek_music.so";
constexpr char kSoundModuleEntry[] = "ZorvekCreateSoundPlayer";

// The folder of the running program's real executable, with a trailing '/'.
std::string ProgramFolder();

// The folder holding the module named moduleName for a program in
// programFolder: the program's own folder in a build tree, else the
// installed private library folder beside it (../lib/zorvek), with a
// trailing '/'.
std::string ModuleFolder(const std::string& programFolder, const char* moduleName);
// The same for the sound module.
inline std::string SoundModuleFolder(const std::string& programFolder) {
    return ModuleFolder(programFolder, kSoundModuleName);
}

// Loads folder/libzorvek_sound.so and makes its player for effects. The
// first tune asked for loads folder/libzorvek_music.so on a thread of its
// own, whose player then plays the music and the effects. Without the
// modules, or when they cannot be loaded, the result is silent.
std::unique_ptr<Sound> LoadSoundPlayer(const std::string& folder, const std::string& appName);
