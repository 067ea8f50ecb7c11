/*
 * Holds the state of the current game and applies the rules of play to it. The grid says which
 * tile fills each half-cell and the tile records hold the faces, so a removal must change both, as
 * LiftTile does. ComputeFreeTiles derives the free flags from them, FindPairs builds the hint list
 * from those flags, and ComputeShadows works out the shadows from the grid. None of these results
 * refreshes itself: after tiles change they must be computed again, free flags before pairs, as
 * RemovePair does.
 */
#include "board/board.h"
#include "base/paths.h"

#include <cstring>

#include "board/data_file.h"
#include "sound/sound.h"

namespace {

bool IsTileNumber(int value) { return value >= 0 && value < kTileCount; }

}  // namespace

Board::Board() {
    // A zero here means tile 0, not an empty half-cell, which is EmptyCell (250).
    std::memset(grid, 0, sizeof grid);
    std::memset(mask, 0, sizeof mask);
    std::memset(tiles, 0, sizeof tiles);
    std::memset(pairs, 0, sizeof pairs);
    std::memset(undo, 0, sizeof undo);
    std::memset(redo, 0, sizeof redo);
    GameNumber = 0;
    std::memset(dealOrder, 0, sizeof dealOrder);
    std::memset(shadows, 0, sizeof shadows);
    for (ScoreEntry& entry : scores) {
        entry.seconds = 0;
        entry.hints = 0;
        entry.shuffles = 0;
    }
    PairListLimit = BoardDefaults::kPairListLimit;
    EasyMode = BoardDefaults::kEasyMode;
    LoadedFromSave = false;
    SoundEffects = BoardDefaults::kSoundEffects;
    sound = nullptr;
    ResetGameState();
}

// Resets progress only; faces, grid and GameNumber stay. TilesLeft assumes a full deal. Deal
// counts itself in ShufflesUsed, so NewGame has to call this after dealing.
void Board::ResetGameState() {
    SelectedTile = EmptyCell;
    SecondTile = EmptyCell;
    TilesLeft = kTileCount;
    GameOver = false;
    Paused = false;
    undoCount = 0;
    redoCount = 0;
    ElapsedSeconds = 0;
    HintShown = false;
    HintIndex = 0;
    pairCount = 0;
    HintsUsed = 0;
    ShufflesUsed = 0;
}

void Board::ComputeFreeTiles() {
    bool excluded[kTileCount];
    for (int t = 0; t < kTileCount; ++t) {
        tiles[t].free = 0;
        excluded[t] = tiles[t].face == EmptyCell;
    }

    // Any overlap from the level directly above covers a tile, even a single
    // half-cell of a tile offset by half its size.
    for (int cell = kCellsPerLevel; cell < kGridCells; ++cell) {
        if (grid[cell] == EmptyCell) continue;
        const std::uint8_t below = grid[cell - kCellsPerLevel];
        if (IsTileNumber(below)) excluded[below] = true;
    }

    // Each tile spans two columns, so testing two columns away from each of
    // them checks both the column directly beside the tile and the one beyond.
    for (int level = 0; level < kLevels; ++level) {
        for (int row = 0; row < kRows; ++row) {
            for (int x = 0; x < kColumns; ++x) {
                const std::uint8_t t = grid[CellIndex(level, row, x)];
                if (!IsTileNumber(t)) continue;
                // No tile can stand beyond the edge column, so that side is open; being covered
                // still overrules this at the end.
                if (x == 0 || x == kColumns - 1) {
                    tiles[t].free = 1;
                    continue;
                }
                // Going on only when the same tile is also in the next row picks its upper row, so
                // row + 1 below is its lower one.
                if (row > kRows - 2 || grid[CellIndex(level, row + 1, x)] != t) continue;
                // For a tile on columns 10 and 11, x = 10 looks at 8 and 12, and x = 11 at 9 and
                // 13. Both rows must be empty, so a neighbour shifted by half a tile still blocks
                // the side.
                if (x >= 2 && grid[CellIndex(level, row, x - 2)] == EmptyCell &&
                    grid[CellIndex(level, row + 1, x - 2)] == EmptyCell)
                    tiles[t].free = 1;
                if (x <= kColumns - 3 && grid[CellIndex(level, row, x + 2)] == EmptyCell &&
                    grid[CellIndex(level, row + 1, x + 2)] == EmptyCell)
                    tiles[t].free = 1;
            }
        }
    }

    for (int t = 0; t < kTileCount; ++t)
        if (excluded[t]) tiles[t].free = 0;
}

