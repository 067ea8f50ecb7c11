// Cost of one removal on the default layout: RemovePair with its
// recomputation of free tiles, shadows and the pair list, and those three
// steps on their own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "board/board.h"

namespace {

// Ends the process on failure, so the benchmarks can use the board unchecked and BM_RemovePair can
// read pairs[0]. The fixed seed makes each of them start from the same deal.
std::unique_ptr<Board> DealtDefaultBoard() {
    auto board = std::make_unique<Board>();
    board->layoutFolder = ZORVEK_LAYOUTS_DIR;
    board->layoutFile = "Default.zvl";
    board->scoresFolder = "/nonexistent";
    if (!board->LoadLayout()) {
        std::fprintf(stderr, "cannot load %s/Default.zvl\n", ZORVEK_LAYOUTS_DIR);
        std::exit(1);
    }
    board->SetRandomSeed(1);
    board->NewGame();
    board->ComputeFreeTiles();
    board->FindPairs(false);
    if (board->pairCount == 0) {
        std::fprintf(stderr, "the deal has no removable pair\n");
        std::exit(1);
    }
    return board;
}

void BM_RemovePair(benchmark::State& state) {
    const auto dealt = DealtDefaultBoard();
    const int a = dealt->pairs[0].a;
    const int b = dealt->pairs[0].b;
    // Works on a copy, keeping the dealt board untouched as the position to go back to.
    auto board = std::make_unique<Board>(*dealt);
    for (auto _ : state) {
        board->RemovePair(a, b);
        benchmark::DoNotOptimize(board->pairCount);
        // A removal uses up the pair, so the board is restored before the next pass, which keeps a
        // and b valid. The timer is paused to leave the cost of that copy out.
        state.PauseTiming();
        *board = *dealt;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemovePair);

void BM_ComputeFreeTiles(benchmark::State& state) {
    const auto board = DealtDefaultBoard();
    for (auto _ : state) {
        // No tile is removed between passes, so each one recomputes the same full deal.
        board->ComputeFreeTiles();
        benchmark::DoNotOptimize(board->tiles[0].free);
    }
}
BENCHMARK(BM_ComputeFreeTiles);

void BM_ComputeShadows(benchmark::State& state) {
    const auto board = DealtDefaultBoard();
    for (auto _ : state) {
        board->ComputeShadows();
        // Reading a result through DoNotOptimize keeps the compiler from dropping work whose
        // outcome is otherwise unused.
        benchmark::DoNotOptimize(board->shadows[0].flag[0]);
    }
}
BENCHMARK(BM_ComputeShadows);

void BM_FindPairs(benchmark::State& state) {
    const auto board = DealtDefaultBoard();
    for (auto _ : state) {
        // Rebuilds the list for the full deal, without the removal that BM_RemovePair includes.
        board->FindPairs(false);
        benchmark::DoNotOptimize(board->pairCount);
    }
}
BENCHMARK(BM_FindPairs);

}  // namespace
