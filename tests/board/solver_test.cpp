#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <unordered_set>

#include "board/solver.h"
#include "deal_test_support.h"

using namespace dealtest;

// So that a failed comparison prints the verdict by name.
void PrintTo(SolverVerdict v, std::ostream* out) {
    *out << (v == SolverVerdict::Winnable ? "winnable" : v == SolverVerdict::Lost ? "lost" : "unknown");
}

namespace {

TileSet BoardFreeTiles(const Board& board) {
    TileSet set;
    for (int t = 0; t < kTileCount; ++t)
        if (board.tiles[t].free) set.Add(t);
    return set;
}

std::string Members(const TileSet& set) {
    std::string text;
    set.ForEach([&](int t) { text += std::to_string(t) + " "; });
    return text;
}

// Plays the solver's moves on the board itself: each pair must be free and
// matching when its turn comes, and the board must end empty.
::testing::AssertionResult ReplayClears(Board& board, const std::vector<SolverMove>& moves) {
    board.ComputeFreeTiles();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (!board.CanMatch(moves[i].a, moves[i].b))
            return ::testing::AssertionFailure() << "move " << i << " (" << int(moves[i].a) << ", "
                                                 << int(moves[i].b) << ") is not removable";
        board.RemovePair(moves[i].a, moves[i].b);
    }
    if (board.TilesLeft != 0) return ::testing::AssertionFailure() << board.TilesLeft << " tiles left";
    return ::testing::AssertionSuccess();
}

// The plain answer, by brute force on the board's own rules: try every
// removable pair the board lists, remembering only the sets of remaining
// tiles already seen to fail. Returns false with gaveUp set past maxNodes.
struct ExhaustiveSearch {
    Board& board;
    long nodes = 0;
    long maxNodes;
    bool gaveUp = false;
    std::unordered_set<std::string> failed;

    bool Clears() {
        if (board.TilesLeft == 0) return true;
        std::string key(kTileCount, '\0');
        for (int t = 0; t < kTileCount; ++t) key[t] = board.tiles[t].face != EmptyCell;
        if (failed.count(key)) return false;
        if (++nodes > maxNodes) {
            gaveUp = true;
            return false;
        }
        board.ComputeFreeTiles();
        board.FindPairs(false);
        std::vector<TilePair> pairs(board.pairs, board.pairs + board.pairCount);
        for (const TilePair& p : pairs) {
            const std::uint8_t faceA = board.tiles[p.a].face, faceB = board.tiles[p.b].face;
            for (const int t : {p.a, p.b}) {
                board.SetTileCells(board.tiles[t].level, board.tiles[t].row, board.tiles[t].column, EmptyCell);
                board.tiles[t].face = EmptyCell;
            }
            board.TilesLeft -= 2;
            const bool clears = Clears();
            board.TilesLeft += 2;
            board.tiles[p.a].face = faceA;
            board.tiles[p.b].face = faceB;
            for (const int t : {p.a, p.b})
                board.SetTileCells(board.tiles[t].level, board.tiles[t].row, board.tiles[t].column,
                                   static_cast<std::uint8_t>(t));
            if (clears) return true;
            if (gaveUp) return false;
        }
        failed.insert(key);
        return false;
    }
};

