// The solver on uniformly random deals of Default.zvl (deal numbers 1..N), and on
// positions reached by random play to depth 20, 40 and 60 from such deals.
// Each benchmark runs once and reports the fractions winnable, lost and
// unknown (out of a 2 s budget of processor time), and the processor time to
// a verdict: median, p95, p99, and the fractions decided within 100 ms and
// within 2 s. A summary table is printed at the end.
//
// ZORVEK_SOLVER_DEALS sets N (default 10000); the mid-game sets use N / 10
// positions each. ZORVEK_SOLVER_FIRST (default 1) moves the first deal
// number, so that one sample can be shared out among several processes:
// FIRST=1 DEALS=5000 and FIRST=5001 DEALS=5000 together are deals 1..10000.
// ZORVEK_SOLVER_TIMES names a file that gets a line per position (set, deal
// number, verdict W/L/U, milliseconds), for putting such parts together.
//
// What could flatter the figures: deal numbers 1..N are one fixed sample, so
// a change that happens to suit it looks better than it is; and processor
// time leaves out the waits a loaded machine adds to the wall time a player
// sees (the game's own budget is wall time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "board/board.h"
#include "board/solver.h"

namespace {

double ThreadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

int FirstDeal() {
    const char* text = std::getenv("ZORVEK_SOLVER_FIRST");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 1;
}

int DealCount() {
    const char* text = std::getenv("ZORVEK_SOLVER_DEALS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 10000;
}

struct Row {
    std::string name;
    int samples = 0, winnable = 0, lost = 0, unknown = 0;
    double median = 0, p95 = 0, p99 = 0, within100ms = 0, within2s = 0;
};

std::vector<Row>& Table() {
    static std::vector<Row> rows;
    return rows;
}

std::unique_ptr<Board> LoadDefault() {
    auto board = std::make_unique<Board>();
    board->layoutFolder = std::string(ZORVEK_LAYOUTS_DIR) + "/";
    board->layoutFile = "Default.zvl";
    board->scoresFolder = "/nonexistent/";
    board->SoundEffects = false;
    if (!board->LoadLayout()) return nullptr;
    board->EasyMode = false;
    return board;
}

// Gives the 144 faces of the full set to the tiles in an order drawn
// uniformly from all orders (a Fisher-Yates shuffle seeded with the deal's
// number). The game's own random deal pairs up tiles to swap their faces,
// which comes close but is not exactly uniform.
void DealUniformly(Board& board, std::uint32_t number) {
    board.NewGame(1);
    std::uint8_t faces[kTileCount];
    for (int t = 0; t < kTileCount; ++t) faces[t] = board.tiles[t].face;
    std::sort(faces, faces + kTileCount);
    std::mt19937 random(number);
    for (int i = kTileCount - 1; i > 0; --i) std::swap(faces[i], faces[random() % (i + 1)]);
    for (int t = 0; t < kTileCount; ++t) board.tiles[t].face = faces[t];
    board.ComputeFreeTiles();
    board.FindPairs(false);
}

// Solves positions of random deals after `depth` random moves.
void SolveRandomPositions(benchmark::State& state, const std::string& name, int depth, int count) {
    auto board = LoadDefault();
    if (!board) {
        state.SkipWithError("Default.zvl does not load");
        return;
    }
    SolverLimits limits;
    limits.maxTime = std::chrono::milliseconds(2000);
    limits.processorTime = true;
    std::mt19937 play(4711);
    std::FILE* times = nullptr;
    if (const char* path = std::getenv("ZORVEK_SOLVER_TIMES")) times = std::fopen(path, "a");
    std::string tag = name;
    std::replace(tag.begin(), tag.end(), ' ', '_');
    Row row{name};
    std::vector<double> decidedMs;
    for (auto _ : state) {
        for (std::uint32_t number = FirstDeal(); row.samples < count; ++number) {
            board->Restart();
            DealUniformly(*board, number);
            bool stuck = false;
            for (int move = 0; move < depth && !stuck; ++move) {
                board->FindPairs(false);
                stuck = board->pairCount == 0;
                if (stuck) break;
                const TilePair pair = board->pairs[play() % board->pairCount];
                board->RemovePair(pair.a, pair.b);
            }
            if (stuck) continue;  // only positions that random play reaches
            ++row.samples;
            const double start = ThreadCpuMs();
            const SolverResult result = Solver(*board).Solve(limits);
            const double ms = ThreadCpuMs() - start;
            switch (result.verdict) {
                case SolverVerdict::Winnable: ++row.winnable; break;
                case SolverVerdict::Lost: ++row.lost; break;
                case SolverVerdict::Unknown: ++row.unknown; break;
            }
            if (times) std::fprintf(times, "%s %u %c %.3f\n", tag.c_str(), number, "WLU"[static_cast<int>(result.verdict)], ms);
            if (result.verdict != SolverVerdict::Unknown) decidedMs.push_back(ms);
            if (ms <= 100 && result.verdict != SolverVerdict::Unknown) row.within100ms += 1;
            if (ms <= 2000 && result.verdict != SolverVerdict::Unknown) row.within2s += 1;
        }
    }
    if (times) std::fclose(times);
    // Unknown verdicts count as slower than every decided one.
    std::vector<double> all = decidedMs;
    all.resize(row.samples, 1e9);
    std::sort(all.begin(), all.end());
    auto at = [&](double q) { return all[std::min(all.size() - 1, static_cast<std::size_t>(all.size() * q))]; };
    if (!all.empty()) row.median = at(0.5), row.p95 = at(0.95), row.p99 = at(0.99);
    row.within100ms /= std::max(1, row.samples);
    row.within2s /= std::max(1, row.samples);
    state.counters["winnable"] = row.winnable;
    state.counters["lost"] = row.lost;
    state.counters["unknown"] = row.unknown;
    state.counters["median_ms"] = row.median;
    state.counters["p99_ms"] = row.p99;
    Table().push_back(row);
}

void PrintTable() {
    if (Table().empty()) return;
    std::printf("\nProcessor time to a verdict in ms (unknown counts as slowest).\n");
    std::printf("| positions | n | winnable | lost | unknown | median | p95 | p99 | <=100 ms | <=2 s |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    auto pct = [](int part, int whole) { return 100.0 * part / std::max(1, whole); };
    auto ms = [](double v) { return v >= 1e9 ? std::string("-") : std::to_string(v).substr(0, 7); };
    for (const Row& r : Table())
        std::printf("| %s | %d | %.2f %% | %.2f %% | %.2f %% | %s | %s | %s | %.2f %% | %.2f %% |\n", r.name.c_str(),
                    r.samples, pct(r.winnable, r.samples), pct(r.lost, r.samples), pct(r.unknown, r.samples),
                    ms(r.median).c_str(), ms(r.p95).c_str(), ms(r.p99).c_str(), 100 * r.within100ms,
                    100 * r.within2s);
}

const bool registered = [] {
    const int deals = DealCount();
    const int midGame = std::max(1, deals / 10);
    benchmark::RegisterBenchmark("Solve/deal", SolveRandomPositions, std::string("deals"), 0, deals)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const int depth : {20, 40, 60})
        benchmark::RegisterBenchmark(("Solve/depth" + std::to_string(depth)).c_str(), SolveRandomPositions,
                                     "depth " + std::to_string(depth), depth, midGame)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    Table();  // constructed before the handler is registered, so it outlives it
    std::atexit(PrintTable);
    return true;
}();

}  // namespace
