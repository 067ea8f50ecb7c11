// The renderer on a real GL canvas (Mesa through GLX under Xvfb in CI): each
// test reads a frame back with glReadPixels and compares it with a frame
// that differs in one setting. ctest runs the program twice, once with the
// driver's extensions and once with ZORVEK_GL_NO_EXTENSIONS=1, so both the
// single-pass emboss with vertex buffers and the multi-pass emboss with
// client arrays are drawn.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include "view3d/my_gl_canvas.h"
#include "view3d/zorvek_gl.h"

namespace {

using gl_math::Vec3;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

std::string DataDir() { return ZORVEK_DATA_DIR "/"; }

void Flush() {
    for (int i = 0; i < 3; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// Records message boxes and answers them without showing them.
class MessageHook : public wxModalDialogHook {
public:
    MessageHook() { Register(); }
    ~MessageHook() override { Unregister(); }
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
    friend bool operator==(const Rgb& x, const Rgb& y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
        return os << '(' << c.r << ' ' << c.g << ' ' << c.b << ')';
    }
};

// A frame as read back, rows from the top.
struct Picture {
    std::vector<unsigned char> rgb;
    Rgb At(int x, int y) const {
        const unsigned char* p = &rgb[((kHeight - 1 - y) * kWidth + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    }
    bool operator==(const Picture& other) const { return rgb == other.rgb; }
};

struct Difference {
    int pixels = 0;      // pixels that differ at all
    int darker = 0;      // of those, darker in the second picture in every channel that changed
    int large = 0;       // pixels with a channel differing by more than `tolerance`
};

Difference Compare(const Picture& a, const Picture& b, int tolerance = 0) {
    Difference d;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            if (p == q) continue;
            ++d.pixels;
            if (q.r <= p.r && q.g <= p.g && q.b <= p.b) ++d.darker;
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance)
                ++d.large;
        }
    }
    return d;
}

// A game of the Default layout on a frame of its own with a GL canvas.
struct Scene {
    explicit Scene(bool hideExtensions, const std::string& backgrounds = DataDir() + "Backgrounds/") {
        game = std::make_unique<ZorvekGL>();
        game->hideExtensions = hideExtensions || glExt::ExtensionsHiddenByEnvironment();
        ZorvekGL& g = *game;
        g.languageFolder = DataDir() + "Language/";
        g.LoadLanguageFile("English.txt");
        g.tileSetsFolder = DataDir() + "Tilesets/";
        g.tileSetFile = "Numbers.png";
        g.backgroundsFolder = backgrounds;
        g.backgroundFile = "Fujiyama.jpg";
        g.texturesFolder = DataDir() + "Textures/";
        g.sideTextureFile = "";
        g.board.layoutFolder = DataDir() + "Layouts/";
        g.board.layoutFile = "Default.zvl";
        if (!g.board.LoadLayout()) return;
        g.board.SetRandomSeed(11);
        g.board.NewGame();
        g.board.SelectedTile = g.board.SecondTile = EmptyCell;
        g.board.HintShown = false;
        // The pictures are those of the camera at its own distance; the
        // fitted camera has a case of its own.
        g.preferences.fitBoard = false;

        frame = new wxFrame(nullptr, wxID_ANY, "Zorvek 3D test");
        frame->SetClientSize(kWidth, kHeight);
        wxGLAttributes attributes;
        bool multiSample = false;
        std::int32_t samples = 4;
        if (!MyGLCanvas::ChooseAttributes(multiSample, samples, attributes)) return;
        canvas = new MyGLCanvas(frame, g, attributes);
        frame->Show();
        for (int i = 0; i < 200 && !canvas->IsInitialised(); ++i) {
            canvas->Refresh(false);
            Flush();
            wxMilliSleep(5);
        }
        // Without a pointer the board is tilted toward nothing.
        g.ResetTilt();
        g.TiltBoard(0, 0, 0);
    }
    ~Scene() {
        if (!frame) return;
        frame->Destroy();
        Flush();
    }
    bool Ready() const { return canvas && canvas->IsInitialised() && game->canvasWidth == kWidth; }

    Picture Render() {
        Picture picture;
        picture.rgb.resize(kWidth * kHeight * 3);
        if (!game->canvas.makeCurrent || !game->canvas.makeCurrent()) return picture;
        game->DrawFrame();
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
        canvas->SwapBuffers();
        return picture;
    }

    // Where a point of tile `tile` (its own coordinates) lands on the canvas,
    // through the matrices of the last frame.
    Vec3 PixelOf(int tile, const Vec3& local) const {
        const gl_math::Mat4 m =
            gl_math::Multiply(game->projection, gl_math::Multiply(game->cameraCopy, game->tileMatrices[tile]));
        const Vec3 n = gl_math::TransformPoint(m, local);
        return Vec3{(n.x + 1) * kWidth / 2, (1 - n.y) * kHeight / 2, n.z};
    }
    // A free tile whose face centre lies inside the canvas.
    int FreeTileOnCanvas(int level) const {
        for (int i = kTileCount - 1; i >= 0; --i) {
            const TileRecord& t = game->board.tiles[i];
            if (t.face == EmptyCell || t.free != 1 || t.level != level) continue;
            const Vec3 p = PixelOf(i, Vec3{7.5f, 10, 10});
            if (p.x > 10 && p.x < kWidth - 10 && p.y > 10 && p.y < kHeight - 10) return i;
        }
        return -1;
    }

    std::unique_ptr<ZorvekGL> game;
    wxFrame* frame = nullptr;
    MyGLCanvas* canvas = nullptr;
};

class GLPixels : public testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<Scene>(false);
        ASSERT_TRUE(scene->Ready()) << "no GL canvas";
        game = scene->game.get();
    }
    void TearDown() override { scene.reset(); }

