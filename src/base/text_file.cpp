/*
 * Turns the bytes of a text file into valid UTF-8 and supplies the small string helpers for taking
 * such text apart. ReadTextFile loads the bytes up to a size limit and hands them to DecodeText,
 * which picks a decoder by the byte order mark. Malformed input is no error: the decoders put
 * U+FFFD in its place and go on. The helpers work on bytes and know only ASCII spaces, digits and
 * letters; those that deal in characters find their bounds by skipping UTF-8 continuation bytes.
 */
#include "base/text_file.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>

#include "base/atomic_file.h"
#include "base/regular_file.h"

namespace {

void AppendUtf8(std::string& out, std::uint32_t cp) {
    // Surrogates and values past 0x10FFFF have no valid UTF-8 form. Replacing them here lets the
    // decoders pass on whatever they read. As an example of the branches below, 0x20AC takes the
    // three-byte one and becomes E2 82 AC.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool StartsWith(const std::string& s, std::initializer_list<unsigned char> prefix) {
    if (s.size() < prefix.size()) return false;
    std::size_t i = 0;
    for (unsigned char c : prefix)
        if (static_cast<unsigned char>(s[i++]) != c) return false;
    return true;
}

// Without the cast, a byte above 0x7F would be sign-extended where char is signed and spoil the
// shifts and comparisons built on it.
unsigned Byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

std::string DecodeUtf16(const std::string& s, std::size_t start, bool big) {
    std::string out;
    std::size_t i = start;
    // Reads the bytes at `at` and `at + 1`, so callers check that both exist.
    auto unit = [&](std::size_t at) {
        return big ? (Byte(s, at) << 8 | Byte(s, at + 1)) : (Byte(s, at + 1) << 8 | Byte(s, at));
    };
    while (i + 1 < s.size()) {
        std::uint32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < s.size()) {
                std::uint32_t low = unit(i);
                // A unit that is no low surrogate is not consumed: the high one before it becomes
                // U+FFFD and this one is decoded by itself in the next round.
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    i += 2;
                    // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    continue;
                }
            }
            u = 0xFFFD;
        }
        // A low surrogate without a high one before it also arrives here, and AppendUtf8 replaces
        // it.
        AppendUtf8(out, u);
    }
    if (i < s.size()) AppendUtf8(out, 0xFFFD);  // a dangling odd byte
    return out;
}

std::string DecodeUtf32(const std::string& s, std::size_t start, bool big) {
    std::string out;
    std::size_t i = start;
    for (; i + 3 < s.size(); i += 4) {
        std::uint32_t u = big ? (Byte(s, i) << 24 | Byte(s, i + 1) << 16 | Byte(s, i + 2) << 8 | Byte(s, i + 3))
                              : (Byte(s, i + 3) << 24 | Byte(s, i + 2) << 16 | Byte(s, i + 1) << 8 | Byte(s, i));
        AppendUtf8(out, u);
    }
    // One to three leftover bytes give a single replacement character.
    if (i < s.size()) AppendUtf8(out, 0xFFFD);
    return out;
}


}  // namespace

// Copies well-formed sequences unchanged and replaces the rest. `start` must not exceed s.size(),
// or the subtraction in reserve would wrap around.
std::string CleanUtf8(const std::string& s, std::size_t start) {
    std::string out;
    out.reserve(s.size() - start);
    std::size_t i = start;
    while (i < s.size()) {
        const unsigned c = Byte(s, i);
        std::size_t len = 0;
        // `min` is the smallest code point that needs `len` bytes. It exposes overlong forms: C0
        // AF decodes to 0x2F, below 0x80, and is refused.
        std::uint32_t cp = 0, min = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        }
        // `len` is still 0 for a stray continuation byte or a lead byte of F8 and above; a
        // sequence cut off by the end of the text fails as well.
        bool ok = len != 0 && i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const unsigned cc = Byte(s, i + k);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (cc & 0x3F);
        }
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            AppendUtf8(out, 0xFFFD);
            // Only one byte is skipped, so a good character right after a broken start survives:
            // E2 41 gives U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

std::string DecodeText(const std::string& bytes) {
    // UTF-32 LE must be tested before UTF-16 LE: its mark starts the same way.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return DecodeUtf32(bytes, 4, false);
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return DecodeUtf32(bytes, 4, true);
    if (StartsWith(bytes, {0xFF, 0xFE})) return DecodeUtf16(bytes, 2, false);
    if (StartsWith(bytes, {0xFE, 0xFF})) return DecodeUtf16(bytes, 2, true);
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) return CleanUtf8(bytes, 3);
    // Bytes without a mark are taken as UTF-8.
    return CleanUtf8(bytes, 0);
}

// `text` is assigned only on success and otherwise keeps its old contents.
bool ReadTextFile(const std::string& path, std::string& text) {
    if (!IsReadableFile(path)) return false;
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kMaxTextFileBytes)) return false;
    text = DecodeText(bytes);
    return true;
}

std::vector<std::string> SplitNonEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        // After the last part this makes start text.size() + 1, which ends the loop. "a,,b" split
        // at ',' gives "a" and "b", since the empty middle has end == start.
        start = end + 1;
    }
    return parts;
}

// A '\r' before the '\n' stays on its line, so a blank line ending in "\r\n" comes back as "\r"
// and is not dropped.
std::vector<std::string> SplitLines(const std::string& text) { return SplitNonEmpty(text, '\n'); }

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimRight(const std::string& s) {
    std::size_t end = s.size();
    while (end > 0 && IsSpace(s[end - 1])) --end;
    return s.substr(0, end);
}

std::string Trim(const std::string& s) {
    std::size_t start = 0;
    while (start < s.size() && IsSpace(s[start])) ++start;
    return TrimRight(s.substr(start));
}

std::size_t CharCount(const std::string& utf8) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx; counting the others counts code points.
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string DropFirstAndLastChar(const std::string& utf8) {
    // Two characters at least ensure that `first` does not pass `last` below. For "äbc", bytes C3
    // A4 62 63, first is 2 and last is 3, which leaves "b".
    if (CharCount(utf8) < 2) return std::string();
    std::size_t first = 1;
    while (first < utf8.size() && (static_cast<unsigned char>(utf8[first]) & 0xC0) == 0x80) ++first;
    std::size_t last = utf8.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(utf8[last]) & 0xC0) == 0x80) --last;
    return utf8.substr(first, last - first);
}

// Reads leading spaces, an optional sign and digits up to the first other character; text without
// a number gives 0.
int ReadInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at INT_MAX + 1 keeps long digit strings from overflowing, and the
        // extra one lets "-2147483648" come out exactly. Larger numbers end at INT_MAX or INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Only ASCII letters are folded; bytes of other characters must match exactly.
bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsReadableFile(const std::string& path) {
    // Actually opening the file tests the permissions too, not just that it exists.
    const int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

