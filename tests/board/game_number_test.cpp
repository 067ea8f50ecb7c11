#include <gtest/gtest.h>

#include <vector>

#include "deal_test_support.h"

using namespace dealtest;

namespace {

// FNV-1a over the 144 faces in tile order.
std::uint32_t FaceHash(const Board& board) {
    std::uint32_t h = 2166136261u;
    for (const TileRecord& tile : board.tiles) h = (h ^ tile.face) * 16777619u;
    return h;
}

std::unique_ptr<Board> LoadShipped(const std::string& layout, bool easy) {
    auto board = MakeBoard(LayoutsFolder(), layout, "/nonexistent/");
    if (!board->LoadLayout()) return nullptr;
    board->EasyMode = easy;
    return board;
}

}  // namespace

// A game number must give the same deal on every machine and in every later
// version: these hashes are the contract. If one changes, numbers players
// wrote down now name other games.
TEST(GameNumber, PinnedDealsStayTheSame) {
    struct Case {
        const char* layout;
        bool easy;
        std::uint32_t number;
        std::uint32_t hash;
    };
    const Case cases[] = {
        {"Default.zvl", true, 1, 3574139831u},
        {"Default.zvl", false, 2147483647, 3998178729u},
        {"Pyramid.zvl", true, 123456789, 320428251u},
    };
    for (const Case& c : cases) {
        auto board = LoadShipped(c.layout, c.easy);
        ASSERT_TRUE(board) << c.layout;
        board->SetRandomSeed(c.number ^ 0x5a5a);  // the clock must not matter
        board->NewGame(c.number);
        EXPECT_EQ(board->GameNumber, c.number);
        EXPECT_EQ(FaceHash(*board), c.hash) << c.layout << (c.easy ? " easy " : " ") << c.number;
    }
}

TEST(GameNumber, NumberedEasyDealsClearInDealOrder) {
    auto board = LoadShipped("Default.zvl", true);
    ASSERT_TRUE(board);
    for (std::uint32_t number = 1; number <= 40; ++number) {
        board->NewGame(number * 53471161u % kLargestGameNumber + 1);
        board->ComputeFreeTiles();
        for (int k = 0; k < kTileCount; k += 2) {
            ASSERT_TRUE(board->CanMatch(board->dealOrder[k], board->dealOrder[k + 1]))
                << "game " << board->GameNumber << " pair " << k / 2;
            board->RemovePair(board->dealOrder[k], board->dealOrder[k + 1]);
        }
        board->Restart();
    }
}

TEST(GameNumber, NewGameDrawsANumberInRangeAndDifferentNumbersDiffer) {
    auto board = LoadShipped("Default.zvl", false);
    ASSERT_TRUE(board);
    board->SetRandomSeed(4);
    board->NewGame();
    const std::uint32_t drawn = board->GameNumber;
    EXPECT_GE(drawn, 1u);
    EXPECT_LE(drawn, kLargestGameNumber);
    const std::uint32_t hash = FaceHash(*board);
    board->NewGame(drawn);
    EXPECT_EQ(FaceHash(*board), hash) << "the drawn number replays the deal";
    board->NewGame(drawn == 1 ? 2 : drawn - 1);
    EXPECT_NE(FaceHash(*board), hash);
}

// Restart of a numbered game brings back the deal itself, even after a
// shuffle gave the remaining tiles other faces.
TEST(GameNumber, RestartAfterAShuffleReplaysTheDeal) {
    auto board = LoadShipped("Default.zvl", true);
    ASSERT_TRUE(board);
    board->NewGame(99);
    const std::uint32_t hash = FaceHash(*board);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(RemoveFirstPair(*board));
    ASSERT_TRUE(board->Shuffle(board->TilesLeft));
    ASSERT_TRUE(RemoveFirstPair(*board));
    board->Restart();
    EXPECT_EQ(FaceHash(*board), hash);
    EXPECT_EQ(board->TilesLeft, kTileCount);
    EXPECT_EQ(board->ShufflesUsed, 0);
    EXPECT_EQ(board->GameNumber, 99u);
}

TEST(GameNumber, OutOfRangeNumbersAreNotDealt) {
    auto board = LoadShipped("Default.zvl", false);
    ASSERT_TRUE(board);
    board->NewGame(0u);
    EXPECT_EQ(board->GameNumber, 1u);
    board->NewGame(kLargestGameNumber + 1);
    EXPECT_EQ(board->GameNumber, 1u);
}
