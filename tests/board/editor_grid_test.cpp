#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "board/editor_grid.h"
#include "layout_helpers.h"

namespace {

int MaskAt(const EditorGrid& editor, int level, int row, int column) {
    return editor.mask[CellIndex(level, row, column)];
}

}  // namespace

TEST(EditorGrid, StartsEmpty) {
    const auto editor = std::make_unique<EditorGrid>();
    EXPECT_EQ(0, editor->count);
    EXPECT_TRUE(editor->layoutFolder.empty() && editor->layoutFile.empty());
    for (int cell = 0; cell < kGridCells; ++cell) {
        ASSERT_EQ(0, editor->mask[cell]);
        ASSERT_EQ(EmptyCell, editor->grid[cell]);
    }
    for (const TileRecord& tile : editor->tiles) ASSERT_EQ(EmptyCell, tile.face);
    EXPECT_EQ(0, editor->cellX[4][19][33]);
    EXPECT_EQ(0, editor->cellY[0][0][0]);
}

TEST(EditorGrid, RebuildMarksBodiesAndCountsTiles) {
    auto editor = std::make_unique<EditorGrid>();
    editor->mask[CellIndex(0, 0, 0)] = 1;
    editor->mask[CellIndex(0, 0, 4)] = 1;
    editor->mask[CellIndex(1, 1, 1)] = 1;
    editor->mask[CellIndex(0, 10, 10)] = 2;  // left over from a removed tile
    editor->RebuildFromMask();

    EXPECT_EQ(3, editor->count);
    EXPECT_EQ(2, MaskAt(*editor, 0, 0, 1));
    EXPECT_EQ(2, MaskAt(*editor, 0, 1, 0));
    EXPECT_EQ(2, MaskAt(*editor, 1, 2, 2));
    EXPECT_EQ(0, MaskAt(*editor, 0, 10, 10));
    // Records follow visiting order: level, then row, then column.
    EXPECT_EQ(4, editor->tiles[1].column);
    EXPECT_EQ(1, editor->tiles[2].level);
    EXPECT_EQ(2, editor->tiles[2].face);
    EXPECT_EQ(EmptyCell, editor->tiles[3].face);

    editor->RebuildFromMask();  // bodies already marked: nothing changes
    EXPECT_EQ(3, editor->count);

    editor->NumberTiles();
    EXPECT_EQ((std::set<Anchor>{{0, 0, 0}, {0, 0, 4}, {1, 1, 1}}), MaskAnchors(*editor));
    EXPECT_EQ(4, editor->tiles[0].column);  // numbered right to left
    EXPECT_EQ(0, editor->grid[CellIndex(0, 1, 5)]);
    EXPECT_NE(EmptyCell, editor->tiles[0].face);

    editor->Clear();
    EXPECT_EQ(0, editor->count);
    EXPECT_TRUE(MaskAnchors(*editor).empty());
}

// The board's refused layouts can reach the editor through its mask: the
// editor keeps only tiles that can be placed.
TEST(EditorGrid, RebuildDropsAnchorsThatCannotHoldATile) {
    auto editor = std::make_unique<EditorGrid>();
    const std::set<Anchor> kept = {{0, 0, 0}, {1, 0, 2}};
    for (const auto& [level, row, column] : kept) editor->mask[CellIndex(level, row, column)] = 1;
    editor->mask[CellIndex(0, 1, 1)] = 1;   // inside the tile at (0, 0, 0)
    editor->mask[CellIndex(1, 1, 1)] = 1;   // its right half overlaps (1, 0, 2)
    editor->mask[CellIndex(2, 19, 0)] = 1;  // no room below
    editor->mask[CellIndex(4, 0, 33)] = 1;  // no room to the right
    editor->RebuildFromMask();
    EXPECT_EQ(2, editor->count);
    EXPECT_EQ(kept, MaskAnchors(*editor));
    EXPECT_EQ(0, MaskAt(*editor, 1, 2, 1));

    for (const auto& [level, row, column] : FlatLayout144()) editor->mask[CellIndex(level + 2, row, column)] = 1;
    editor->RebuildFromMask();
    EXPECT_EQ(144, editor->count);
    EXPECT_EQ(0, MaskAt(*editor, 2, 16, 28));  // the last two of 146 anchors
    EXPECT_EQ(0, MaskAt(*editor, 2, 16, 30));
}

// A right click on the right half of a tile once removed its right-hand
// neighbour: the tile under the pointer is the one taken away.
TEST(EditorGrid, RemoveTakesTheTileCoveringTheHalfCell) {
    auto editor = std::make_unique<EditorGrid>();
    ASSERT_TRUE(editor->PlaceAt(0, 6, 10));
    ASSERT_TRUE(editor->PlaceAt(0, 6, 12));
    EXPECT_FALSE(editor->PlaceAt(0, 7, 11)) << "overlaps both";
    const struct {
        int row, column;
        Anchor left;  // the tile that must remain
    } cases[] = {{6, 11, {0, 6, 12}}, {7, 11, {0, 6, 12}}, {7, 10, {0, 6, 12}}, {6, 12, {0, 6, 10}}, {7, 13, {0, 6, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        editor->Clear();
        ASSERT_TRUE(editor->PlaceAt(0, 6, 10));
        ASSERT_TRUE(editor->PlaceAt(0, 6, 12));
        EXPECT_TRUE(editor->RemoveAt(0, c.row, c.column));
        EXPECT_EQ(1, editor->count);
        EXPECT_EQ(std::set<Anchor>{c.left}, MaskAnchors(*editor));
    }
    EXPECT_FALSE(editor->RemoveAt(0, 6, 9)) << "empty half-cell";
    EXPECT_FALSE(editor->RemoveAt(0, 19, 33));
    EXPECT_FALSE(editor->RemoveAt(5, 0, 0)) << "no such level";
}
