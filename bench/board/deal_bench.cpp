// Times of the easy-mode shuffle on positions of random games, and of new
// easy-mode deals, on every layout in data/Layouts. Each benchmark runs once
// and reports the median, 99th percentile and maximum of its samples in
// milliseconds of the thread's processor time (the build machines are shared,
// so wall time mostly measures the neighbours), plus the largest wall time;
// a summary table is printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "board/board.h"

namespace {

// Targets for all layouts together, not for each one: the registration at the end divides them
// among the layouts, rounding up. Positions also get a floor per layout, so with many layouts
// their real total is higher.
constexpr int kTotalPositions = 10000;
constexpr int kTotalDeals = 10000;

std::vector<std::string> Layouts() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ZORVEK_LAYOUTS_DIR))
        if (entry.path().extension() == ".zvl") names.push_back(entry.path().filename().string());
    // Directory iteration gives no fixed order, so sorting keeps the order of registration the
    // same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

struct Stats {
    double median = 0, p99 = 0, max = 0, maxWall = 0;
    int samples = 0;
};

// Takes the samples by value, so sorting them here leaves the caller's vector in the order
// measured. No samples give all zeros, and maxWall is left at 0 for the caller to fill in.
Stats Summarise(std::vector<double> ms) {
    Stats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.samples = static_cast<int>(ms.size());
    // With an even count this is the upper of the two middle values: of 4 samples, the third.
    s.median = ms[ms.size() / 2];
    // The index is rounded down: 3334 samples give 3300.66, so element 3300 of the sorted list.
    s.p99 = ms[std::min(ms.size() - 1, static_cast<std::size_t>(ms.size() * 0.99))];
    s.max = ms.back();
    return s;
}

struct Row {
    std::string layout;
    Stats shuffle, deal;
    int refused = 0;
    std::vector<double> shuffleMs, dealMs;
};

std::vector<Row>& Table() {
    static std::vector<Row> rows;
    return rows;
}

// Finds the layout's row or appends an empty one, so the shuffle and deal benchmarks of one layout
// fill the same line. The reference is good only until the next row is added, which may move the
// vector's storage.
Row& RowFor(const std::string& layout) {
    for (Row& row : Table())
        if (row.layout == layout) return row;
    Table().push_back(Row{layout, {}, {}, 0, {}, {}});
    return Table().back();
}

