#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// Replaces the file at path with the given bytes so that a reader never sees
// half a file: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old one. On failure the old file
// is left as it was, the temporary is removed and the result is false.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);
bool WriteFileAtomically(const std::string& path, const std::string& bytes);
// The same with the bytes written by `write` into the open temporary file,
// for contents too large to gather in memory first; `write` returns false
// when it could not write everything. Without `toDisk` the bytes are not
// flushed to disk before the rename: a reader still never sees half a file,
// but after a crash of the system the file may be empty or cut short, which
// is good enough for what can be made again.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write, bool toDisk = true);

// Reads a whole file into bytes. False when it cannot be opened or read, or
// when it is longer than maxSize (a guard against reading a huge foreign file).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxSize);
// Reads at most maxSize bytes from the start of a file; false when it cannot
// be opened or a read fails.
bool ReadFileHead(const std::string& path, std::string& bytes, std::size_t maxSize);
