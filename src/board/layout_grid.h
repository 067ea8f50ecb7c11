#pragma once

#include <cstdint>
#include <string>

#include "board/board_types.h"

// The common base of the board and of the layout editor's grid.
class LayoutGrid {
public:
    std::uint8_t grid[kGridCells];  // tile number per half-cell, or EmptyCell
    std::uint8_t mask[kGridCells];  // 1 at every anchor (the editor writes 2 in tile bodies)
    TileRecord tiles[kTileCount];
    std::string layoutFolder;  // ends with a separator
    std::string layoutFile;    // e.g. "Default.zvl"

    // Numbers the 144 anchors of the mask in drawing order; expects a grid
    // full of EmptyCell and exactly 144 anchors.
    void NumberTiles();
    // Writes the mask's anchors to layoutFolder/layoutFile in text form.
    bool SaveLayout() const;

    // Writes the four half-cells of the tile anchored at (level, row, column).
    void SetTileCells(int level, int row, int column, std::uint8_t value);
};