    Picture Render() { return scene->Render(); }

    MessageHook hook;  // no message box may wait for an answer
    std::unique_ptr<Scene> scene;
    ZorvekGL* game = nullptr;
};

TEST_F(GLPixels, ProbeReportsTheDriverAndChoosesThePath) {
    EXPECT_FALSE(game->Vendor().empty());
    EXPECT_NE(game->Version().find("Mesa"), std::string::npos) << game->Version();
    EXPECT_NE(game->Renderer().find("llvmpipe"), std::string::npos) << game->Renderer();
    if (glExt::ExtensionsHiddenByEnvironment()) {
        EXPECT_FALSE(game->combinePath || game->useVertexBuffers || game->hasMultisample);
        EXPECT_EQ(game->textureCount, ZorvekGL::kTextureCount);
    } else {
        EXPECT_TRUE(game->combinePath);
        EXPECT_TRUE(game->useVertexBuffers);
        EXPECT_GE(game->textureUnits, 2);
        EXPECT_EQ(game->textureCount, ZorvekGL::kCombineTextureCount);
        EXPECT_NE(game->glBindBufferARB, nullptr);
    }
}

TEST_F(GLPixels, BackgroundPictureIsDrawnBehindTheBoard) {
    const Picture with = Render();
    game->backgroundFile.clear();
    const Picture without = Render();
    // A corner shows the picture, or else the background colour.
    const Colour c = game->backgroundColor;
    EXPECT_EQ(without.At(2, 2), (Rgb{c.r, c.g, c.b}));
    EXPECT_FALSE(with.At(2, 2) == without.At(2, 2));
    EXPECT_GT(Compare(with, without).pixels, kWidth * kHeight / 4);
}

TEST_F(GLPixels, PausedFacesAreBlankTintedAndNotHighlighted) {
    game->board.Paused = true;
    const Picture paused = Render();
    game->board.SelectedTile = static_cast<std::uint16_t>(scene->FreeTileOnCanvas(1));
    game->board.HintShown = true;
    EXPECT_EQ(Render(), paused) << "a highlight shows while paused";

    // Another deal of the same layout looks the same while paused...
    game->board.SetRandomSeed(12);
    game->board.NewGame();
    game->board.Paused = true;
    EXPECT_EQ(Render(), paused);
    // ...but not in play.
    game->board.Paused = false;
    const Picture playing = Render();
    EXPECT_GT(Compare(paused, playing).pixels, 500);

    // The blank faces carry the level colours.
    game->board.Paused = true;
    game->levelColors[0] = Colour{255, 0, 0, 255};
    const Picture red = Render();
    const Difference d = Compare(paused, red);
    EXPECT_GT(d.pixels, 500);
    EXPECT_EQ(d.darker, d.pixels);
}