// Relies on the free flags of the last ComputeFreeTiles call.
bool Board::CanMatch(int a, int b) const {
    if (!IsTileNumber(a) || !IsTileNumber(b) || a == b) return false;
    return tiles[a].free == 1 && tiles[b].free == 1 && FacesMatch(tiles[a].face, tiles[b].face);
}

// Needs current free flags. A limited search ends one pair past the limit: with PairListLimit 50
// it returns holding 51 pairs.
void Board::FindPairs(bool limited) {
    pairs[0] = TilePair{EmptyCell, EmptyCell, 0};
    pairCount = 0;
    // Walking j above i lists each pair once, as (smaller, larger), in the
    // order the hints step through them.
    for (int i = 0; i < kTileCount; ++i) {
        if (tiles[i].free != 1) continue;
        for (int j = i + 1; j < kTileCount; ++j) {
            if (tiles[j].free != 1 || !FacesMatch(tiles[i].face, tiles[j].face)) continue;
            pairs[pairCount++] = TilePair{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j), 0};
            if (limited && pairCount > PairListLimit) {
                HintIndex = 0;
                return;
            }
        }
    }
    HintIndex = 0;
}

void Board::RemovePair(int a, int b) {
    if (!IsTileNumber(a) || !IsTileNumber(b) || a == b) return;
    // Redo also comes through here, so it notes its count beforehand and puts it back afterwards.
    redoCount = 0;
    // A game removes at most 72 pairs; the guard keeps a misbehaving caller
    // from writing past the history.
    if (undoCount < kUndoEntries) {
        // Must come before LiftTile, which wipes the faces that Undo needs.
        undo[undoCount] = UndoEntry{tiles[a].face, tiles[b].face, static_cast<std::uint8_t>(a),
                                    static_cast<std::uint8_t>(b)};
    }
    LiftTile(a);
    LiftTile(b);
    TilesLeft = TilesLeft >= 2 ? TilesLeft - 2 : 0;
    if (undoCount < kUndoEntries) ++undoCount;
    PlayEffect(kRemoveEffect);
    ComputeFreeTiles();
    ComputeShadows();
    SelectedTile = EmptyCell;
    SecondTile = EmptyCell;
    FindPairs(false);
}

// Level, row and column stay in the record, so Undo and the solver can put the tile back. The free
// flag is stale until the next ComputeFreeTiles.
void Board::LiftTile(int t) {
    SetTileCells(tiles[t].level, tiles[t].row, tiles[t].column, EmptyCell);
    tiles[t].face = EmptyCell;
}

void Board::RejectPair(int selected, int clicked) {
    SecondTile = EmptyCell;
    if (IsTileNumber(clicked) && tiles[clicked].free == 1) {
        // Clicking the selected tile again clears the selection; another free tile takes it over.
        SelectedTile = clicked == selected ? EmptyCell : static_cast<std::uint16_t>(clicked);
        PlayEffect(kSelectEffect);
    } else {
        SelectedTile = EmptyCell;
        PlayEffect(kBesideEffect);
    }
}

void Board::PlayEffect(int kind) {
    if (!SoundEffects || !sound) return;
    const std::string* name = nullptr;
    switch (kind) {
        case kSelectEffect: name = &selectSound; break;
        case kRemoveEffect: name = &removeSound; break;
        case kBesideEffect: name = &besideSound; break;
        default: return;
    }
    sound->PlayWave(name->empty() ? std::string() : FindDataFile(playerSoundsFolder, soundsFolder, *name));
}

