#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "deal_test_support.h"

using namespace dealtest;

namespace {

std::array<int, 42> FaceCounts(const Board& board) {
    std::array<int, 42> counts{};
    for (const TileRecord& tile : board.tiles)
        if (tile.face != EmptyCell) ++counts.at(tile.face);
    return counts;
}

bool IsSingleFlowerOrSeason(int face) { return (face >= 27 && face <= 30) || (face >= 35 && face <= 38); }

// Removing the pairs in deal order, from where the game stands, empties the
// board; each pair must be free and matching when its turn comes.
::testing::AssertionResult ClearsInDealOrder(Board& board, int count) {
    board.ComputeFreeTiles();
    for (int k = 0; k < count; k += 2) {
        const int a = board.dealOrder[k];
        const int b = board.dealOrder[k + 1];
        if (!board.CanMatch(a, b))
            return ::testing::AssertionFailure()
                   << "pair " << k / 2 << " (" << a << ", " << b << ") faces " << int(board.tiles[a].face) << "/"
                   << int(board.tiles[b].face) << " free " << int(board.tiles[a].free) << "/"
                   << int(board.tiles[b].free);
        board.RemovePair(a, b);
    }
    if (board.TilesLeft != 0) return ::testing::AssertionFailure() << board.TilesLeft << " tiles left";
    return ::testing::AssertionSuccess();
}

// What a refused shuffle must leave as it found it, hints included.
struct Snapshot {
    TileRecord tiles[kTileCount];
    std::uint8_t grid[kGridCells];
    std::uint8_t dealOrder[kTileCount];
    TilePair pairs[kMaxPairs];
    int tilesLeft, shufflesUsed, pairCount, hintIndex;

    explicit Snapshot(const Board& board)
        : tilesLeft(board.TilesLeft), shufflesUsed(board.ShufflesUsed), pairCount(board.pairCount),
          hintIndex(board.HintIndex) {
        std::memcpy(tiles, board.tiles, sizeof tiles);
        std::memcpy(grid, board.grid, sizeof grid);
        std::memcpy(dealOrder, board.dealOrder, sizeof dealOrder);
        std::memcpy(pairs, board.pairs, sizeof pairs);
    }
};

// Names the first part that differs.
::testing::AssertionResult SameState(const Snapshot& a, const Snapshot& b) {
    auto differs = [](const char* what) { return ::testing::AssertionFailure() << what << " differ"; };
    if (std::memcmp(a.tiles, b.tiles, sizeof a.tiles) != 0) return differs("tiles");
    if (std::memcmp(a.grid, b.grid, sizeof a.grid) != 0) return differs("grid cells");
    if (std::memcmp(a.dealOrder, b.dealOrder, sizeof a.dealOrder) != 0) return differs("deal orders");
    if (a.pairCount != b.pairCount)
        return ::testing::AssertionFailure() << "pair count " << a.pairCount << " != " << b.pairCount;
    if (std::memcmp(a.pairs, b.pairs, sizeof(TilePair) * static_cast<std::size_t>(a.pairCount)) != 0)
        return differs("pair lists");
    if (a.hintIndex != b.hintIndex)
        return ::testing::AssertionFailure() << "hint index " << a.hintIndex << " != " << b.hintIndex;
    if (a.tilesLeft != b.tilesLeft || a.shufflesUsed != b.shufflesUsed) return differs("counters");
    return ::testing::AssertionSuccess();
}

class TowerBoard : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLayout(folder.File("Towers.zvl"), TowerLayout());
        board = MakeBoard(folder.Folder(), "Towers.zvl", folder.Folder());
        ASSERT_TRUE(board->LoadLayout());
        board->SetRandomSeed(7);
        board->NewGame();
    }
    // A new deal after tiles were taken off by hand: the game's own New
    // command undoes every move first, these tests reload the layout.
    void Redeal() {
        ASSERT_TRUE(board->LoadLayout());
        board->NewGame();
    }
    TempFolder folder;
    std::unique_ptr<Board> board;
};

}  // namespace

