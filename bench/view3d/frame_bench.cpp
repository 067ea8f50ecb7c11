// The 3D frame on a real GL canvas (Mesa's llvmpipe under Xvfb here):
// DrawFrame and the buffer swap with the 144 tiles of the default layout,
// the background, emboss on and off; beside it the floor, a frame that only
// clears, draws the background quad and swaps (the layout editor with no
// tile). And LoadTileSet at the three texture sizes.
//
//   xvfb-run -a -s "-screen 0 2048x1536x24" build*/bench/view3d_frame_bench
//
// Each frame ends with glFinish, so the time is that of the drawing and not
// of queueing it. With a software rasteriser the swap (an XPutImage of the
// whole canvas) is a large part of every frame, floor included.

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "view3d/my_gl_canvas.h"
#include "view3d/zorvek_gl.h"

namespace {

ZorvekGL* game = nullptr;
wxFrame* frame = nullptr;
MyGLCanvas* canvas = nullptr;

void Flush() {
    for (int i = 0; i < 3; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

bool Resize(int width, int height) {
    frame->SetClientSize(width, height);
    for (int i = 0; i < 100 && (game->canvasWidth != width || game->canvasHeight != height); ++i) {
        Flush();
        wxMilliSleep(5);
    }
    return game->canvasWidth == width && game->canvasHeight == height;
}

bool Frame() {
    if (!canvas->RenderFrame()) return false;
    glFinish();
    return true;
}

void BM_Frame(benchmark::State& state) {
    if (!Resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the canvas cannot take that size");
        return;
    }
    game->editorMode = false;
    game->bumpMapping = state.range(2) != 0;
    for (auto _ : state)
        if (!Frame()) state.SkipWithError("no frame");
}
BENCHMARK(BM_Frame)
    ->ArgNames({"w", "h", "emboss"})
    ->Args({1280, 1024, 0})->Args({1280, 1024, 1})->Args({1920, 1080, 0})->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

void BM_Floor(benchmark::State& state) {
    if (!Resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the canvas cannot take that size");
        return;
    }
    game->editorMode = true;
    game->editor.Clear();
    for (auto _ : state)
        if (!Frame()) state.SkipWithError("no frame");
    game->editorMode = false;
}
BENCHMARK(BM_Floor)->ArgNames({"w", "h"})->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Reading the tile set, scaling it to 9 x 5 faces of the size, and making
// the 43 faces and their height maps into textures.
void BM_LoadTileSet(benchmark::State& state) {
    game->textureSize = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        if (!game->LoadTileSet(false)) state.SkipWithError("tile set unreadable");
        glFinish();
    }
    game->textureSize = 64;
}
BENCHMARK(BM_LoadTileSet)->ArgName("size")->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    wxInitAllImageHandlers();
    game = new ZorvekGL;
    const std::string data = ZORVEK_DATA_DIR "/";
    game->tileSetsFolder = data + "Tilesets/";
    game->tileSetFile = "Numbers.png";
    game->backgroundsFolder = data + "Backgrounds/";
    game->backgroundFile = "Fujiyama.jpg";
    game->texturesFolder = data + "Textures/";
    game->sideTextureFile = "Side_Wood.png";
    game->board.layoutFolder = data + "Layouts/";
    game->board.layoutFile = "Default.zvl";
    if (!game->board.LoadLayout()) {
        std::fprintf(stderr, "the data files in %s cannot be read\n", ZORVEK_DATA_DIR);
        return 1;
    }
    game->board.SetRandomSeed(1);
    game->board.NewGame();

    frame = new wxFrame(nullptr, wxID_ANY, "Zorvek 3D frame benchmark");
    frame->SetClientSize(1280, 1024);
    wxGLAttributes attributes;
    bool multiSample = false;
    std::int32_t samples = 4;
    if (!MyGLCanvas::ChooseAttributes(multiSample, samples, attributes)) {
        std::fprintf(stderr, "no GL visual\n");
        return 1;
    }
    canvas = new MyGLCanvas(frame, *game, attributes);
    frame->Show();
    for (int i = 0; i < 400 && !canvas->IsInitialised(); ++i) {
        canvas->Refresh(false);
        Flush();
        wxMilliSleep(5);
    }
    if (!canvas->IsInitialised()) {
        std::fprintf(stderr, "the canvas never painted\n");
        return 1;
    }
    std::fprintf(stderr, "%s | %s | %s%s\n", game->Vendor().c_str(), game->Renderer().c_str(),
                 game->Version().c_str(), game->combinePath ? " | single-pass emboss" : " | multi-pass emboss");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    frame->Destroy();
    Flush();
    wxEntryCleanup();
    delete game;
    return 0;
}