void Board::ComputeShadows() {
    std::memset(shadows, 0, sizeof shadows);

    // The tile anchored at a half-cell, or -1: a present tile has its anchor
    // in the mask and its number in the grid.
    auto anchored = [this](int level, int row, int column) -> int {
        const int cell = CellIndex(level, row, column);
        if (mask[cell] != 1 || !IsTileNumber(grid[cell])) return -1;
        return grid[cell];
    };
    auto empty = [this](int level, int row, int column) {
        return grid[CellIndex(level, row, column)] == EmptyCell;
    };
    auto occupied = [this](int level, int row, int column) {
        return grid[CellIndex(level, row, column)] != EmptyCell;
    };
    // A shadow falls on the level below only where this level leaves the
    // half-cell open and the level below has a tile to receive it.
    auto shadowed = [&](int level, int row, int column) {
        return empty(level, row, column) && occupied(level - 1, row, column);
    };

    // Each pass visits the anchors of the tiles still present on levels 1-4.
    auto forEachRaisedTile = [&](auto&& pass) {
        // Level 0 is left out because it has no level below to receive a shadow.
        for (int l = 1; l < kLevels; ++l)
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c) {
                    const int t = anchored(l, r, c);
                    if (t >= 0) pass(l, r, c, shadows[t].flag);
                }
    };

    // For a tile at row 4, column 6, flags 1 and 3 test row 6 at columns 6 and 7, flags 7 and 5
    // test column 8 at rows 4 and 5, and flag 4 tests the corner (6, 8). Flags 2 and 6 mean both
    // halves of a side are shaded. The bounds keep r + 2 and c + 2 inside the grid.
    forEachRaisedTile([&](int l, int r, int c, std::uint8_t* f) {
        if (r < 18 && shadowed(l, r + 2, c)) f[1] = 1;
        if (r < 18 && c < 33 && shadowed(l, r + 2, c + 1)) f[3] = 1;
        if (f[1] && f[3]) f[2] = 1;
        if (c < 32 && shadowed(l, r, c + 2)) f[7] = 1;
        if (r < 19 && c < 32 && shadowed(l, r + 1, c + 2)) f[5] = 1;
        if (f[5] && f[7]) f[6] = 1;
        if (r < 18 && c < 32 && (f[3] || f[5]) && shadowed(l, r + 2, c + 2)) f[4] = 1;
    });

    // Flag 0 marks a bottom shadow that carries on from the left neighbour, flag 8 a side shadow
    // that carries on from the tile above. This needs its own pass because the right neighbour's
    // flags are set later in the scan than this tile's.
    forEachRaisedTile([&](int l, int r, int c, std::uint8_t* f) {
        if (c < 32) {
            const int u = anchored(l, r, c + 2);
            if (u >= 0 && f[3] && shadows[u].flag[1]) shadows[u].flag[0] = 1;
        }
        if (r >= 2) {
            const int u = anchored(l, r - 2, c);
            if (u >= 0 && f[7] && shadows[u].flag[5]) f[8] = 1;
        }
    });

    // The corner of flag 4 is the same half-cell that the right neighbour shades with flag 1 and
    // the lower one with flag 7, so it is dropped where their joined shadows already cover it.
    forEachRaisedTile([&](int l, int r, int c, std::uint8_t* f) {
        if (c < 32) {
            const int u = anchored(l, r, c + 2);
            if (u >= 0 && shadows[u].flag[0] && shadows[u].flag[1]) f[4] = 0;
        }
        if (r < 18) {
            const int u = anchored(l, r + 2, c);
            // The lower tile comes later in the scan, so its flag 7 has not yet been exchanged for
            // flag 10 when it is read here.
            if (u >= 0 && shadows[u].flag[7] && shadows[u].flag[8]) f[4] = 0;
        }
        // Where another tile of this level starts directly beneath the shaded half-cell, flag 9
        // replaces flag 5, and below flag 10 replaces flag 7. Flag 6 keeps its value from the
        // first pass.
        if (r < 18 && c < 32 && anchored(l, r + 2, c + 2) >= 0 && f[5]) {
            f[5] = 0;
            f[9] = 1;
        }
        if (r < 19 && c < 32 && anchored(l, r + 1, c + 2) >= 0 && f[7]) {
            f[7] = 0;
            f[10] = 1;
        }
    });
}
