#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reading of the two text formats the game core owns: the settings file and
// the language files. Both are UTF-8, or UTF-16 / UTF-32 of either byte order
// when a byte order mark says so; everything is kept as UTF-8 in memory.

// Files bigger than this are not ours: refusing them keeps a stray huge file
// from being read into memory.
constexpr std::size_t kMaxTextFileBytes = 4 * 1024 * 1024;

// Decodes file content to UTF-8, dropping a byte order mark. Malformed
// sequences become U+FFFD instead of losing the rest of the file.
std::string DecodeText(const std::string& bytes);

// Keeps well-formed UTF-8 from start on as it is and replaces each bad byte
// by U+FFFD.
std::string CleanUtf8(const std::string& text, std::size_t start = 0);

// Reads and decodes a whole file; false when it cannot be opened or read.
bool ReadTextFile(const std::string& path, std::string& text);

// The pieces between separators, empty ones dropped.
std::vector<std::string> SplitNonEmpty(const std::string& text, char separator);

// Splits at line feeds and drops empty lines; carriage returns stay for the
// callers' trimming.
std::vector<std::string> SplitLines(const std::string& text);

// White space as the readers see it: space, tab, CR, LF, VT, FF.
bool IsSpace(char c);
std::string TrimRight(const std::string& s);
std::string Trim(const std::string& s);

// Length in characters (code points) of UTF-8 text, and the text without its
// first and last character.
std::size_t CharCount(const std::string& utf8);
std::string DropFirstAndLastChar(const std::string& utf8);

// A decimal integer at the start of the text, after optional white space and
// sign; 0 when there is none. Digits beyond the 32-bit range saturate.
int ReadInt(const std::string& text);

// Upper/lower case ignored for ASCII letters (file names and patterns).
bool EqualsNoCase(const std::string& a, const std::string& b);

// A regular file that can be opened for reading.
bool IsReadableFile(const std::string& path);

