#include "board/editor_grid.h"

#include <cstring>

EditorGrid::EditorGrid() {
    std::memset(grid, EmptyCell, sizeof grid);
    std::memset(tiles, 0, sizeof tiles);
    std::memset(cellX, 0, sizeof cellX);
    std::memset(cellY, 0, sizeof cellY);
    Clear();
    RebuildFromMask();
}

void EditorGrid::Clear() {
    count = 0;
    std::memset(mask, 0, sizeof mask);
}

void EditorGrid::RebuildFromMask() {
    for (TileRecord& tile : tiles) tile.face = EmptyCell;
    count = 0;

    // Body marks are recomputed from the anchors alone; marks left over from
    // a tile that is gone would otherwise block its half-cells for ever.
    for (std::uint8_t& cell : mask)
        if (cell == 2) cell = 0;

    for (int level = 0; level < kLevels; ++level) {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const int anchor = CellIndex(level, row, column);
                grid[anchor] = EmptyCell;
                if (mask[anchor] != 1) continue;
                // The mask may come from a layout file that the board refused:
                // an anchor with no room for a tile, a tile overlapping one
                // placed before it, or more tiles than a game holds. Such an
                // anchor is dropped so that the editor only holds placeable tiles.
                const bool fits = row <= kRows - 2 && column <= kColumns - 2;
                if (!fits || count >= kTileCount || mask[anchor + 1] == 2 ||
                    mask[anchor + kColumns] == 2 || mask[anchor + kColumns + 1] == 2) {
                    mask[anchor] = 0;
                    continue;
                }
                mask[anchor + 1] = 2;
                mask[anchor + kColumns] = 2;
                mask[anchor + kColumns + 1] = 2;
                TileRecord& tile = tiles[count];
                tile.level = static_cast<std::uint8_t>(level);
                tile.row = static_cast<std::uint8_t>(row);
                tile.column = static_cast<std::uint8_t>(column);
                tile.face = static_cast<std::uint8_t>(count);
                ++count;
            }
        }
    }
}

void EditorGrid::Renumber() {
    RebuildFromMask();
    // Drawn in tile-number order: the numbering makes tiles in front cover
    // the sides of the tiles behind them.
    NumberTiles();
}

int EditorGrid::AnchorCovering(int level, int row, int column) const {
    if (level < 0 || level >= kLevels || row < 0 || row >= kRows || column < 0 || column >= kColumns) return -1;
    // Tiles of one level never overlap, so at most one anchor up and to the
    // left covers the half-cell.
    for (int r = row; r >= row - 1 && r >= 0; --r)
        for (int c = column; c >= column - 1 && c >= 0; --c)
            if (mask[CellIndex(level, r, c)] == 1 && r + 1 < kRows && c + 1 < kColumns) return CellIndex(level, r, c);
    return -1;
}

bool EditorGrid::PlaceAt(int level, int row, int column) {
    if (level < 0 || level >= kLevels || row < 0 || row > kRows - 2 || column < 0 || column > kColumns - 2) return false;
    if (count >= kTileCount) return false;
    const int anchor = CellIndex(level, row, column);
    const int block[4] = {anchor, anchor + 1, anchor + kColumns, anchor + kColumns + 1};
    for (int cell : block)
        if (mask[cell] != 0) return false;
    mask[anchor] = 1;
    mask[anchor + 1] = mask[anchor + kColumns] = mask[anchor + kColumns + 1] = 2;
    Renumber();
    return true;
}

bool EditorGrid::RemoveAt(int level, int row, int column) {
    const int anchor = AnchorCovering(level, row, column);
    if (anchor < 0) return false;
    mask[anchor] = 0;
    mask[anchor + 1] = mask[anchor + kColumns] = mask[anchor + kColumns + 1] = 0;
    Renumber();
    return true;
}