// A layout of 144 anchors whose first part is a small random heap (rows
// 0-9, three levels, tiles offset by half a tile in both directions, the
// upper levels over its middle); the rest lies far below it in rows 12-18 and
// is taken off after loading. Returns the number of tiles in the heap, which
// is even and may fall short of what was asked for when the heap is full.
int SmallHeapLayout(std::mt19937& random, int heapTiles, std::vector<Anchor>& anchors) {
    anchors.clear();
    bool taken[kLevels][kRows][kColumns] = {};
    auto fits = [&](int l, int r, int c) {
        return !taken[l][r][c] && !taken[l][r + 1][c] && !taken[l][r][c + 1] && !taken[l][r + 1][c + 1];
    };
    auto place = [&](int l, int r, int c) {
        taken[l][r][c] = taken[l][r + 1][c] = taken[l][r][c + 1] = taken[l][r + 1][c + 1] = true;
        anchors.push_back({r, c, l});
    };
    const int perLevel[3] = {heapTiles * 9 / 20, heapTiles * 7 / 20, heapTiles - heapTiles * 16 / 20};
    for (int l = 0; l < 3; ++l) {
        for (int placed = 0, tries = 0; placed < perLevel[l] && tries < 10000; ++tries) {
            const int r = l + static_cast<int>(random() % (9 - l));
            const int c = l + static_cast<int>(random() % (14 - 2 * l));
            if (fits(l, r, c)) place(l, r, c), ++placed;
        }
    }
    // What the upper levels had no room for goes beside the heap.
    for (int r = 0; r <= 8 && static_cast<int>(anchors.size()) < heapTiles; r += 2)
        for (int c = 16; c <= 30 && static_cast<int>(anchors.size()) < heapTiles; c += 2)
            if (fits(0, r, c)) place(0, r, c);
    if (anchors.size() % 2 != 0) anchors.pop_back();
    const int placed = static_cast<int>(anchors.size());
    for (int l = 0; l < kLevels && static_cast<int>(anchors.size()) < kTileCount; ++l)
        for (int r = 12; r <= 18 && static_cast<int>(anchors.size()) < kTileCount; r += 2)
            for (int c = 0; c <= 32 && static_cast<int>(anchors.size()) < kTileCount; c += 2) place(l, r, c);
    return placed;
}

// Faces for the heap: families of two or four tiles, each family its own
// face as in a real game, the flowers (27-30) among them so that matching
// across a family is exercised.
std::vector<std::uint8_t> HeapFaces(std::mt19937& random, int count) {
    std::vector<int> kinds;
    for (int face = 0; face <= 27; ++face) kinds.push_back(face);
    std::shuffle(kinds.begin(), kinds.end(), random);
    std::vector<std::uint8_t> faces;
    for (std::size_t k = 0; static_cast<int>(faces.size()) < count; ++k) {
        const bool four = count - static_cast<int>(faces.size()) >= 4 && random() % 2 == 0;
        if (kinds[k] == 27) {
            faces.push_back(27), faces.push_back(29);
            if (four) faces.push_back(28), faces.push_back(30);
        } else {
            for (int i = 0; i < (four ? 4 : 2); ++i) faces.push_back(static_cast<std::uint8_t>(kinds[k]));
        }
    }
    std::shuffle(faces.begin(), faces.end(), random);
    return faces;
}

std::unique_ptr<Board> LoadShipped(const std::string& layout) {
    auto board = MakeBoard(LayoutsFolder(), layout, "/nonexistent/");
    if (!board->LoadLayout()) return nullptr;
    return board;
}

}  // namespace

// The solver keeps its own form of the free rule for speed; on positions of
// random games on every shipped layout it must agree with the board's.
TEST(Solver, FreeRuleAgreesWithTheBoard) {
    std::mt19937 random(99);
    for (const std::string& name : ShippedLayouts()) {
        auto board = LoadShipped(name);
        ASSERT_TRUE(board) << name;
        for (int game = 0; game < 10; ++game) {
            board->NewGame(static_cast<std::uint32_t>(game + 1));
            // Random tiles taken off, not only pairs a game could remove, to
            // reach positions play never does.
            for (int step = 0; step < 60; ++step) {
                board->ComputeFreeTiles();
                const Solver solver(*board);
                ASSERT_TRUE(solver.Readable());
                ASSERT_EQ(Members(solver.FreeTiles(solver.Remaining())), Members(BoardFreeTiles(*board)))
                    << name << " game " << game << " step " << step;
                const int t = static_cast<int>(random() % kTileCount);
                if (board->tiles[t].face == EmptyCell) continue;
                board->SetTileCells(board->tiles[t].level, board->tiles[t].row, board->tiles[t].column, EmptyCell);
                board->tiles[t].face = EmptyCell;
            }
            board->LoadLayout();
        }
    }
}

