#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "board/solver_worker.h"
#include "deal_test_support.h"

using namespace dealtest;

namespace {

// Collects reports from the worker thread.
struct Reports {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<SolverReport> received;

    SolverWorker::ReportFn Fn() {
        return [this](const SolverReport& r) {
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back(r);
            arrived.notify_all();
        };
    }
    bool WaitFor(std::uint64_t position) {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(30), [&] {
            return !received.empty() && received.back().position == position;
        });
    }
};

class SolverWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLayout(folder.File("Towers.zvl"), TowerLayout());
        board = MakeBoard(folder.Folder(), "Towers.zvl", folder.Folder());
        ASSERT_TRUE(board->LoadLayout());
        board->NewGame(1);
    }
    TempFolder folder;
    std::unique_ptr<Board> board;
};

}  // namespace

// Two crossed stacks: A (face 1) lies on B (face 2), C (face 2) on D (face 1).
// With the spare tiles E, G (face 1) and F, H (face 2) the position clears;
// once both spare pairs are gone, neither stack can open first.
TEST_F(SolverWorkerTest, LostPositionReportsHowFarBackAWinnableOneLies) {
    const int a = TileAt(*board, 1, 0, 0), b = TileAt(*board, 0, 0, 0);
    const int c = TileAt(*board, 1, 0, 10), d = TileAt(*board, 0, 0, 10);
    const int e = TileAt(*board, 0, 14, 0), f = TileAt(*board, 0, 14, 10);
    const int g = TileAt(*board, 0, 14, 20), h = TileAt(*board, 0, 14, 30);
    KeepOnly(*board, {a, b, c, d, e, f, g, h});
    for (const auto& [tile, face] : {std::pair{a, 1}, {b, 2}, {c, 2}, {d, 1}, {e, 1}, {f, 2}, {g, 1}, {h, 2}})
        board->tiles[tile].face = static_cast<std::uint8_t>(face);
    board->ComputeFreeTiles();
    ASSERT_TRUE(board->CanMatch(e, g));
    board->RemovePair(e, g);
    ASSERT_TRUE(board->CanMatch(f, h));
    board->RemovePair(f, h);

    Reports reports;
    SolverWorker worker(reports.Fn(), std::chrono::seconds(2));
    const std::uint64_t position = worker.Submit(*board, true);
    ASSERT_TRUE(reports.WaitFor(position));
    const SolverReport report = reports.received.back();
    EXPECT_EQ(report.verdict, SolverVerdict::Lost);
    EXPECT_EQ(report.undoToWinnable, 1);
}

TEST_F(SolverWorkerTest, OnlyTheNewestPositionIsReported) {
    Reports reports;
    SolverWorker worker(reports.Fn(), std::chrono::seconds(2));
    const std::uint64_t first = worker.Submit(*board, false);
    ASSERT_TRUE(RemoveFirstPair(*board));  // the copy was taken: the board may change
    const std::uint64_t second = worker.Submit(*board, false);
    ASSERT_TRUE(reports.WaitFor(second));
    for (const SolverReport& r : reports.received) EXPECT_TRUE(r.position == first || r.position == second);
    EXPECT_EQ(reports.received.back().verdict, SolverVerdict::Winnable);
    worker.Cancel();
    EXPECT_FALSE(worker.Busy());
}

// A deal the solver cannot settle within seconds: leaving the game must not
// wait for it.
TEST(SolverWorker, StopsAtOnceWhenDestroyedDuringASearch) {
    auto board = MakeBoard(LayoutsFolder(), "Default.zvl", "/nonexistent/");
    ASSERT_TRUE(board->LoadLayout());
    board->EasyMode = false;
    board->NewGame(8);
    Reports reports;
    auto worker = std::make_unique<SolverWorker>(reports.Fn(), std::chrono::seconds(60));
    worker->Submit(*board, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    worker.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(reports.received.empty());
}