// Returns null when the layout does not load. Easy mode is switched on here, so the callers'
// NewGame and Shuffle calls run with it set; the fixed seeds they pass keep runs comparable.
std::unique_ptr<Board> LoadBoard(const std::string& layout, std::uint32_t seed) {
    auto board = std::make_unique<Board>();
    board->layoutFolder = std::string(ZORVEK_LAYOUTS_DIR) + "/";
    board->layoutFile = layout;
    board->scoresFolder = "/nonexistent/";
    board->SoundEffects = false;
    if (!board->LoadLayout()) return nullptr;
    board->EasyMode = true;
    board->SetRandomSeed(seed);
    return board;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double ThreadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Times one call: processor time into cpu, the wall time kept as a maximum.
template <typename F>
void Time(F&& call, std::vector<double>& cpu, double& maxWall) {
    // The wall clock starts before the processor clock and is read after it, so the wall span
    // encloses the processor time measured.
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    call();
    cpu.push_back(ThreadCpuMs() - cpuStart);
    maxWall = std::max(maxWall, Milliseconds(std::chrono::steady_clock::now() - start));
}

void SetCounters(benchmark::State& state, const Stats& s) {
    state.counters["median_ms"] = s.median;
    state.counters["p99_ms"] = s.p99;
    state.counters["max_ms"] = s.max;
    state.counters["max_wall_ms"] = s.maxWall;
    state.counters["samples"] = s.samples;
}

// Plays a random game (random removable pair each move) to a random depth,
// then times one easy-mode shuffle of what is left.
void ShuffleAfterRandomPlay(benchmark::State& state, const std::string& layout, int positions) {
    auto board = LoadBoard(layout, 12345);
    if (!board) {
        // Returning here adds no row, so a layout that fails to load is absent from the table.
        state.SkipWithError("layout does not load");
        return;
    }
    std::mt19937 play(777);
    std::vector<double> ms;
    double maxWall = 0;
    int refused = 0;
    for (auto _ : state) {
        for (int p = 0; p < positions; ++p) {
            board->NewGame();
            // A depth from 0 to 71 moves: a draw of 150 gives 150 % 72 = 6.
            const int depth = static_cast<int>(play() % 72);
            for (int move = 0; move < depth; ++move) {
                board->FindPairs(false);
                // A game that gets stuck early is still used: only the play stops, and the
                // position reached goes on to the shuffle. The check must also come before the
                // draw below, which takes a remainder by pairCount.
                if (board->pairCount == 0) break;
                // Copied out of the list, because RemovePair recomputes the pairs.
                const TilePair pair = board->pairs[play() % board->pairCount];
                board->RemovePair(pair.a, pair.b);
            }
            if (board->TilesLeft == 0) continue;
            bool shuffled = false;
            Time([&] { shuffled = board->Shuffle(board->TilesLeft); }, ms, maxWall);
            // Adds one when Shuffle returns false. The time of a refused shuffle stays among the
            // samples.
            refused += !shuffled;
            board->Restart();
        }
    }
    Row& row = RowFor(layout);
    row.shuffle = Summarise(ms);
    // Must follow Summarise, whose result replaces the whole Stats and has maxWall at 0.
    row.shuffle.maxWall = maxWall;
    // The raw samples are kept because the median and p99 over all layouts cannot be worked out
    // from each layout's own figures.
    row.shuffleMs = ms;
    row.refused = refused;
    SetCounters(state, row.shuffle);
    state.counters["refused"] = refused;
}

void NewEasyDeal(benchmark::State& state, const std::string& layout, int deals) {
    auto board = LoadBoard(layout, 54321);
    if (!board) {
        state.SkipWithError("layout does not load");
        return;
    }
    std::vector<double> ms;
    double maxWall = 0;
    for (auto _ : state) {
        // Each sample is one whole NewGame on the same board, which is loaded once, outside the
        // timing.
        for (int d = 0; d < deals; ++d) Time([&] { board->NewGame(); }, ms, maxWall);
    }
    Row& row = RowFor(layout);
    row.deal = Summarise(ms);
    row.deal.maxWall = maxWall;
    row.dealMs = ms;
    SetCounters(state, row.deal);
}

void PrintTable() {
    // Nothing is printed when no benchmark filled a row, for example when the program only lists
    // its benchmarks.
    if (Table().empty()) return;
    std::printf("\nProcessor time in ms; the largest wall time in brackets.\n");
    std::printf("| layout | positions | shuffle median | p99 | max (wall) | refused | deals | deal median | p99 | max (wall) |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    Row all{"all layouts", {}, {}, 0, {}, {}};
    for (const Row& r : Table()) {
        all.shuffleMs.insert(all.shuffleMs.end(), r.shuffleMs.begin(), r.shuffleMs.end());
        all.dealMs.insert(all.dealMs.end(), r.dealMs.begin(), r.dealMs.end());
        all.refused += r.refused;
        all.shuffle.maxWall = std::max(all.shuffle.maxWall, r.shuffle.maxWall);
        all.deal.maxWall = std::max(all.deal.maxWall, r.deal.maxWall);
    }
    // Saved first, since the two Summarise calls below overwrite the Stats that hold them.
    const double shuffleWall = all.shuffle.maxWall, dealWall = all.deal.maxWall;
    all.shuffle = Summarise(all.shuffleMs);
    all.deal = Summarise(all.dealMs);
    all.shuffle.maxWall = shuffleWall;
    all.deal.maxWall = dealWall;
    // Added only after the loop over the table has ended, as growing the vector would invalidate
    // its iterators.
    Table().push_back(all);
    for (const Row& r : Table())
        std::printf("| %s | %d | %.3f | %.3f | %.3f (%.1f) | %d | %d | %.3f | %.3f | %.3f (%.1f) |\n",
                    r.layout.c_str(), r.shuffle.samples, r.shuffle.median, r.shuffle.p99, r.shuffle.max,
                    r.shuffle.maxWall, r.refused, r.deal.samples, r.deal.median, r.deal.p99, r.deal.max,
                    r.deal.maxWall);
}

const bool registered = [] {
    const auto layouts = Layouts();
    if (layouts.empty()) return false;
    // With 3 layouts both counts are 10000 / 3 rounded up, 3334. With 20, the deals come to 500
    // each but the positions are raised to 1000. The empty check above keeps the divisor from
    // being zero.
    const int positions = std::max(1000, (kTotalPositions + static_cast<int>(layouts.size()) - 1) / static_cast<int>(layouts.size()));
    const int deals = (kTotalDeals + static_cast<int>(layouts.size()) - 1) / static_cast<int>(layouts.size());
    for (const std::string& layout : layouts) {
        // One iteration runs the whole batch, so the library's own time includes the random play;
        // the times per shuffle are in the counters.
        benchmark::RegisterBenchmark(("Shuffle/" + layout).c_str(), ShuffleAfterRandomPlay, layout, positions)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("NewEasyDeal/" + layout).c_str(), NewEasyDeal, layout, deals)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    Table();  // constructed before the handler is registered, so it outlives it
    std::atexit(PrintTable);
    return true;
}();

}  // namespace
