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
};
