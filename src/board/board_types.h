#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Geometry of the half-cell grid: 5 levels of 20 rows by 34 columns.
// A tile covers 2 x 2 half-cells from its anchor (level, row, column).
constexpr int kLevels = 5;
constexpr int kRows = 20;
constexpr int kColumns = 34;
constexpr int kCellsPerLevel = kRows * kColumns;  // 680
constexpr int kGridCells = kLevels * kCellsPerLevel;  // 3400
constexpr int kTileCount = 144;
constexpr int kMaxPairs = kTileCount * kTileCount;
constexpr int kUndoEntries = 73;
constexpr std::uint32_t kLargestGameNumber = 2147483647;
constexpr int kScoreEntries = 11;  // ten in the hall of fame plus the candidate
constexpr int kShadowFlagCount = 11;
// The hint and shuffle counters stop here in play, and a saved game holding
// more is refused: far beyond any real game, and far from the 32-bit limit,
// so that neither counting on nor any sum of them can overflow.
constexpr int kMaxGameCounter = 999999;
constexpr int kBlankFace = 42;  // shown while paused and in the layout editor

// An empty half-cell, a removed tile's face, no selected tile, an empty entry.
constexpr std::uint8_t EmptyCell = 250;

constexpr int CellIndex(int level, int row, int column) {
    return level * kCellsPerLevel + row * kColumns + column;
}

// Stored byte for byte in saved games: keep the size and offsets.
struct TileRecord {
    std::int32_t view[5];  // positions kept by the view of the edition
    std::uint8_t face;     // 0-41, EmptyCell once removed
    std::uint8_t free;     // 1 = free
    std::uint8_t level;
    std::uint8_t row;
    std::uint8_t column;
    std::uint8_t unused[3];  // carried through saved games as they are
};
static_assert(sizeof(TileRecord) == 28, "TileRecord is stored as 28 bytes");
static_assert(offsetof(TileRecord, face) == 20);
static_assert(offsetof(TileRecord, free) == 21);
static_assert(offsetof(TileRecord, level) == 22);
static_assert(offsetof(TileRecord, row) == 23);
static_assert(offsetof(TileRecord, column) == 24);
static_assert(offsetof(TileRecord, unused) == 25);

// The bytes of a record that move with a tile when tiles are renumbered.
constexpr std::size_t kTileRecordMovedBytes = 25;

struct TilePair {
    std::uint8_t a;
    std::uint8_t b;
    std::uint8_t tried;  // only the solver's private copy uses it
};
static_assert(sizeof(TilePair) == 3);

// Flags 0-10 of the shadow a tile casts on the level below.
struct ShadowFlags {
    std::uint8_t flag[kShadowFlagCount];
};
static_assert(sizeof(ShadowFlags) == 11);

struct UndoEntry {
    std::uint8_t faceA;
    std::uint8_t faceB;
    std::uint8_t tileA;
    std::uint8_t tileB;
};
static_assert(sizeof(UndoEntry) == 4);

constexpr std::int32_t kEmptyScoreSeconds = 360000;  // 100 hours

struct ScoreEntry {
    std::string name;      // UTF-8
    std::string timeText;  // as FormatTime writes it
    std::int32_t seconds = kEmptyScoreSeconds;
    std::int32_t hints = 0;
    std::int32_t shuffles = 0;
};

// The board's settings before any settings file is read.
namespace BoardDefaults {
constexpr bool kEasyMode = true;
constexpr bool kSoundEffects = false;
constexpr std::int32_t kPairListLimit = 50;
}  // namespace BoardDefaults

// Faces 0-41 are tile faces; anything else in a face byte is not.
constexpr bool IsFace(std::uint8_t face) { return face <= 41; }

// The face family a face belongs to: 27 for 27-30, 35 for 35-38, else the
// face itself. Two faces match when their families are the same.
constexpr int FaceClass(std::uint8_t face) {
    return face >= 27 && face <= 30 ? 27 : face >= 35 && face <= 38 ? 35 : face;
}

// Faces 27-30 match each other, and so do 35-38; every other face matches itself.
constexpr bool FacesMatch(std::uint8_t a, std::uint8_t b) {
    return a == b || (a >= 27 && a <= 30 && b >= 27 && b <= 30) ||
           (a >= 35 && a <= 38 && b >= 35 && b <= 38);
}
