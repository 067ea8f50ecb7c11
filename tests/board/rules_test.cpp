/*
 * Checks the playing rules on small boards whose results can be worked out by hand: which tiles
 * are free, which match, which pairs are listed, what removing or rejecting a pair changes, how
 * tiles are numbered and which shadows they cast. The rule tests build a position with BoardWith,
 * where a tile's number is its place in the list, then call one board method and compare numbers.
 * The numbering tests instead start from a mask or a layout file, because there the numbers are
 * the result. Sounds are caught by RecordingSound, which a test hands to the board by pointer and
 * keeps alive itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "layout_helpers.h"
#include "sound/sound.h"

namespace {

// Keeps each requested path in call order and plays nothing, so a test can compare both the paths
// and the number of calls.
class RecordingSound : public Sound {
public:
    std::vector<std::string> played;
    void PlayWave(const std::string& path) override { played.push_back(path); }
};

struct Placed {
    int level, row, column;
    int face;
};

// A board holding exactly the given tiles, numbered in the order given; all
// other tiles are removed.
std::unique_ptr<Board> BoardWith(const std::vector<Placed>& placed) {
    auto board = std::make_unique<Board>();
    // Zero is a valid tile number and a valid face, so an empty cell and a removed tile have to be
    // marked with EmptyCell.
    std::memset(board->grid, EmptyCell, sizeof board->grid);
    for (TileRecord& tile : board->tiles) tile.face = EmptyCell;
    for (std::size_t t = 0; t < placed.size(); ++t) {
        const Placed& p = placed[t];
        TileRecord& tile = board->tiles[t];
        tile.level = static_cast<std::uint8_t>(p.level);
        tile.row = static_cast<std::uint8_t>(p.row);
        tile.column = static_cast<std::uint8_t>(p.column);
        tile.face = static_cast<std::uint8_t>(p.face);
        // The mask marks a tile by its anchor cell alone, while the grid holds the tile's number.
        board->mask[CellIndex(p.level, p.row, p.column)] = 1;
        board->SetTileCells(p.level, p.row, p.column, static_cast<std::uint8_t>(t));
    }
    board->TilesLeft = static_cast<std::uint16_t>(placed.size());
    // Whether a tile is free depends on its neighbours, so the flags can be computed only after
    // the last tile is placed.
    board->ComputeFreeTiles();
    return board;
}

// Reads the stored flags and computes nothing, so after a change to the board ComputeFreeTiles
// must have run before this is called. The numbers come out ascending.
std::vector<int> FreeTiles(const Board& board) {
    std::vector<int> free;
    for (int t = 0; t < kTileCount; ++t)
        if (board.tiles[t].free) free.push_back(t);
    return free;
}

// Only the first pairCount entries are pairs; with a count of 0 the result is empty even though
// pairs[0] holds EmptyCell markers.
std::vector<std::pair<int, int>> ListedPairs(const Board& board) {
    std::vector<std::pair<int, int>> listed;
    for (int i = 0; i < board.pairCount; ++i) listed.push_back({board.pairs[i].a, board.pairs[i].b});
    return listed;
}

}  // namespace

TEST(FreeTileRule, OpenSidesAndCovering) {
    struct Case {
        const char* what;
        std::vector<Placed> tiles;
        std::vector<int> free;
    };
    // A tile covers two rows and two columns from its anchor, and is free when nothing lies on it
    // and its left or right side is open. A neighbour touching half of a side blocks it: the tile
    // at row 5 covers rows 5 and 6 and so meets row 5 of the tile at row 4. With the gap, the tile
    // at column 6 ends in column 7 and the next begins at 9, so column 8 is open. For covering,
    // the tile at (3, 3) reaches cell (4, 4), which is enough.
    const Case cases[] = {
        {"middle of a row is blocked on both sides", {{0, 4, 4, 0}, {0, 4, 6, 0}, {0, 4, 8, 0}}, {0, 2}},
        {"left grid edge opens a tile even with a right neighbour", {{0, 4, 0, 0}, {0, 4, 2, 0}, {0, 4, 4, 0}}, {0, 2}},
        {"right grid edge opens a tile in column 32", {{0, 4, 28, 0}, {0, 4, 30, 0}, {0, 4, 32, 0}}, {0, 2}},
        {"column 1 is open once column 0 is empty", {{0, 4, 1, 0}, {0, 4, 3, 0}, {0, 4, 5, 0}}, {0, 2}},
        {"a neighbour half a row lower still blocks that side",
         {{0, 4, 4, 0}, {0, 4, 6, 0}, {0, 5, 8, 0}}, {0, 2}},
        {"a gap of half a tile opens the side", {{0, 4, 4, 0}, {0, 4, 6, 0}, {0, 4, 9, 0}}, {0, 1, 2}},
        {"one half-cell of a tile above covers", {{0, 4, 4, 0}, {1, 3, 3, 0}}, {1}},
        {"a tile offset by half in both directions covers", {{0, 4, 4, 0}, {1, 5, 5, 0}}, {1}},
        {"only the next level covers", {{0, 4, 4, 0}, {2, 4, 4, 0}}, {0, 1}},
        {"in a stack only the top tile is free", {{0, 4, 4, 0}, {1, 4, 4, 0}, {2, 4, 4, 0}}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto board = BoardWith(c.tiles);
        EXPECT_EQ(c.free, FreeTiles(*board));
    }
}

TEST(FreeTileRule, RemovedTileIsNeverFree) {
    auto board = BoardWith({{0, 4, 4, 0}, {0, 8, 8, 0}});
    // Only the face is emptied; the tile's number stays in the grid and both its sides are open,
    // so the face alone must keep it from being free.
    board->tiles[1].face = EmptyCell;
    board->ComputeFreeTiles();
    EXPECT_EQ(std::vector<int>{0}, FreeTiles(*board));
}

TEST(Matching, FamiliesAndPlainFaces) {
    struct Case {
        int faceA, faceB;
        bool match;
    };
    // Faces 27 to 30 match among themselves, and so do 35 to 38; the other faces here match only
    // their equal. The pairs 26 with 27 and 38 with 39 test the family borders, and 30 with 35
    // shows that the two families do not mix.
    const Case cases[] = {
        {12, 12, true}, {12, 13, false}, {27, 30, true}, {28, 29, true}, {35, 38, true},
        {36, 37, true}, {30, 35, false}, {26, 27, false}, {38, 39, false}, {0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.faceA) + " with " + std::to_string(c.faceB));
        // The tiles stand six rows apart, so both are free and the faces alone decide.
        const auto board = BoardWith({{0, 0, 4, c.faceA}, {0, 6, 4, c.faceB}});
        EXPECT_EQ(c.match, board->CanMatch(0, 1));
        EXPECT_EQ(c.match, board->CanMatch(1, 0));
    }
}

TEST(Matching, NeedsTwoDifferentFreeTiles) {
    // Tile 1 sits between 0 and 2; 3 is free and alone.
    const auto board = BoardWith({{0, 4, 4, 7}, {0, 4, 6, 7}, {0, 4, 8, 7}, {0, 10, 4, 7}});
    // With one face on all four tiles, a refusal can come only from the tile numbers or from a
    // blocked tile.
    EXPECT_TRUE(board->CanMatch(0, 2));
    EXPECT_FALSE(board->CanMatch(0, 0));
    EXPECT_FALSE(board->CanMatch(0, 1));
    // Numbers end at 143, so 200 names no tile and has to give false.
    EXPECT_FALSE(board->CanMatch(3, 200));
}

TEST(PairList, EveryPairOnceInAscendingOrder) {
    // Free: 0, 2, 3, 4, 5, 6, 7; tile 1 is blocked; its face would pair with 0 and 2.
    const auto board = BoardWith({{0, 4, 4, 3},
                                  {0, 4, 6, 3},
                                  {0, 4, 8, 3},
                                  {0, 10, 0, 27},
                                  {0, 10, 4, 30},
                                  {0, 10, 8, 3},
                                  {0, 14, 0, 35},
                                  {0, 14, 4, 29}});
    // A value other than 0, so that the last check shows FindPairs resetting it.
    board->HintIndex = 5;
    board->FindPairs(false);
    // Face 3 on tiles 0, 2 and 5 gives three pairs, and faces 27, 30 and 29 on tiles 3, 4 and 7
    // give three more. Tile 6 with face 35 has no partner. The lower number stands first in each
    // pair.
    const std::vector<std::pair<int, int>> expected = {{0, 2}, {0, 5}, {2, 5}, {3, 4}, {3, 7}, {4, 7}};
    EXPECT_EQ(expected, ListedPairs(*board));
    EXPECT_EQ(0, board->HintIndex);
}

TEST(PairList, LimitedListStopsAtFiftyOnePairs) {
    // 110 separate tiles, all free and all of one face: far more than 51 pairs.
    std::vector<Placed> placed;
    // Ten rows of eleven tiles; a column step of 3 leaves one empty column between neighbours, so
    // their sides stay open.
    for (int row = 0; row <= 18; row += 2)
        for (int column = 0; column <= 30; column += 3) placed.push_back({0, row, column, 5});
    const auto board = BoardWith(placed);
    ASSERT_EQ(110u, FreeTiles(*board).size());

    board->FindPairs(true);
    ASSERT_EQ(51, board->pairCount);
    // The pairs (0, 1) to (0, 51) already make 51, so the limited list ends before tile 1 gets its
    // turn as first tile.
    EXPECT_EQ((std::pair<int, int>{0, 51}), ListedPairs(*board).back());

    board->FindPairs(false);
    // Without the limit each of the 110 tiles pairs with the other 109, counted once: 5995 pairs.
    EXPECT_EQ(110 * 109 / 2, board->pairCount);
}

TEST(PairList, EmptyListStartsWithEmptyEntry) {
    const auto board = BoardWith({{0, 4, 4, 1}, {0, 8, 4, 2}});
    board->FindPairs(false);
    EXPECT_EQ(0, board->pairCount);
    // The first entry is marked as well as the count, so code that looks at pairs[0] finds no
    // stale pair.
    EXPECT_EQ(EmptyCell, board->pairs[0].a);
    EXPECT_EQ(EmptyCell, board->pairs[0].b);
}

TEST(RemovePair, EmptiesTilesRecordsUndoAndRecomputes) {
    // Removing 0 and 2 frees tile 1, which then pairs with 3.
    auto board = BoardWith({{0, 4, 4, 9}, {0, 4, 6, 2}, {0, 4, 8, 9}, {0, 10, 4, 2}});
    RecordingSound sound;
    board->sound = &sound;
    board->SoundEffects = true;
    board->soundsFolder = "Sounds/";
    board->removeSound = "remove.wav";
    // Selection and hint index start with values that RemovePair has to clear, otherwise the
    // checks on them below would prove nothing.
    board->SelectedTile = 0;
    board->SecondTile = 2;
    board->HintIndex = 1;

    board->RemovePair(0, 2);

    // Two opposite corners of each removed tile; the cell of tile 1 checked next must keep its
    // number.
    for (int cell : {CellIndex(0, 4, 4), CellIndex(0, 5, 5), CellIndex(0, 4, 8), CellIndex(0, 5, 9)})
        EXPECT_EQ(EmptyCell, board->grid[cell]);
    EXPECT_EQ(1, board->grid[CellIndex(0, 5, 7)]);
    EXPECT_EQ(EmptyCell, board->tiles[0].face);
    EXPECT_EQ(EmptyCell, board->tiles[2].face);
    EXPECT_EQ(2, board->TilesLeft);
    ASSERT_EQ(1, board->undoCount);
    // The undo entry has to carry the faces, because the tile records have just lost theirs to
    // EmptyCell.
    EXPECT_EQ(9, board->undo[0].faceA);
    EXPECT_EQ(9, board->undo[0].faceB);
    EXPECT_EQ(0, board->undo[0].tileA);
    EXPECT_EQ(2, board->undo[0].tileB);
    // The folder already ends in a slash and gets no second one; the RejectPair test passes "S"
    // without a slash and still expects "S/select.wav".
    EXPECT_EQ(std::vector<std::string>{"Sounds/remove.wav"}, sound.played);
    EXPECT_EQ(EmptyCell, board->SelectedTile);
    EXPECT_EQ(EmptyCell, board->SecondTile);
    EXPECT_EQ((std::vector<int>{1, 3}), FreeTiles(*board));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 3}}), ListedPairs(*board));
    EXPECT_EQ(0, board->HintIndex);

    // Removing the last two tiles must leave the marked empty list, not the pair just played.
    board->RemovePair(1, 3);
    EXPECT_EQ(0, board->TilesLeft);
    EXPECT_EQ(0, board->pairCount);
    EXPECT_EQ(EmptyCell, board->pairs[0].a);
    EXPECT_EQ(EmptyCell, board->pairs[0].b);
}

TEST(RemovePair, RecomputesShadowsOfTheLevelAbove) {
    // Tile 2 on level 1 casts a shadow to its right onto tile 1 only while
    // tile 3 does not stand beside it on level 1.
    auto board = BoardWith({{0, 0, 0, 4}, {0, 0, 2, 4}, {1, 0, 0, 6}, {1, 0, 2, 8}, {0, 8, 8, 8}});
    board->ComputeShadows();
    EXPECT_EQ(0, board->shadows[2].flag[7]);
    ASSERT_TRUE(board->CanMatch(3, 4));
    board->RemovePair(3, 4);
    // The test does not call ComputeShadows again, so the changed flag shows that RemovePair does
    // so itself.
    EXPECT_EQ(1, board->shadows[2].flag[7]);
}

TEST(RejectPair, SelectionAndSound) {
    struct Case {
        const char* what;
        int selected, clicked;
        int expectedSelection;
        const char* sound;
    };
    // Tile 0 and 2 are free, tile 1 between them is not.
    const Case cases[] = {
        {"another free tile becomes the selection", 0, 2, 2, "S/select.wav"},
        {"the selected tile again deselects", 0, 0, EmptyCell, "S/select.wav"},
        {"a tile that is not free clears the selection", 0, 1, EmptyCell, "S/beside.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto board = BoardWith({{0, 4, 4, 1}, {0, 4, 6, 2}, {0, 4, 8, 3}});
        RecordingSound sound;
        board->sound = &sound;
        board->SoundEffects = true;
    board->SoundEffects = true;
        board->soundsFolder = "S";
        board->selectSound = "select.wav";
        board->besideSound = "beside.wav";
        // Both fields are set as after a second click. RejectPair must empty SecondTile in each
        // case, while SelectedTile depends on the clicked tile: a different free one takes over,
        // the same one or a blocked one leaves no selection.
        board->SelectedTile = static_cast<std::uint16_t>(c.selected);
        board->SecondTile = static_cast<std::uint16_t>(c.clicked);
        board->RejectPair(c.selected, c.clicked);
        EXPECT_EQ(c.expectedSelection, board->SelectedTile);
        EXPECT_EQ(EmptyCell, board->SecondTile);
        EXPECT_EQ(std::vector<std::string>{c.sound}, sound.played);
    }
}

TEST(PlayEffect, SilentWhenOffOrAbsentAndEmptyNameGivesEmptyPath) {
    auto board = std::make_unique<Board>();
    RecordingSound sound;
    board->soundsFolder = "/data/Sounds/";
    board->selectSound = "click.wav";
    board->PlayEffect(kSelectEffect);  // no player yet: nothing to call

    board->sound = &sound;
    board->SoundEffects = true;
    board->PlayEffect(kBesideEffect);  // beside sound not set
    board->PlayEffect(kSelectEffect);
    board->SoundEffects = false;
    board->PlayEffect(kSelectEffect);
    // Of the four calls two reach the player; the one made before sound was set and the one after
    // SoundEffects went off leave no entry.
    EXPECT_EQ((std::vector<std::string>{"", "/data/Sounds/click.wav"}), sound.played);
}

TEST(NumberTiles, OneRowIsNumberedFromRightToLeft) {
    auto grid = std::make_unique<LayoutGrid>();
    // NumberTiles takes its tiles from the mask, so leftover bytes here would count as tiles.
    std::memset(grid->mask, 0, sizeof grid->mask);
    for (int column = 0; column <= 30; column += 2) grid->mask[CellIndex(2, 7, column)] = 1;
    grid->NumberTiles();
    for (int n = 0; n < 16; ++n) {
        SCOPED_TRACE(n);
        // Tile 0 stands at column 30 and tile 15 at column 0.
        const int column = 30 - 2 * n;
        EXPECT_EQ(column, grid->tiles[n].column);
        EXPECT_EQ(7, grid->tiles[n].row);
        EXPECT_EQ(2, grid->tiles[n].level);
        // The cell diagonally opposite the anchor, which shows that the number is written beyond
        // the anchor cell.
        EXPECT_EQ(n, grid->grid[CellIndex(2, 8, column + 1)]);
    }
}

TEST(NumberTiles, SwapMovesTheRecordButNotItsUnusedBytes) {
    // Columns are numbered right to left first, which puts the lower tile at
    // (2, 1) before the upper one at (0, 0); the first swap pass reorders them.
    auto grid = std::make_unique<LayoutGrid>();
    std::memset(grid->mask, 0, sizeof grid->mask);
    std::memset(grid->tiles, 0, sizeof grid->tiles);
    grid->mask[CellIndex(0, 0, 0)] = 1;
    grid->mask[CellIndex(0, 2, 1)] = 1;
    for (int t = 0; t < 2; ++t) {
        // Each record gets marks of its own before numbering. After the swap, slot 0 must show
        // view 101 and face 11 from record 1 but still its own unused byte 1.
        grid->tiles[t].view[0] = 100 + t;
        grid->tiles[t].face = static_cast<std::uint8_t>(10 + t);
        grid->tiles[t].unused[0] = static_cast<std::uint8_t>(t + 1);
    }
    grid->NumberTiles();
    EXPECT_EQ(0, grid->tiles[0].row);
    EXPECT_EQ(0, grid->tiles[0].column);
    EXPECT_EQ(2, grid->tiles[1].row);
    EXPECT_EQ(1, grid->tiles[1].column);
    EXPECT_EQ(101, grid->tiles[0].view[0]);
    EXPECT_EQ(11, grid->tiles[0].face);
    EXPECT_EQ(1, grid->tiles[0].unused[0]);
    EXPECT_EQ(0, grid->grid[CellIndex(0, 1, 1)]);  // shared column: the upper tile's half
    EXPECT_EQ(1, grid->grid[CellIndex(0, 2, 1)]);
}

// The drawing order on a real five-level layout: every neighbour relation
// the views rely on holds, and every tile's half-cells hold its number.
TEST(NumberTiles, DrawingOrderOfTheDefaultLayout) {
    auto board = std::make_unique<Board>();
    board->layoutFolder = ZORVEK_LAYOUTS_DIR;
    board->layoutFile = "Default.zvl";
    ASSERT_TRUE(board->LoadLayout());

    // Gives the number of the tile anchored at a cell, or -1 when there is none. The range test
    // must come before CellIndex, since callers pass neighbours such as column -2 or row 20; 18
    // and 32 are the last anchors at which a tile fits.
    auto number = [&](int l, int r, int c) -> int {
        if (r < 0 || c < 0 || r > 18 || c > 32 || board->mask[CellIndex(l, r, c)] != 1) return -1;
        return board->grid[CellIndex(l, r, c)];
    };
    std::set<int> seen;
    int previousLevelMax = -1;
    for (int l = 0; l < kLevels; ++l) {
        int levelMin = kTileCount, levelMax = -1;
        for (int r = 0; r <= 18; ++r) {
            for (int c = 0; c <= 32; ++c) {
                const int n = number(l, r, c);
                if (n < 0) continue;
                SCOPED_TRACE(testing::Message() << "tile at " << l << "," << r << "," << c);
                // Stops before n is used as an index into tiles, since an unfilled cell would hold
                // a number beyond the array.
                ASSERT_LT(n, kTileCount);
                seen.insert(n);
                levelMin = std::min(levelMin, n);
                levelMax = std::max(levelMax, n);
                EXPECT_EQ(l, board->tiles[n].level);
                EXPECT_EQ(r, board->tiles[n].row);
                EXPECT_EQ(c, board->tiles[n].column);
                for (int cell : {CellIndex(l, r, c + 1), CellIndex(l, r + 1, c), CellIndex(l, r + 1, c + 1)})
                    EXPECT_EQ(n, board->grid[cell]);
                // Tiles below, straight or shifted by half a tile, and the left neighbour half a
                // row lower must have higher numbers.
                for (auto [dr, dc] : {std::pair{2, 0}, {2, 1}, {2, -1}, {1, -2}}) {
                    const int later = number(l, r + dr, c + dc);
                    if (later >= 0) {
                        EXPECT_LT(n, later) << "below at " << dr << "," << dc;
                    }
                }
                // The right neighbour, level with the tile or half a row lower, must have a lower
                // number, in keeping with numbering from right to left.
                for (auto [dr, dc] : {std::pair{0, 2}, {1, 2}}) {
                    const int earlier = number(l, r + dr, c + dc);
                    if (earlier >= 0) {
                        EXPECT_GT(n, earlier) << "right at " << dr << "," << dc;
                    }
                }
            }
        }
        // An empty level keeps levelMax at -1 and has no range to compare; previousLevelMax then
        // stays that of the last filled level.
        if (levelMax < 0) continue;
        EXPECT_GT(levelMin, previousLevelMax) << "level " << l;
        previousLevelMax = levelMax;
    }
    // The numbers are below 144, so 144 different ones mean that each number from 0 to 143 is
    // used.
    EXPECT_EQ(144u, seen.size());
}

// Shadows on a 3 x 3 block of level-0 tiles (rows 0-5, columns 0-5) with a
// few tiles on level 1; expected flags worked out by hand.
TEST(ComputeShadows, HandMadeFixtures) {
    using Flags = std::array<int, kShadowFlagCount>;
    struct Case {
        const char* what;
        std::vector<Placed> upper;
        std::vector<Flags> flags;  // per upper tile
    };
    // Read across the cases, flags 1 to 3 belong to the shadow below and go out when a tile stands
    // there, 5 to 7 belong to the right side, and 4 is the corner, which needs both open. In the
    // third case the last tile ends in column 5, the block's right edge, so its flags 4 to 7 stay
    // 0.
    const Case cases[] = {
        {"a lone corner tile shadows right, below and the corner",
         {{1, 0, 0, 0}},
         {{0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}}},
        {"a right neighbour takes the corner and gains flag 0",
         {{1, 0, 0, 0}, {1, 0, 2, 0}},
         {{0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}}},
        {"a neighbour half a row lower turns flag 7 into flag 10",
         {{1, 0, 0, 0}, {1, 0, 2, 0}, {1, 1, 4, 0}},
         {{0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
          {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1},
          {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}}},
        {"a tile below gains flag 8 and takes the corner",
         {{1, 0, 0, 0}, {1, 2, 0, 0}},
         {{0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}}},
        {"a diagonal neighbour turns flag 5 into flag 9",
         {{1, 0, 0, 0}, {1, 2, 2, 0}},
         {{0, 1, 1, 1, 0, 0, 1, 1, 0, 1, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The upper tiles go first, so tile t is matched by flags[t]; the nine tiles of the block
        // follow them.
        std::vector<Placed> placed = c.upper;
        for (int r = 0; r <= 4; r += 2)
            for (int col = 0; col <= 4; col += 2) placed.push_back({0, r, col, 0});
        auto board = BoardWith(placed);
        // Stale flags are planted so that ComputeShadows must clear flags as well as set them.
        std::memset(board->shadows, 1, sizeof board->shadows);
        board->ComputeShadows();
        for (std::size_t t = 0; t < placed.size(); ++t) {
            SCOPED_TRACE(t);
            Flags got{};
            for (int f = 0; f < kShadowFlagCount; ++f) got[f] = board->shadows[t].flag[f];
            // The tiles of the block lie on level 0 with nothing beneath them, so they must have
            // no flag set.
            EXPECT_EQ(t < c.upper.size() ? c.flags[t] : Flags{}, got);
        }
    }
}
