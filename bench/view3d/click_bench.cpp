// ClickAt, the picking of one click, on the dealt default layout at
// 1024 x 768 with the board leaning toward a corner: a click on a free tile
// of level 0 (tried after all the others), a click on empty space (every
// free tile tried, none hit), and in the layout editor a click on empty
// space with remove (all 144 tiles tried) and without (all 3135 candidate
// places tried, none hit: the worst case of a click).
//
//   build*/bench/view3d_click_bench
//
// What could flatter the figures: no display and no OpenGL here; the tile
// matrices are computed once as the renderer computes them while drawing,
// and the same click repeats with warm caches.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>

#include "view3d/zorvek3d.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The matrices a frame would have drawn the tiles with.
void Drawn(Zorvek3D& game, LayoutGrid& grid) {
    game.PlaceTiles(grid);
    const gl_math::Mat4 tilt = game.TiltMatrix();
    for (int i = 0; i < kTileCount; ++i)
        game.tileMatrices[i] = scene::TileModelMatrix(scene::StoredPosition(grid.tiles[i]), tilt);
}

Zorvek3D& Game() {
    static Zorvek3D* game = [] {
        auto* g = new Zorvek3D;
        g->board.layoutFolder = ZORVEK_DATA_DIR "/Layouts/";
        g->board.layoutFile = "Default.zvl";
        if (!g->board.LoadLayout()) return static_cast<Zorvek3D*>(nullptr);
        g->board.SetRandomSeed(7);
        g->board.NewGame();
        g->canvasWidth = kWidth;
        g->canvasHeight = kHeight;
        g->SetProjection();
        g->ApplyCamera();
        g->tilt = scene::Tilt{0.3f, 0.2f, 0.0f};
        return g;
    }();
    return *game;
}

// The pixel of the middle of the free tile tried last.
void LastFreeTile(Zorvek3D& game, int& x, int& y) {
    for (int i = 0; i < kTileCount; ++i) {
        const TileRecord& t = game.board.tiles[i];
        if (t.face == EmptyCell || t.free != 1) continue;
        const gl_math::Vec3 p = game.FaceCentreOnCanvas(i);
        if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) continue;
        x = static_cast<int>(p.x);
        y = static_cast<int>(p.y);
        return;
    }
}

void BM_ClickFreeTile(benchmark::State& state) {
    Zorvek3D& game = Game();
    game.editorMode = false;
    Drawn(game, game.board);
    int x = -1, y = -1;
    LastFreeTile(game, x, y);
    if (x < 0) {
        state.SkipWithError("no free tile on the canvas");
        return;
    }
    for (auto _ : state) {
        game.board.SelectedTile = EmptyCell;
        game.ClickAt(x, y, false);
        benchmark::DoNotOptimize(game.board.SelectedTile);
    }
    if (game.board.SelectedTile == EmptyCell) state.SkipWithError("the click hit nothing");
}
BENCHMARK(BM_ClickFreeTile)->Unit(benchmark::kMicrosecond);

void BM_ClickEmptySpace(benchmark::State& state) {
    Zorvek3D& game = Game();
    game.editorMode = false;
    Drawn(game, game.board);
    for (auto _ : state) {
        game.ClickAt(2, kHeight - 2, false);
        benchmark::DoNotOptimize(game.board.SelectedTile);
    }
}
BENCHMARK(BM_ClickEmptySpace)->Unit(benchmark::kMicrosecond);

void BM_EditorClickEmptySpace(benchmark::State& state) {
    Zorvek3D& game = Game();
    game.editorMode = true;
    std::copy(std::begin(game.board.mask), std::end(game.board.mask), std::begin(game.editor.mask));
    game.editor.Renumber();
    Drawn(game, game.editor);
    const bool remove = state.range(0) != 0;
    for (auto _ : state) {
        game.ClickAt(2, kHeight - 2, remove);
        benchmark::DoNotOptimize(game.editor.count);
    }
    game.editorMode = false;
    if (game.editor.count != kTileCount) state.SkipWithError("the click changed the layout");
}
BENCHMARK(BM_EditorClickEmptySpace)->Arg(0)->Arg(1)->ArgName("remove")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