TEST(ShippedLayouts, HaveFullSetsOfTilesWithoutOverlap) {
    const auto names = ShippedLayouts();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto board = MakeBoard(LayoutsFolder(), name, "/nonexistent/");
        ASSERT_TRUE(board->LoadLayout());
        // Every tile owns exactly its four half-cells: no two tiles on one
        // level share a half-cell and no tile number is missing.
        int cells[kTileCount] = {};
        for (int cell = 0; cell < kGridCells; ++cell)
            if (board->grid[cell] != EmptyCell) ++cells[board->grid[cell]];
        for (int t = 0; t < kTileCount; ++t) {
            const TileRecord& r = board->tiles[t];
            EXPECT_EQ(cells[t], 4) << "tile " << t;
            EXPECT_EQ(board->grid[CellIndex(r.level, r.row, r.column)], t);
        }
    }
}

// The heart of easy mode: on every shipped layout, for many seeds, the deal
// is one full set of faces and can be cleared in the order it was built on.
TEST(EasyDeal, EveryShippedLayoutClearsInDealOrder) {
    for (const std::string& name : ShippedLayouts()) {
        auto board = MakeBoard(LayoutsFolder(), name, "/nonexistent/");
        ASSERT_TRUE(board->LoadLayout()) << name;
        board->SetRandomSeed(1);
        for (int seed = 0; seed < 30; ++seed) {
            SCOPED_TRACE(name + " deal " + std::to_string(seed));
            board->NewGame();
            ASSERT_EQ(board->TilesLeft, 144);
            const auto counts = FaceCounts(*board);
            for (int face = 0; face < 42; ++face)
                ASSERT_EQ(counts[face], IsSingleFlowerOrSeason(face) ? 1 : 4) << "face " << face;
            ASSERT_TRUE(ClearsInDealOrder(*board, 144));
            board->Restart();
        }
    }
}

TEST(Deal, NewGameResetsTheGameAndDealsDifferentGames) {
    TempFolder folder;
    WriteLayout(folder.File("Towers.zvl"), TowerLayout());
    auto board = MakeBoard(folder.Folder(), "Towers.zvl", folder.Folder());
    ASSERT_TRUE(board->LoadLayout());
    board->SetRandomSeed(3);
    board->NewGame();
    std::uint8_t first[kTileCount];
    for (int t = 0; t < kTileCount; ++t) first[t] = board->tiles[t].face;
    RemoveFirstPair(*board);
    board->HintsUsed = 4;
    board->ElapsedSeconds = 99;

    board->Restart();  // the New command takes every move back first
    board->NewGame();
    EXPECT_EQ(board->TilesLeft, 144);
    EXPECT_EQ(board->undoCount, 0);
    EXPECT_EQ(board->ShufflesUsed, 0);
    EXPECT_EQ(board->HintsUsed, 0);
    EXPECT_EQ(board->ElapsedSeconds, 0u);
    EXPECT_EQ(board->pairCount, 0);
    int same = 0;
    for (int t = 0; t < kTileCount; ++t) same += board->tiles[t].face == first[t];
    EXPECT_LT(same, 100) << "two deals in a row should not be alike";
}

TEST(Deal, RandomDealWithEasyModeOffIsAFullSet) {
    TempFolder folder;
    WriteLayout(folder.File("Towers.zvl"), TowerLayout());
    auto board = MakeBoard(folder.Folder(), "Towers.zvl", folder.Folder());
    ASSERT_TRUE(board->LoadLayout());
    board->EasyMode = false;
    board->SetRandomSeed(11);
    board->NewGame();
    const auto counts = FaceCounts(*board);
    for (int face = 0; face < 42; ++face) EXPECT_EQ(counts[face], IsSingleFlowerOrSeason(face) ? 1 : 4);
    EXPECT_EQ(board->TilesLeft, 144);
}

