/*
 * Plays six removals from a fixed deal, keeps a snapshot of the position around each one, and
 * checks that undo and redo move along that line of snapshots. The fixture deals and fills the
 * snapshots; the tests step back with UndoMoves, then compare the board with a snapshot or watch
 * redoCount. A fresh removal, a shuffle, a new deal, a restart and a load must each bring
 * redoCount to 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "deal_test_support.h"

using namespace dealtest;

namespace {

// Flattens grid, faces and counters into bytes, so two positions compare with ==. TilesLeft fits a
// byte, being at most 144. redoCount is left out, as it may differ between a position reached by
// playing and the same one reached by redo.
std::vector<std::uint8_t> Position(const Board& board) {
    std::vector<std::uint8_t> bytes(board.grid, board.grid + kGridCells);
    for (const TileRecord& tile : board.tiles) bytes.push_back(tile.face);
    bytes.push_back(static_cast<std::uint8_t>(board.TilesLeft));
    bytes.push_back(static_cast<std::uint8_t>(board.undoCount));
    return bytes;
}

class RedoTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLayout(folder.File("Towers.zvl"), TowerLayout());
        board = MakeBoard(folder.Folder(), "Towers.zvl", folder.Folder());
        board->saveFolder = folder.Folder();
        board->saveFile = "game.zvv";
        ASSERT_TRUE(board->LoadLayout());
        board->NewGame(17);
        for (int i = 0; i < 6; ++i) {
            positions.push_back(Position(*board));
            ASSERT_TRUE(RemoveFirstPair(*board));
        }
        positions.push_back(Position(*board));
    }
    // A failed ASSERT_TRUE in here ends only this helper, not the test that called it.
    void UndoMoves(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(board->Undo());
            board->ComputeFreeTiles();
            board->ComputeShadows();
        }
    }
    TempFolder folder;
    std::unique_ptr<Board> board;
    std::vector<std::vector<std::uint8_t>> positions;  // after 0..6 removals
};

}  // namespace

TEST_F(RedoTest, RedoWalksForwardAndTheNextRemovalEndsIt) {
    UndoMoves(5);
    EXPECT_EQ(board->redoCount, 5);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(board->Redo());
        // Six removals less five undos leave positions[1], so the first redo must reach
        // positions[2] and the third positions[4].
        EXPECT_EQ(Position(*board), positions[2 + i]) << "after redo " << i + 1;
    }
    EXPECT_EQ(board->redoCount, 2);
    ASSERT_TRUE(RemoveFirstPair(*board));
    EXPECT_EQ(board->redoCount, 0);
    EXPECT_FALSE(board->Redo());
}

TEST_F(RedoTest, ShuffleNewGameRestartAndLoadEmptyIt) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    ASSERT_TRUE(board->SaveGame());
    const Case cases[] = {
        {"shuffle", [&] { ASSERT_TRUE(board->Shuffle(board->TilesLeft)); }},
        {"new game", [&] {
             // Undoing the other four moves first leaves six redo entries for the new deal to
             // clear.
             while (board->Undo()) {
             }
             board->NewGame(18);
         }},
        {"restart", [&] { board->Restart(); }},
        {"load", [&] {
             ASSERT_TRUE(board->LoadGame());
             board->LoadLayout();
             board->LoadedFromSave = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->Restart();
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(RemoveFirstPair(*board));
        UndoMoves(2);
        ASSERT_EQ(board->redoCount, 2);
        c.change();
        EXPECT_EQ(board->redoCount, 0);
        EXPECT_FALSE(board->Redo());
    }
}

TEST_F(RedoTest, UndoAllThenRedoAllReturnsToTheSamePosition) {
    UndoMoves(6);
    EXPECT_EQ(Position(*board), positions[0]);
    while (board->Redo()) {
    }
    EXPECT_EQ(Position(*board), positions[6]);
    EXPECT_EQ(board->redoCount, 0);
}