TEST(Solver, VerdictEqualsExhaustiveSearchOnSmallHeaps) {
    TempFolder folder;
    std::mt19937 random(2024);
    int verdicts[3] = {}, skipped = 0;
    for (int layout = 0; layout < 25; ++layout) {
        std::vector<Anchor> anchors;
        const int heapTiles = SmallHeapLayout(random, 24 + 2 * static_cast<int>(random() % 9), anchors);
        ASSERT_GE(heapTiles, 24);
        WriteLayout(folder.File("Heap.zvl"), anchors);
        auto board = MakeBoard(folder.Folder(), "Heap.zvl", folder.Folder());
        ASSERT_TRUE(board->LoadLayout());
        std::vector<int> heap;
        for (int t = 0; t < kTileCount; ++t)
            if (board->tiles[t].row < 12) heap.push_back(t);
        ASSERT_EQ(static_cast<int>(heap.size()), heapTiles);
        for (int position = 0; position < 40; ++position) {
            const auto faces = HeapFaces(random, heapTiles);
            auto setUp = [&] {
                board->LoadLayout();
                KeepOnly(*board, heap);
                for (int i = 0; i < heapTiles; ++i) board->tiles[heap[i]].face = faces[i];
                board->ComputeFreeTiles();
            };
            setUp();

            // These heaps rarely keep the search past its first attempt;
            // a first attempt of one position sends it through the
            // restarts and what they add at once: the probes at the root
            // and the walk over pairings.
            SolverLimits restarting;
            restarting.firstAttemptNodes = 1;
            restarting.pairProbeWork = 0;
            const SolverResult results[2] = {Solver(*board).Solve({}), Solver(*board).Solve(restarting)};
            ASSERT_NE(results[0].verdict, SolverVerdict::Unknown);
            ASSERT_NE(results[1].verdict, SolverVerdict::Unknown);
            ExhaustiveSearch plain{*board, 0, 20000, false, {}};
            const bool clears = plain.Clears();
            ++verdicts[static_cast<int>(results[0].verdict)];
            if (plain.gaveUp) {
                ++skipped;
                continue;
            }
            for (const SolverResult& result : results) {
                ASSERT_EQ(result.verdict, clears ? SolverVerdict::Winnable : SolverVerdict::Lost)
                    << "heap " << layout << " position " << position;
                if (result.verdict == SolverVerdict::Winnable) {
                    ASSERT_TRUE(ReplayClears(*board, result.moves));
                    setUp();
                }
            }
        }
    }
    // Both answers must be well represented, or the comparison proves little.
    EXPECT_GT(verdicts[0], 200) << "winnable";
    EXPECT_GT(verdicts[1], 200) << "lost";
    // The plain search gives up on lost heaps with many free pairs (about
    // one in twenty-five); they are left out of the comparison.
    EXPECT_LT(skipped, 80) << "the plain search gave up too often";
}

// A deal in easy mode is built to clear: on every shipped layout the solver
// must find a way through every one of them, and leave the board exactly as
// it was. A layout that no order clears is dealt at random and says so; it
// is left out, and none of ours is such a layout.
TEST(Solver, EasyDealsOnEveryShippedLayoutAreWinnable) {
    std::vector<std::string> dealtAtRandom;
    for (const std::string& name : ShippedLayouts()) {
        auto board = LoadShipped(name);
        ASSERT_TRUE(board) << name;
        // Twenty game numbers spread over the whole range, the largest last.
        std::vector<std::uint32_t> numbers;
        for (std::uint32_t number = 1; numbers.size() < 19; number += 113025455u) numbers.push_back(number);
        numbers.push_back(2147483647u);
        for (const std::uint32_t number : numbers) {
            SCOPED_TRACE(name + " game " + std::to_string(number));
            board->NewGame(number);
            if (board->EasyDealtAtRandom) {
                dealtAtRandom.push_back(name);
                break;
            }
            auto bytes = [&] {
                std::vector<std::uint8_t> v(reinterpret_cast<const std::uint8_t*>(board->tiles),
                                            reinterpret_cast<const std::uint8_t*>(board->tiles + kTileCount));
                v.insert(v.end(), board->grid, board->grid + kGridCells);
                return v;
            };
            const auto before = bytes();
            SolverLimits limits;
            // The sanitizers slow the search several times over.
#if defined(__SANITIZE_ADDRESS__)
            limits.maxTime = std::chrono::seconds(200);
#else
            limits.maxTime = std::chrono::seconds(20);
#endif
            limits.processorTime = true;
            const SolverResult result = Solver(*board).Solve(limits);
            ASSERT_EQ(before, bytes()) << "the solver changed the board";
            ASSERT_EQ(result.verdict, SolverVerdict::Winnable);
            ASSERT_TRUE(ReplayClears(*board, result.moves));
            board->Restart();
        }
    }
    EXPECT_EQ(dealtAtRandom, std::vector<std::string>{});
}