// With no usable layout, no order can clear the board; the deal must still
// come back (as a random deal) instead of searching forever.
TEST(Deal, EasyDealOnABoardWithoutFreeTilesReturns) {
    auto board = MakeBoard("/nonexistent/", "Missing.zvl", "/nonexistent/");
    EXPECT_FALSE(board->LoadLayout());
    board->EasyMode = true;
    board->SetRandomSeed(5);
    board->NewGame();
    EXPECT_EQ(board->TilesLeft, 144);
    const auto counts = FaceCounts(*board);
    for (int face = 0; face < 42; ++face) EXPECT_EQ(counts[face], IsSingleFlowerOrSeason(face) ? 1 : 4);
}

TEST(Deal, RefusesFaceListsThatCannotBeDealt) {
    TempFolder folder;
    WriteLayout(folder.File("Towers.zvl"), TowerLayout());
    auto board = MakeBoard(folder.Folder(), "Towers.zvl", folder.Folder());
    ASSERT_TRUE(board->LoadLayout());
    board->NewGame();
    KeepOnly(*board, {TileAt(*board, 0, 14, 0), TileAt(*board, 0, 14, 30)});
    const Snapshot before(*board);

    std::uint8_t faces[kTileCount];
    std::memset(faces, EmptyCell, sizeof faces);
    faces[TileAt(*board, 0, 14, 0)] = 5;
    faces[TileAt(*board, 0, 14, 30)] = 6;  // two faces that do not match
    EXPECT_FALSE(board->Deal(2, faces));
    faces[TileAt(*board, 0, 14, 30)] = 5;
    EXPECT_FALSE(board->Deal(4, faces)) << "count larger than the faces given";
    faces[TileAt(*board, 0, 14, 30)] = 42;
    EXPECT_FALSE(board->Deal(2, faces)) << "not a face";
    EXPECT_TRUE(SameState(Snapshot(*board), before));
}

TEST_F(TowerBoard, ShuffleOfTwoFreeTilesGivesThemMatchingFaces) {
    for (const bool easy : {true, false}) {
        SCOPED_TRACE(easy ? "easy" : "random");
        Redeal();
        board->EasyMode = easy;
        const int a = TileAt(*board, 0, 14, 0);
        const int b = TileAt(*board, 0, 14, 30);
        KeepOnly(*board, {a, b});
        ASSERT_TRUE(board->Shuffle(board->TilesLeft));
        EXPECT_TRUE(board->CanMatch(a, b));
        EXPECT_EQ(board->TilesLeft, 2);
        EXPECT_EQ(board->ShufflesUsed, 1);
    }
}

TEST_F(TowerBoard, ShufflesThatMustFailLeaveTheBoardUnchanged) {
    struct Case {
        const char* what;
        std::vector<Anchor> keep;
    } cases[] = {
        // Only the upper tile of the stack is free.
        {"two stacked tiles", {{0, 22, 0}, {0, 22, 1}}},
        // Two tiles are free, but once the top of the tower is paired with
        // the lone tile the last two lie on each other.
        {"tower of three and one tile", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {14, 30, 0}}},
    };
    for (const Case& c : cases) {
        for (const bool easy : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (easy ? " easy" : " random"));
            Redeal();
            board->EasyMode = easy;
            std::vector<int> keep;
            for (const Anchor& a : c.keep) keep.push_back(TileAt(*board, a.level, a.row, a.column));
            KeepOnly(*board, keep);
            if (!easy && keep.size() > 2) continue;  // a random shuffle does not look ahead
            // The game's own pair list and a hint being shown, as after H.
            board->FindPairs(false);
            board->StepHint();
            const Snapshot before(*board);
            EXPECT_FALSE(board->Shuffle(board->TilesLeft));
            EXPECT_TRUE(SameState(Snapshot(*board), before));
            if (easy) {
                EXPECT_FALSE(board->ShuffleSearchGaveUp()) << "a small position is searched to the end";
            }
        }
    }
}

