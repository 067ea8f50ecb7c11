// DrawBoard with the default layout, tile set and background: the picture
// of a full board, with shadows, composed whole, and the same while a
// removed pair fades. Beside it, what a paint of the whole window does: the
// same picture composed strip by strip and turned into the X server's
// 32-bit words, as the window sends it (the sending itself not measured).
//
//   build*/bench/draw_board_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "view2d/x11_picture.h"
#include "view2d/zorvek2d.h"

namespace {

// One game for all runs: reading and scaling the pictures is not measured.
Zorvek2D& Game(int width, int height) {
    static std::unique_ptr<wxInitializer> init;
    static std::unique_ptr<Zorvek2D> game;
    if (!game) {
        init = std::make_unique<wxInitializer>();
        wxInitAllImageHandlers();
        game = std::make_unique<Zorvek2D>();
        game->SetupPaths(ZORVEK_DATA_DIR, std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                              "/zorvek_bench_user");
        game->board.layoutFile = "Default.zvl";
        game->tileSetFile = "Numbers.png";
        game->backgroundFile = "Fujiyama.jpg";
        game->backgroundColor = Colour{0, 160, 0, 255};
        game->shadows = true;
        if (!game->board.LoadLayout() || !game->LoadTileSet() || !game->LoadBackground()) {
            std::fprintf(stderr, "the data files in %s cannot be read\n", ZORVEK_DATA_DIR);
            std::exit(1);
        }
        game->board.SetRandomSeed(1);
        game->board.NewGame();
    }
    game->effectRunning = false;
    game->ResizeCanvas(width, height);
    game->RebuildScene();
    return *game;
}

void BM_DrawBoard(benchmark::State& state) {
    Zorvek2D& game = Game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        game.DrawBoard();
        benchmark::DoNotOptimize(game.backBuffer.Pixels());
    }
}

// Two tiles of the top level and the level beneath fade at half their time:
// the clock stands still, so the effect never ends.
void BM_DrawBoardFading(benchmark::State& state) {
    Zorvek2D& game = Game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    game.removeTileTime = 500;
    game.effectClock = [] { return std::int64_t{250}; };
    game.effectRunning = true;
    game.removedTile[0] = kTileCount - 1;
    game.removedTile[1] = kTileCount - 2;
    game.removedFace[0] = game.board.tiles[kTileCount - 1].face;
    game.removedFace[1] = game.board.tiles[kTileCount - 2].face;
    for (auto _ : state) {
        game.DrawBoard();
        benchmark::DoNotOptimize(game.backBuffer.Pixels());
    }
    game.effectRunning = false;
    game.effectClock = nullptr;
}

void BM_PaintInStrips(benchmark::State& state) {
    Zorvek2D& game = Game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int width = game.canvasWidth, height = game.canvasHeight;
    const int rows = RowsPerStrip(width, height);
    PixelImage band(width, rows, 3);
    std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * rows);
    for (auto _ : state) {
        for (int top = 0; top < height; top += rows) {
            game.ComposePart(band, 0, top, -1);
            for (int row = 0; row < rows && top + row < height; ++row)
                ToRgbWords(band.Row(row), width, words.data() + static_cast<std::size_t>(row) * width);
            benchmark::DoNotOptimize(words.data());
        }
    }
}

BENCHMARK(BM_DrawBoard)->Args({1920, 1080})->Args({1280, 1024})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBoardFading)->Args({1920, 1080})->Args({1280, 1024})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintInStrips)->Args({1920, 1080})->Args({1280, 1024})->Unit(benchmark::kMillisecond);

}  // namespace