TEST_F(GLPixels, SelectedTileHasTheDarkShell) {
    game->backgroundFile.clear();
    const Picture plain = Render();
    const int tile = scene->FreeTileOnCanvas(0);
    ASSERT_GE(tile, 0);
    game->board.SelectedTile = static_cast<std::uint16_t>(tile);
    const Picture selected = Render();
    const Difference d = Compare(plain, selected);
    EXPECT_GT(d.pixels, 50);
    EXPECT_EQ(d.darker, d.pixels);
    const Vec3 p = scene->PixelOf(tile, Vec3{7.5f, 10, 10});
    const Rgb before = plain.At(int(p.x), int(p.y)), after = selected.At(int(p.x), int(p.y));
    EXPECT_NEAR(after.Sum(), before.Sum() / 2, 12) << before << " -> " << after;
    // Taken away, the shell goes.
    game->board.SelectedTile = EmptyCell;
    EXPECT_EQ(Render(), plain);
}

TEST_F(GLPixels, ShadowsDarkenTheLevelBelowOnlyWhenOn) {
    game->backgroundFile.clear();
    game->shadows = true;
    const Picture on = Render();
    game->shadows = false;
    const Picture off = Render();
    const Difference d = Compare(off, on);
    EXPECT_GT(d.pixels, 100);
    EXPECT_EQ(d.darker, d.pixels);
    // What falls where comes from the board's shadow flags.
    for (ShadowFlags& flags : game->board.shadows) flags = ShadowFlags{};
    game->shadows = true;
    EXPECT_EQ(Render(), off);
}

TEST_F(GLPixels, FadingTileRisesAndTheEffectEnds) {
    game->backgroundFile.clear();
    const int a = scene->FreeTileOnCanvas(0);
    ASSERT_GE(a, 0);
    int b = -1;
    for (int i = 1; i < kTileCount && b < 0; ++i)
        if (i != a && game->board.tiles[i].free == 1 && game->board.tiles[i].face != EmptyCell) b = i;
    Render();  // the matrices of the board at rest
    const Vec3 home = scene->PixelOf(a, Vec3{7.5f, 10, 10});
    game->removedTile[0] = a;
    game->removedTile[1] = b;
    game->removedFace[0] = game->board.tiles[a].face;
    game->removedFace[1] = game->board.tiles[b].face;
    game->board.tiles[a].face = game->board.tiles[b].face = EmptyCell;
    const Picture removed = Render();

    std::int64_t now = 0;
    game->effectClock = [&now] { return now; };
    game->removeTileTime = 1000;
    game->effectRunning = true;
    now = 500;  // alpha 128: 31.75 units up
    const Picture fading = Render();
    ASSERT_TRUE(game->effectRunning);
    EXPECT_GT(Compare(removed, fading).pixels, 20);
    // Toward the viewer: drawn larger, so its face centre moved away from
    // the middle of the canvas, and its pixels changed there.
    const Vec3 risen = scene->PixelOf(a, Vec3{7.5f, 10, 10 + (255 - 128) * 0.25f});
    EXPECT_GT(std::abs(risen.x - kWidth / 2.0f), std::abs(home.x - kWidth / 2.0f));
    EXPECT_FALSE(fading.At(int(risen.x), int(risen.y)) == removed.At(int(risen.x), int(risen.y)));

    // Drawn without a depth test, it shows over a tile drawn before it that
    // stands nearer to the viewer: tile 0, put just above its risen face.
    ASSERT_NE(b, 0);
    const Vec3 s = scene::StoredPosition(game->board.tiles[a]);
    scene::SetStoredPosition(game->board.tiles[0], Vec3{s.x, s.y, s.z - (255 - 128) * 0.25f - 5});
    game->effectRunning = false;
    const Picture covered = Render();
    const std::uint8_t zeroFace = game->board.tiles[0].face;
    game->board.tiles[0].face = EmptyCell;
    const Picture uncovered = Render();
    game->board.tiles[0].face = zeroFace;
    const int px = int(risen.x), py = int(risen.y);
    ASSERT_FALSE(covered.At(px, py) == uncovered.At(px, py)) << "tile 0 does not cover the risen face";
    game->effectRunning = true;
    EXPECT_FALSE(Render().At(px, py) == covered.At(px, py));

    now = 1000;
    game->RebuildScene();
    EXPECT_EQ(Render(), removed);
    EXPECT_FALSE(game->effectRunning);
    EXPECT_EQ(game->removedTile[0], EmptyCell);
}