// A hostile position: all 128 tiles of the bottom level, in rows that only
// open from their ends, and the cells of a tile taken off the level above
// still claim it lies there, so the tile under it never comes free and no
// order clears the board. Searching every order would take longer than the
// player would wait: the search gives up, and the shuffle is refused with
// the board as it was.
TEST_F(TowerBoard, EasyShuffleGivesUpOnAHostilePositionAndLeavesItAlone) {
    std::vector<int> bottom;
    for (int t = 0; t < kTileCount; ++t)
        if (board->tiles[t].level == 0) bottom.push_back(t);
    ASSERT_EQ(bottom.size(), 128u);
    KeepOnly(*board, bottom);
    for (std::size_t i = 0; i < bottom.size(); ++i) board->tiles[bottom[i]].face = static_cast<std::uint8_t>(i / 2 % 27);
    const int ghost = TileAt(*board, 1, 0, 22);
    board->SetTileCells(1, 0, 22, static_cast<std::uint8_t>(ghost));
    board->ComputeFreeTiles();
    board->FindPairs(false);
    const Snapshot before(*board);

    EXPECT_FALSE(board->Shuffle(board->TilesLeft));
    EXPECT_TRUE(board->ShuffleSearchGaveUp());
    EXPECT_TRUE(SameState(Snapshot(*board), before));
}

TEST_F(TowerBoard, EasyShuffleMidGameKeepsHistoryAndClears) {
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(RemoveFirstPair(*board));
    const auto countsBefore = FaceCounts(*board);
    const std::uint16_t undoBefore = board->undoCount;
    std::vector<UndoEntry> history(board->undo, board->undo + board->undoCount);

    ASSERT_TRUE(board->Shuffle(board->TilesLeft));
    EXPECT_EQ(board->TilesLeft, 104);
    EXPECT_EQ(board->ShufflesUsed, 1);
    EXPECT_EQ(FaceCounts(*board), countsBefore) << "a shuffle moves faces, it makes none";
    EXPECT_EQ(board->undoCount, undoBefore);

    // Undoing after the shuffle brings the removed tiles back with the faces
    // they had when they were removed.
    ASSERT_TRUE(board->Undo());
    const UndoEntry& last = history.back();
    EXPECT_EQ(board->tiles[last.tileA].face, last.faceA);
    EXPECT_EQ(board->tiles[last.tileB].face, last.faceB);
    ASSERT_TRUE(board->Shuffle(board->TilesLeft));
    EXPECT_TRUE(ClearsInDealOrder(*board, board->TilesLeft));
}

TEST_F(TowerBoard, UndoRestoresTilesAndFailsWhenNothingIsLeftToUndo) {
    Snapshot dealt(*board);
    const TilePair pair = (board->FindPairs(false), board->pairs[0]);
    board->SelectedTile = pair.a;
    board->RemovePair(pair.a, pair.b);
    ASSERT_EQ(board->TilesLeft, 142);

    board->SelectedTile = pair.a;
    EXPECT_TRUE(board->Undo());
    EXPECT_EQ(board->TilesLeft, 144);
    EXPECT_EQ(board->SelectedTile, EmptyCell);
    board->ComputeFreeTiles();
    EXPECT_EQ(0, std::memcmp(board->grid, dealt.grid, sizeof dealt.grid));
    for (int t = 0; t < kTileCount; ++t) EXPECT_EQ(board->tiles[t].face, dealt.tiles[t].face) << t;

    board->SelectedTile = pair.b;
    EXPECT_FALSE(board->Undo());
    EXPECT_EQ(board->SelectedTile, EmptyCell) << "a failed undo still clears the selection";
    EXPECT_EQ(board->TilesLeft, 144);
}