// Four tiles of one face stacked in the turtle's middle tower, each on the
// one below: the top one has no partner that can ever be free with it.
TEST(Solver, FaceBuriedUnderItsOwnPartnersIsLost) {
    auto board = LoadShipped("Default.zvl");
    ASSERT_TRUE(board);
    board->NewGame(5);
    // A chain of four tiles from level 3 down, each lying on the next.
    auto overlaps = [&](int upper, int lower) {
        const TileRecord& u = board->tiles[upper];
        const TileRecord& l = board->tiles[lower];
        return u.level == l.level + 1 && std::abs(u.row - l.row) <= 1 && std::abs(u.column - l.column) <= 1;
    };
    std::vector<int> chain;
    for (int t = 0; t < kTileCount && chain.empty(); ++t)
        if (board->tiles[t].level == 3) chain.push_back(t);
    while (chain.size() < 4) {
        const int top = chain.back();
        for (int t = 0; t < kTileCount; ++t)
            if (overlaps(top, t)) {
                chain.push_back(t);
                break;
            }
        if (chain.back() == top) FAIL() << "no tile under " << top;
    }
    // Give the chain the four tiles of face 0 by swapping faces, so the deal
    // keeps one full set.
    std::vector<int> zerosElsewhere;
    for (int t = 0; t < kTileCount; ++t)
        if (board->tiles[t].face == 0 && std::find(chain.begin(), chain.end(), t) == chain.end())
            zerosElsewhere.push_back(t);
    for (int c : chain)
        if (board->tiles[c].face != 0) {
            std::swap(board->tiles[c].face, board->tiles[zerosElsewhere.back()].face);
            zerosElsewhere.pop_back();
        }
    for (int c : chain) ASSERT_EQ(board->tiles[c].face, 0);
    board->ComputeFreeTiles();

    SolverLimits limits;
    limits.maxTime = std::chrono::seconds(20);
    EXPECT_EQ(Solver(*board).Solve(limits).verdict, SolverVerdict::Lost);

    // The chain alone.
    const SolverResult small = [&] {
        KeepOnly(*board, chain);
        for (int c : chain) board->tiles[c].face = 0;
        board->ComputeFreeTiles();
        return Solver(*board).Solve({});
    }();
    EXPECT_EQ(small.verdict, SolverVerdict::Lost);
}

TEST(Solver, StopsOnCancelOrBudgetWithoutAVerdict) {
    auto board = LoadShipped("Default.zvl");
    ASSERT_TRUE(board);
    board->EasyMode = false;
    board->NewGame(31337);
    std::atomic<bool> cancel{true};
    SolverLimits cancelled;
    cancelled.cancel = &cancel;
    EXPECT_EQ(Solver(*board).Solve(cancelled).verdict, SolverVerdict::Unknown);
    SolverLimits tiny;
    tiny.maxNodes = 1;
    EXPECT_EQ(Solver(*board).Solve(tiny).verdict, SolverVerdict::Unknown);
}

TEST(Solver, RefusesAGridThatDisagreesWithTheTiles) {
    auto board = LoadShipped("Default.zvl");
    ASSERT_TRUE(board);
    board->NewGame(8);
    const int t = 10;
    board->SetTileCells(board->tiles[t].level, board->tiles[t].row, board->tiles[t].column, EmptyCell);
    const Solver solver(*board);
    EXPECT_FALSE(solver.Readable());
    EXPECT_EQ(Solver(*board).Solve({}).verdict, SolverVerdict::Unknown);
}

// The game asks about earlier positions by putting pairs back into a copy.
TEST(Solver, TakeBackRestoresEarlierPositions) {
    auto board = LoadShipped("Default.zvl");
    ASSERT_TRUE(board);
    board->NewGame(3);
    TileSet dealt;
    for (int t = 0; t < kTileCount; ++t) dealt.Add(t);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(RemoveFirstPair(*board));
    Solver solver(*board);
    EXPECT_EQ(solver.Remaining().Count(), 132);
    for (int i = board->undoCount - 1; i >= 0; --i) ASSERT_TRUE(solver.TakeBack(board->undo[i]));
    EXPECT_TRUE(solver.Remaining() == dealt);
    EXPECT_FALSE(solver.TakeBack(board->undo[0])) << "those tiles are already back";
    EXPECT_EQ(solver.Solve({}).verdict, SolverVerdict::Winnable);
}