TEST_F(GLPixels, SidesWithAndWithoutASideTexture) {
    game->backgroundFile.clear();
    const Picture coloured = Render();
    game->sidesColor = Colour{0, 0, 255, 255};
    const Picture blue = Render();
    EXPECT_GT(Compare(coloured, blue).pixels, 100) << "sides without a texture take SidesColor";

    game->sideTextureFile = "Side_Jade.png";
    ASSERT_TRUE(game->LoadSideTexture());
    const Picture textured = Render();
    EXPECT_GT(Compare(blue, textured).pixels, 100);
    game->sidesColor = Colour{255, 0, 0, 255};
    EXPECT_EQ(Render(), textured) << "textured sides take the level colour, not SidesColor";
}

TEST_F(GLPixels, UnreadableFilesKeepTheTexturesMadeBefore) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("zorvek3d_pixels_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "Broken.jpg") << "not a picture";
    std::ofstream(folder / "Broken.png") << "not a picture";
    const Picture before = Render();

    hook.messages.clear();
    game->backgroundsFolder = folder.string() + "/";
    game->backgroundFile = "Broken.jpg";
    EXPECT_FALSE(game->LoadBackground());
    game->tileSetsFolder = folder.string() + "/";
    game->tileSetFile = "Broken.png";
    EXPECT_FALSE(game->LoadTileSet());
    game->texturesFolder = folder.string() + "/";
    game->sideTextureFile = "Broken.png";
    EXPECT_FALSE(game->LoadSideTexture());
    game->sideTextureFile.clear();
    game->backgroundFile = "Fujiyama.jpg";
    EXPECT_EQ(Render(), before);
    ASSERT_EQ(hook.messages.size(), 3u);
    EXPECT_EQ(hook.messages[0].rfind("Broken.jpg : ", 0), 0u) << hook.messages[0];
    EXPECT_EQ(hook.messages[1].rfind("Broken.png : ", 0), 0u) << hook.messages[1];
    fs::remove_all(folder);
}

// Faces large enough to show their symbols.
void ZoomIn(ZorvekGL& game) {
    game.camera.position.z = 90;
    game.ApplyCamera();
    game.backgroundFile.clear();
}

// Whether the plain picture has an edge (a strong change of brightness)
// within `radius` pixels of (x, y).
bool NearAnEdge(const Picture& picture, int x, int y, int radius) {
    const int here = picture.At(x, y).Sum();
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u < 0 || v < 0 || u >= kWidth || v >= kHeight) continue;
            if (std::abs(picture.At(u, v).Sum() - here) > 90) return true;
        }
    return false;
}

TEST_F(GLPixels, EmbossChangesTheFaceAlongTheSymbolsOnly) {
    ZoomIn(*game);
    game->bumpMapping = false;
    const Picture plain = Render();
    game->bumpMapping = true;
    const Picture embossed = Render();
    int changed = 0, onEdges = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb p = plain.At(x, y), q = embossed.At(x, y);
            if (std::abs(p.r - q.r) <= 16 && std::abs(p.g - q.g) <= 16 && std::abs(p.b - q.b) <= 16) continue;
            ++changed;
            if (NearAnEdge(plain, x, y, 3)) ++onEdges;
        }
    EXPECT_GT(changed, 500) << "no relief";
    EXPECT_GE(onEdges, changed * 95 / 100) << "relief away from the symbols' edges";
}

