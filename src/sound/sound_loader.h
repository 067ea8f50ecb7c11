#pragma once

#include <memory>
#include <string>

#include "sound/sound.h"

// The SDL player lives in a module of its own, beside the program, so that
// the program does not link SDL and its many audio libraries: loading those
// takes longer than everything else the program does before its window shows.
// The module is opened on the thread that makes the player.

constexpr char kSoundModuleName[] = "libzorvek_sound.so";
constexpr char kSoundModuleEntry[] = "ZorvekCreateSoundPlayer";

// The folder of the running program's real executable, with a trailing '/'.
std::string ProgramFolder();

// The folder holding the module for a program in programFolder: the
// program's own folder in a build tree, else the installed private library
// folder beside it (../lib/zorvek), with a trailing '/'.
std::string SoundModuleFolder(const std::string& programFolder);

// Loads folder/libzorvek_sound.so and makes its player. Without the module,
// or when it cannot be loaded, the result is a silent player.
std::unique_ptr<Sound> LoadSoundPlayer(const std::string& folder, const std::string& appName);
