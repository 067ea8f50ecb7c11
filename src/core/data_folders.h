#pragma once

// Where the game's files live on this system. No toolkit here: these are
// plain functions of the environment and the file system.
//
//   shipped data   the folder beside the program when it holds Language/ (a
//                  build tree), else <program>/../share/zorvek: read only
//   settings       $XDG_CONFIG_HOME/Zorvek (found by the caller)
//   player's data  $XDG_DATA_HOME/Zorvek: Scores/, Savegame/ and the
//                  player's own Layouts/, Tilesets/, Sounds/, ... beside them

#include <initializer_list>
#include <string>

namespace DataFolders {

// The shipped data folder, with a trailing '/', for a program whose real
// executable lies in programFolder; dataFromProgram is the installed data
// folder relative to the program's folder, such as "../share/zorvek".
std::string SharedDataFolder(const std::string& programFolder, const std::string& dataFromProgram);

// $XDG_DATA_HOME/Zorvek, or ~/.local/share/Zorvek when that variable is
// unset or not an absolute path; without a trailing '/'. Empty when neither
// it nor HOME is known.
std::string PlayerDataFolder();

// $XDG_CACHE_HOME/Zorvek, or ~/.cache/Zorvek, as above: what the game makes
// from its files and keeps between starts, which may go at any time.
std::string PlayerCacheFolder();

// Creates the folder and any missing parent; true when it is a folder now.
bool MakeFolder(const std::string& path);

// Moves the plain files of from/<sub> into to/<sub> for each sub: renamed
// where both lie on one file system, else copied whole and then removed.
// Nothing is overwritten and nothing is lost: a file whose name is taken by
// an identical file is dropped, one whose name is taken by a different file
// moves under the next free name "<stem> (2)<ext>", "<stem> (3)<ext>" and so
// on. Every file is moved on its own, so a move broken off half way is
// finished by the next call. Emptied old folders are removed. False when a
// file stayed behind.
bool MoveUserFiles(const std::string& from, const std::string& to, std::initializer_list<const char*> subs);

}  // namespace DataFolders
