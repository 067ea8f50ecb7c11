#pragma once

#include <cstdint>

#include "board/layout_grid.h"

// The layout being built in the layout editor. Its mask holds 1 at each
// placed tile's anchor and 2 in the tile's three other half-cells, so that a
// placement can see at once whether its four half-cells are free.
class EditorGrid : public LayoutGrid {
public:
    EditorGrid();

    // Screen position of every half-cell, filled and read by the 2D view.
    std::int32_t cellX[kLevels][kRows][kColumns];
    std::int32_t cellY[kLevels][kRows][kColumns];
    std::uint16_t count;  // placed tiles, at most 144

    // Removes every tile.
    void Clear();
    // Recomputes the body marks, the tile records and the count from the
    // anchors of the mask.
    void RebuildFromMask();

    // A click on half-cell (level, row, column). Place puts a tile with its
    // anchor there when its four half-cells are free and fewer than 144 tiles
    // stand; Remove takes away the tile covering that half-cell. Both return
    // whether the grid changed, and leave it renumbered and counted.
    bool PlaceAt(int level, int row, int column);
    bool RemoveAt(int level, int row, int column);
    // The anchor of the tile covering a half-cell, or -1 when it is empty.
    int AnchorCovering(int level, int row, int column) const;

    // RebuildFromMask, then the tiles numbered in drawing order.
    void Renumber();
};
