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
    // The player's own layouts: read before layoutFolder and the only place
    // written when set, so that the shipped folder may be read-only.
    std::string playerLayoutFolder;

    // Numbers the 144 anchors of the mask in drawing order; expects a grid
    // full of EmptyCell and exactly 144 anchors.
    void NumberTiles();
    // Writes the mask's anchors to layoutFile in the player's layout folder
    // (layoutFolder when there is none) in text form.
    bool SaveLayout() const;

    // Writes the four half-cells of the tile anchored at (level, row, column).
    void SetTileCells(int level, int row, int column, std::uint8_t value);
};
