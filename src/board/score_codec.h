#pragma once

#include <cstddef>
#include <string>

#include "board/board_types.h"

// The byte form of a hall of fame entry, shared by the scores files and the
// saved games: "%04x" name length, the name's UTF-8 bytes, "%02x" time text
// length, the time text, then seconds, hints and shuffles as little-endian
// 32-bit signed integers.
constexpr std::size_t kMaxScoreNameBytes = 0xffff;
constexpr std::size_t kMaxScoreTimeBytes = 0xff;
constexpr std::size_t kMaxScoreEntryBytes = 4 + kMaxScoreNameBytes + 2 + kMaxScoreTimeBytes + 12;

// Appends the entry. A name or time text longer than its length field can
// say is cut at the last whole UTF-8 character that fits.
void AppendScoreEntry(std::string& out, const ScoreEntry& entry);

// Reads one entry starting at pos and moves pos past it. False, with entry
// and pos untouched, when the bytes do not hold a whole valid entry: a
// length field that is not hexadecimal, text running past the end, a time
// text that is not UTF-8, seconds outside 0-360000, or a negative count of
// hints or shuffles. Bytes of the name that are not UTF-8 become U+FFFD.
bool ReadScoreEntry(const std::string& bytes, std::size_t& pos, ScoreEntry& entry);

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const std::string& text);

// Cuts text to at most maxBytes without splitting a UTF-8 character.
std::string TruncateUtf8(const std::string& text, std::size_t maxBytes);