// The pick goes through the matrices the frame was drawn with: the pixel
// where a free tile's face centre is drawn selects that tile, tilted or not.
TEST_F(GLPixels, ClickOnAFaceSelectsThatTile) {
    // Clicks the drawn centre of every free tile's face (`centre` in the
    // tile's own coordinates); returns how many were on the canvas.
    auto clickEveryFreeTile = [this](const Vec3& centre, const char* view) {
        Render();
        int clicked = 0;
        for (int i = 0; i < kTileCount; ++i) {
            if (game->board.tiles[i].free != 1) continue;
            const Vec3 p = scene->PixelOf(i, centre);
            if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) continue;
            game->board.SelectedTile = EmptyCell;
            game->ClickAt(int(p.x), int(p.y), false);
            EXPECT_EQ(game->board.SelectedTile, i) << view;
            ++clicked;
        }
        return clicked;
    };
    EXPECT_GT(clickEveryFreeTile(Vec3{7.5f, 10, 10}, "at rest"), 20);
    game->TiltBoard(0.25f, -0.2f, 0);
    EXPECT_GT(clickEveryFreeTile(Vec3{7.5f, 10, 10}, "tilted"), 20);
    // The flat view: orthographic, sheared boxes, no camera or tilt.
    game->view2D = true;
    game->RebuildScene();
    ASSERT_TRUE(game->ResetDrawingState());
    EXPECT_GT(clickEveryFreeTile(Vec3{10, 12.5f, 10}, "flat view"), 20);
    // Empty space clears the selection.
    game->ClickAt(1, 1, false);
    EXPECT_EQ(game->board.SelectedTile, EmptyCell);
}

// Fitted to the window, the camera comes nearer: the layout reaches the
// canvas's edge on the side that binds, no box leaves it, and a click still
// finds the tile drawn under it.
TEST_F(GLPixels, TheFittedBoardFillsTheCanvasAndClicksStillHit) {
    game->preferences.fitBoard = true;
    game->RebuildScene();
    Render();
    float reachX = 0, reachY = 0;
    for (int i = 0; i < kTileCount; ++i)
        for (float x : {0.0f, 15.0f})
            for (float y : {0.0f, 20.0f}) {
                const Vec3 p = scene->PixelOf(i, Vec3{x, y, 10});
                reachX = std::max(reachX, std::abs(p.x - kWidth / 2.0f) / (kWidth / 2.0f));
                reachY = std::max(reachY, std::abs(p.y - kHeight / 2.0f) / (kHeight / 2.0f));
            }
    EXPECT_LE(std::max(reachX, reachY), 1.0f);
    EXPECT_GE(std::max(reachX, reachY), 0.9f);
    const int tile = scene->FreeTileOnCanvas(0);
    ASSERT_GE(tile, 0);
    const Vec3 p = scene->PixelOf(tile, Vec3{7.5f, 10, 10});
    game->board.SelectedTile = EmptyCell;
    game->ClickAt(int(p.x), int(p.y), false);
    EXPECT_EQ(game->board.SelectedTile, tile);
}

TEST(GLCanvasVisual, SampleCountsTheDisplayLacksFallBack) {
    // Xvfb's GLX offers 4 samples at the most.
    struct Case {
        bool multiSample;
        std::int32_t samples;
        bool multiSampleAfter;
        std::int32_t samplesAfter;
    } cases[] = {
        {true, 4, true, 4},
        {true, 64, true, 4},
        {false, 64, false, 64},
    };
    for (const Case& c : cases) {
        bool multiSample = c.multiSample;
        std::int32_t samples = c.samples;
        wxGLAttributes attributes;
        EXPECT_TRUE(MyGLCanvas::ChooseAttributes(multiSample, samples, attributes));
        EXPECT_EQ(multiSample, c.multiSampleAfter) << c.samples;
        EXPECT_EQ(samples, c.samplesAfter);
    }
}

TEST(GLPixelPaths, BothEmbossPathsAgree) {
    MessageHook hook;
    Scene single(false);
    Scene multi(true);
    ASSERT_TRUE(single.Ready() && multi.Ready());
    EXPECT_FALSE(multi.game->combinePath);
    for (Scene* s : {&single, &multi}) ZoomIn(*s->game);
    const Picture a = single.Render();
    const Picture b = multi.Render();
    const Difference d = Compare(a, b, 6);
    EXPECT_LE(d.large, kWidth * kHeight / 200) << d.pixels << " pixels differ";
}

TEST_F(GLPixels, EditorShowsBlankTilesInLevelColours) {
    game->backgroundFile.clear();
    game->editorMode = true;
    game->editor.Clear();
    game->PlaceTiles(game->editor);
    const Picture empty = Render();
    for (int c = 10; c < 20; c += 2) game->editor.mask[CellIndex(0, 8, c)] = 1;
    game->editor.RebuildFromMask();
    game->editor.NumberTiles();
    game->PlaceTiles(game->editor);
    const Picture five = Render();
    EXPECT_GT(Compare(empty, five).pixels, 200);
}

}  // namespace