TEST_F(TowerBoard, RestartReturnsToTheDealWithCountersCleared) {
    std::uint8_t dealt[kTileCount];
    for (int t = 0; t < kTileCount; ++t) dealt[t] = board->tiles[t].face;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(RemoveFirstPair(*board));
    board->ElapsedSeconds = 300;
    board->HintsUsed = 2;
    board->ShufflesUsed = 1;
    board->Restart();
    EXPECT_EQ(board->TilesLeft, 144);
    EXPECT_EQ(board->undoCount, 0);
    EXPECT_EQ(board->ElapsedSeconds, 0u);
    EXPECT_EQ(board->HintsUsed, 0);
    EXPECT_EQ(board->ShufflesUsed, 0);
    for (int t = 0; t < kTileCount; ++t) EXPECT_EQ(board->tiles[t].face, dealt[t]);
    EXPECT_TRUE(ClearsInDealOrder(*board, 144)) << "the free flags are those of the dealt board";
}

TEST_F(TowerBoard, HintWalksThePairsAndWrapsAround) {
    auto hinted = [&] {
        std::vector<int> tiles;
        for (int t = 0; t < kTileCount; ++t)
            if (board->IsHinted(t)) tiles.push_back(t);
        return tiles;
    };
    EXPECT_TRUE(hinted().empty()) << "no hint before the first press";

    board->StepHint();  // the first press after a deal builds the list: 1 of n
    const int n = board->pairCount;
    ASSERT_GE(n, 3);
    EXPECT_EQ(board->HintIndex, 0);
    EXPECT_EQ(hinted(), (std::vector<int>{board->pairs[0].a, board->pairs[0].b}));
    for (int press = 1; press < n; ++press) board->StepHint();
    EXPECT_EQ(board->HintIndex, n - 1);
    board->StepHint();
    EXPECT_EQ(board->HintIndex, 0) << "wraps around to the first pair";
    EXPECT_EQ(hinted(), (std::vector<int>{board->pairs[0].a, board->pairs[0].b}));
    EXPECT_EQ(board->HintsUsed, n + 1);

    // After a removal the list is already built, so the first press shows
    // its second pair: 2 of n.
    RemoveFirstPair(*board);
    board->HintShown = false;
    board->StepHint();
    EXPECT_EQ(board->HintIndex, 1);
    EXPECT_EQ(hinted(), (std::vector<int>{board->pairs[1].a, board->pairs[1].b}));
}

TEST_F(TowerBoard, HintWithNoPairOrOnePair) {
    // A stack of two: no removable pair, nothing highlighted.
    KeepOnly(*board, {TileAt(*board, 0, 0, 22), TileAt(*board, 1, 0, 22)});
    board->FindPairs(false);
    board->StepHint();
    for (int t = 0; t < kTileCount; ++t) EXPECT_FALSE(board->IsHinted(t));

    // One pair after a removal: the press shows that pair.
    Redeal();
    const int a = TileAt(*board, 0, 14, 0), b = TileAt(*board, 0, 14, 30);
    const int c = TileAt(*board, 0, 8, 0), d = TileAt(*board, 0, 8, 30);
    KeepOnly(*board, {a, b, c, d});
    board->tiles[a].face = board->tiles[b].face = 3;
    board->tiles[c].face = board->tiles[d].face = 4;
    board->RemovePair(c, d);
    ASSERT_EQ(board->pairCount, 1);
    board->StepHint();
    EXPECT_TRUE(board->IsHinted(a));
    EXPECT_TRUE(board->IsHinted(b));
}

TEST_F(TowerBoard, IsHintedShowsNothingAfterUndoDroppedTheList) {
    board->StepHint();
    ASSERT_TRUE(RemoveFirstPair(*board));
    board->StepHint();
    ASSERT_TRUE(board->Undo());
    for (int t = 0; t < kTileCount; ++t) EXPECT_FALSE(board->IsHinted(t));
}

TEST_F(TowerBoard, FixedSeedRepeatsTheDeal) {
    auto deal = [&] {
        board->SetRandomSeed(42);
        board->NewGame();
        std::vector<int> faces;
        for (const TileRecord& tile : board->tiles) faces.push_back(tile.face);
        return faces;
    };
    EXPECT_EQ(deal(), deal());
}
