// Reading layout files and checking that they describe a full set of tiles.
#include <cstdio>
#include <cstring>


#include "base/regular_file.h"
#include "board/board.h"
#include "base/paths.h"
#include "board/data_file.h"

namespace {

// A file of exactly this size is a compact layout: 144 two-byte entries and
// 20 trailing bytes.
constexpr long kCompactLayoutSize = 308;
constexpr int kCompactEntrySize = 2;

// Lines are read in pieces of at most this many characters; each piece is
// taken as a line of its own.
constexpr int kLinePieceLength = 254;

bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// Reads one decimal integer, after optional white space, as scanf's "%d"
// would, but without overflow: values beyond the grid are clamped large.
bool ReadNumber(const char*& p, const char* end, long& value) {
    while (p < end && IsSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p >= end || *p < '0' || *p > '9') return false;
    long magnitude = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (magnitude < 1000000) magnitude = magnitude * 10 + (*p - '0');
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// Sets the mask at the position a text line names; lines that are comments,
// too short, not three numbers or out of bounds are skipped.
void ReadLayoutLine(const char* line, int length, std::uint8_t mask[kGridCells]) {
    if (length < 3 || line[0] == ';') return;
    const char* p = line;
    const char* end = line + length;
    long row, column, level;
    if (!ReadNumber(p, end, row) || !ReadNumber(p, end, column) || !ReadNumber(p, end, level)) return;
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns || level < 0 || level >= kLevels)
        return;
    mask[CellIndex(static_cast<int>(level), static_cast<int>(row), static_cast<int>(column))] = 1;
}

void ReadTextLayout(std::FILE* file, std::uint8_t mask[kGridCells]) {
    char piece[kLinePieceLength];
    int length = 0;
    for (int ch; (ch = std::getc(file)) != EOF;) {
        piece[length++] = static_cast<char>(ch);
        if (ch == '\n' || length == kLinePieceLength) {
            ReadLayoutLine(piece, length, mask);
            length = 0;
        }
    }
    if (length > 0) ReadLayoutLine(piece, length, mask);
}

// Each entry's first byte b names half-cell (b / 64) * 34 + b % 64 of level
// 0; a column past the grid's width runs on into the following row.
void ReadCompactLayout(std::FILE* file, std::uint8_t mask[kGridCells]) {
    unsigned char bytes[kCompactLayoutSize];
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
    const std::size_t entries = got / kCompactEntrySize;
    for (std::size_t i = 0; i < entries && i < static_cast<std::size_t>(kTileCount); ++i) {
        const int b = bytes[i * kCompactEntrySize];
        mask[(b / 64) * kColumns + b % 64] = 1;
    }
}

long FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

}  // namespace

bool Board::LoadLayout() {
    std::memset(grid, EmptyCell, sizeof grid);
    std::memset(mask, 0, sizeof mask);

    const std::string path = FindDataFile(playerLayoutFolder, layoutFolder, layoutFile);
    std::FILE* file = OpenRegularFileStream(path);
    if (file) {
        if (FileSize(file) == kCompactLayoutSize)
            ReadCompactLayout(file, mask);
        else
            ReadTextLayout(file, mask);
        std::fclose(file);
    }

    const bool ok = CheckLayout();
    LoadScores();
    return ok;
}

bool Board::CheckLayout() {
    int anchors = 0;
    bool usable = true;
    // Occupied half-cells of the level being checked: two tiles on one level
    // may not share a half-cell, or one would overwrite the other's number.
    bool taken[kCellsPerLevel];
    for (int level = 0; level < kLevels; ++level) {
        std::memset(taken, 0, sizeof taken);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                if (mask[CellIndex(level, row, column)] != 1) continue;
                ++anchors;
                // A tile needs two rows and two columns from its anchor.
                if (row > kRows - 2 || column > kColumns - 2) {
                    usable = false;
                    continue;
                }
                const int cell = row * kColumns + column;
                for (const int part : {cell, cell + 1, cell + kColumns, cell + kColumns + 1}) {
                    if (taken[part]) usable = false;
                    taken[part] = true;
                }
            }
        }
    }
    if (anchors == kTileCount && usable) {
        NumberTiles();
        return true;
    }
    EasyMode = false;
    return false;
}
