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
