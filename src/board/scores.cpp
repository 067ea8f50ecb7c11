/*
 * Turns hall of fame entries into bytes and back, and keeps a board's entries in a scores file
 * named after its layout. Saving joins the entries into one string and writes that as a whole.
 * Loading walks the string with one position that a successful read moves forward, so entries can
 * only be found in sequence. Neither step orders the entries: a caller that wants them ranked must
 * sort before saving.
 */
#include <cstdio>
#include <utility>

#include "base/atomic_file.h"
#include "base/paths.h"
#include "base/text_file.h"
#include "board/board.h"
#include "board/score_codec.h"

namespace {

constexpr int kHallOfFameEntries = 10;

// The unsigned copy makes the shifts well defined for negative values: -2 is written as fe ff ff
// ff.
void AppendInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

// The caller must have checked that four bytes remain at pos. Without the unsigned char cast, a
// byte of 0x80 or more could sign-extend and overwrite the higher bits.
std::int32_t ReadInt32(const std::string& bytes, std::size_t pos) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return static_cast<std::int32_t>(bits);
}

// Reads exactly `digits` hexadecimal digits. Both cases are accepted; the
// writer uses lowercase.
bool ReadHex(const std::string& bytes, std::size_t pos, int digits, std::size_t& value) {
    // The first test keeps the subtraction in the second from wrapping round when pos lies past
    // the end.
    if (bytes.size() < pos || bytes.size() - pos < static_cast<std::size_t>(digits)) return false;
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = bytes[pos + i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * 16 + static_cast<std::size_t>(digit);
    }
    return true;
}

// The digit count is a minimum width, so a larger value would print more digits and shift
// everything after it; callers cut the text to its field's limit first.
void AppendHex(std::string& out, std::size_t value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*zx", digits, value);
    out += text;
}

ScoreEntry EmptyEntry() { return ScoreEntry{}; }

}  // namespace

bool IsValidUtf8(const std::string& text) { return CleanUtf8(text) == text; }

std::string TruncateUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // The text is longer than maxBytes here, so text[end] exists. With bytes 61 c3 a9 and a limit
    // of 2, a9 is a continuation byte, end drops to 1, and only 61 is kept.
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return text.substr(0, end);
}

void AppendScoreEntry(std::string& out, const ScoreEntry& entry) {
    const std::string name = TruncateUtf8(entry.name, kMaxScoreNameBytes);
    const std::string time = TruncateUtf8(entry.timeText, kMaxScoreTimeBytes);
    AppendHex(out, name.size(), 4);
    out += name;
    AppendHex(out, time.size(), 2);
    out += time;
    AppendInt32(out, entry.seconds);
    AppendInt32(out, entry.hints);
    AppendInt32(out, entry.shuffles);
}

bool ReadScoreEntry(const std::string& bytes, std::size_t& pos, ScoreEntry& entry) {
    std::size_t at = pos;
    std::size_t nameLength, timeLength;
    if (!ReadHex(bytes, at, 4, nameLength)) return false;
    at += 4;
    // ReadHex has shown that at is within bytes, so this subtraction cannot wrap.
    if (bytes.size() - at < nameLength) return false;
    std::string name = bytes.substr(at, nameLength);
    at += nameLength;
    if (!ReadHex(bytes, at, 2, timeLength)) return false;
    at += 2;
    if (bytes.size() - at < timeLength) return false;
    std::string time = bytes.substr(at, timeLength);
    at += timeLength;
    if (bytes.size() - at < 12) return false;
    const std::int32_t seconds = ReadInt32(bytes, at);
    const std::int32_t hints = ReadInt32(bytes, at + 4);
    const std::int32_t shuffles = ReadInt32(bytes, at + 8);
    at += 12;
    // A damaged name costs only its bad bytes: the length fields are intact,
    // so the entries after it are read as they are.
    if (!IsValidUtf8(time)) return false;
    if (seconds < 0 || seconds > kEmptyScoreSeconds || hints < 0 || shuffles < 0) return false;
    // Assignments start only after the last check, which keeps entry untouched on failure. U+FFFD
    // takes three bytes, so the cleaned name may outgrow nameLength; at already rests on the
    // stored length.
    entry.name = CleanUtf8(name);
    entry.timeText = std::move(time);
    entry.seconds = seconds;
    entry.hints = hints;
    entry.shuffles = shuffles;
    pos = at;
    return true;
}

void Board::LoadScores() {
    scoresFile = ReplaceExtension(layoutFile, ".zvc");
    // Clearing first means a missing or short file leaves empty entries, not those of the previous
    // layout.
    for (int i = 0; i < kHallOfFameEntries; ++i) scores[i] = EmptyEntry();
    std::string bytes;
    if (!ReadFileHead(JoinPath(scoresFolder, scoresFile), bytes, kHallOfFameEntries * kMaxScoreEntryBytes))
        return;
    // A damaged file keeps the entries before the damage; there is no way
    // to find where the next entry would start, so the rest stay empty.
    std::size_t pos = 0;
    for (int i = 0; i < kHallOfFameEntries; ++i) {
        if (!ReadScoreEntry(bytes, pos, scores[i])) break;
    }
}

bool Board::SaveScores() {
    scoresFile = ReplaceExtension(layoutFile, ".zvc");
    std::string bytes;
    for (int i = 0; i < kHallOfFameEntries; ++i) AppendScoreEntry(bytes, scores[i]);
    return WriteFileAtomically(JoinPath(scoresFolder, scoresFile), bytes);
}

// Quicksort by ascending seconds, with both bounds inclusive. Entries with equal times may change
// their relative order.
void Board::SortScores(int first, int last) {
    if (first < 0) first = 0;
    if (last > kScoreEntries - 1) last = kScoreEntries - 1;
    if (first >= last) return;
    const std::int32_t pivot = scores[last].seconds;
    int i = first - 1;
    int j = last;
    for (;;) {
        // This scan needs no bound, because it stops at the pivot in scores[last] at the latest.
        do ++i;
        while (scores[i].seconds < pivot);
        do --j;
        while (j > first && scores[j].seconds > pivot);
        if (i >= j) break;
        std::swap(scores[i], scores[j]);
    }
    // The pivot moves to its final place: 50, 20, 30 becomes 20, 50, 30 in the loop and 20, 30, 50
    // here.
    std::swap(scores[i], scores[last]);
    SortScores(first, i - 1);
    SortScores(i + 1, last);
}

// Hours are not wrapped at a day and may exceed two digits: 3725 gives 01:02:05 and 360000 gives
// 100:00:00.
std::string Board::FormatTime(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return text;
}
