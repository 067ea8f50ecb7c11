#pragma once

#include <string>

// The game's files come from two folders of the same kind: the one shipped
// with the program, which is never written, and the player's own, which
// holds what the player saved, added or downloaded. A player's file wins
// over a shipped one of the same name.

// playerFolder/name when that is a regular file, else sharedFolder/name.
// An empty playerFolder means there is no player's folder.
std::string FindDataFile(const std::string& playerFolder, const std::string& sharedFolder, const std::string& name);
