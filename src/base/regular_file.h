#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <string>

// Every reader of a file named by the player, the settings or a folder
// listing opens it through these. Only regular files are opened: a named
// pipe would block the reader until some writer appeared, and a device such
// as /dev/zero never ends. None of these calls can block on such a file.

// True when path names a regular file (symbolic links followed).
bool IsRegularFile(const std::string& path);

// Opens path read-only, close-on-exec, when it is a regular file; -1
// otherwise. When info is given it receives the opened file's status.
int OpenRegularFile(const std::string& path, struct stat* info = nullptr);

// The same as a stdio stream opened "rb"; nullptr otherwise.
std::FILE* OpenRegularFileStream(const std::string& path);

// Reads at most maxSize bytes from the start of a regular file. False when
// it cannot be opened or a read fails; bytes is then left as it was.
bool ReadRegularFileHead(const std::string& path, std::string& bytes, std::size_t maxSize);

// Reads a whole regular file; false as above, and also when it is longer
// than maxSize (a guard against reading a huge foreign file).
bool ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxSize);
