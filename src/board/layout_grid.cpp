#include "board/layout_grid.h"
#include "base/paths.h"

#include <cstdio>
#include <cstring>

#include "base/atomic_file.h"

namespace {

// Anchors that can carry a tile: the tile's 2 x 2 half-cells fit the grid.
bool IsTileAnchor(int row, int column) { return row <= kRows - 2 && column <= kColumns - 2; }

struct NumberingPass {
    int dr;
    int dc;
    bool swapWhenGreater;  // otherwise swap when smaller
};

// Each pass pulls a neighbouring pair into drawing order: tiles further down
// and further left are drawn later, so that they overlap the ones behind.
constexpr NumberingPass kNumberingPasses[] = {
    {2, 1, true}, {2, -1, true}, {1, 2, false}, {1, -2, true}, {2, 0, true}, {0, 2, false},
};

// Every swap removes one inversion of the order by level and row minus
// column, so 144 * 143 / 2 productive cycles are the most there can be. The
// bound only guards against a grid that breaks the numbering's assumptions.
constexpr int kMaxNumberingCycles = kTileCount * (kTileCount - 1) / 2 + 1;

}  // namespace

void LayoutGrid::SetTileCells(int level, int row, int column, std::uint8_t value) {
    if (level < 0 || level >= kLevels || row < 0 || column < 0 || !IsTileAnchor(row, column)) return;
    const int anchor = CellIndex(level, row, column);
    grid[anchor] = value;
    grid[anchor + 1] = value;
    grid[anchor + kColumns] = value;
    grid[anchor + kColumns + 1] = value;
}

void LayoutGrid::NumberTiles() {
    std::memset(grid, EmptyCell, sizeof grid);

    int n = 0;
    for (int level = 0; level < kLevels; ++level) {
        for (int column = kColumns - 2; column >= 0; --column) {
            for (int row = 0; row <= kRows - 2; ++row) {
                if (mask[CellIndex(level, row, column)] != 1 || n >= kTileCount) continue;
                SetTileCells(level, row, column, static_cast<std::uint8_t>(n));
                tiles[n].level = static_cast<std::uint8_t>(level);
                tiles[n].row = static_cast<std::uint8_t>(row);
                tiles[n].column = static_cast<std::uint8_t>(column);
                ++n;
            }
        }
    }

    for (int cycle = 0; cycle < kMaxNumberingCycles; ++cycle) {
        bool swapped = false;
        for (const NumberingPass& pass : kNumberingPasses) {
            for (int level = 0; level < kLevels; ++level) {
                for (int r = 0; r < kRows; ++r) {
                    const int r2 = r + pass.dr;
                    if (r2 >= kRows) continue;
                    for (int c = 0; c < kColumns; ++c) {
                        const int c2 = c + pass.dc;
                        if (c2 < 0 || c2 >= kColumns) continue;
                        if (!IsTileAnchor(r, c) || !IsTileAnchor(r2, c2)) continue;
                        const int first = CellIndex(level, r, c);
                        const int second = CellIndex(level, r2, c2);
                        if (mask[first] != 1 || mask[second] != 1) continue;
                        const std::uint8_t a = grid[first];
                        const std::uint8_t b = grid[second];
                        if (a >= kTileCount || b >= kTileCount) continue;
                        if (pass.swapWhenGreater ? !(a > b) : !(a < b)) continue;
                        std::uint8_t saved[kTileRecordMovedBytes];
                        std::memcpy(saved, &tiles[a], kTileRecordMovedBytes);
                        std::memcpy(&tiles[a], &tiles[b], kTileRecordMovedBytes);
                        std::memcpy(&tiles[b], saved, kTileRecordMovedBytes);
                        SetTileCells(level, r, c, b);
                        SetTileCells(level, r2, c2, a);
                        swapped = true;
                    }
                }
            }
        }
        if (!swapped) break;
    }
}

bool LayoutGrid::SaveLayout() const {
    if (layoutFile.empty()) return false;
    std::string text;
    char line[32];
    for (int level = 0; level < kLevels; ++level) {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                if (mask[CellIndex(level, row, column)] != 1) continue;
                const int length = std::snprintf(line, sizeof line, "%d %d %d%c\n", row, column, level, 13);
                text.append(line, static_cast<std::size_t>(length));
            }
        }
    }
    // Written through a temporary file, so a full disk or a crash while
    // saving leaves the previous layout of that name intact.
    return WriteFileAtomically(JoinPath(layoutFolder, layoutFile), text);
}
