// The 2D renderer without a window: layout, composition read back from the
// back buffer, hit test and the layout editor's clicks.

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "view2d/zorvek2d.h"

// Found by argument lookup, so it lives beside PixelRgba.
inline std::ostream& operator<<(std::ostream& os, const PixelRgba& p) {
    return os << '(' << int(p.r) << ' ' << int(p.g) << ' ' << int(p.b) << ')';
}

namespace {

// Faces are solid colours that tell them apart after rescaling.
PixelRgba FaceColour(int face) {
    return PixelRgba{static_cast<std::uint8_t>(10 + 5 * face), 40, static_cast<std::uint8_t>(250 - 5 * face), 255};
}

// A 9 x 5 tile set of 40 x 40 faces, face i in FaceColour(i).
PixelImage SolidTileSet() {
    PixelImage image(360, 200, 3);
    for (int face = 0; face < 43; ++face) {
        const int row = face < 27 ? face / 9 : face < 35 ? 3 : 4;
        const int column = face < 27 ? face % 9 : face < 35 ? face - 27 : face - 35;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) image.SetPixel(column * 40 + x, row * 40 + y, FaceColour(face));
    }
    return image;
}

// Lanczos keeps the inside of a solid face within 2 levels.
testing::AssertionResult Near(const PixelRgba& got, const PixelRgba& want) {
    if (std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 && std::abs(got.b - want.b) <= 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << got << " is not near " << want;
}

// dst + (src - dst) * a / 255 for each channel, as the blits compute it.
PixelRgba Blend(const PixelRgba& dst, const PixelRgba& src, int a) {
    auto mix = [a](int d, int s) { return static_cast<std::uint8_t>(d + (s - d) * a / 255); };
    return PixelRgba{mix(dst.r, src.r), mix(dst.g, src.g), mix(dst.b, src.b), 255};
}

const PixelRgba kShade{0, 0, 0, 255};

// The shipped pictures: ctest names the sources and the copy beside the
// programs; run by hand, the program falls back to the sources it was built
// from.
std::string DataFolder() {
    const char* source = std::getenv("ZORVEK_SOURCE_DIR");
    if (source != nullptr && *source != '\0') return std::string(source) + "/data/";
    const char* runtime = std::getenv("ZORVEK_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') return std::string(runtime) + "/";
    return ZORVEK_DATA_DIR "/";
}

// Anchors of the probe layout ("row column level" per line):
//   kLonely   a free tile alone at the left, its left and bottom sides bare;
//   kUpper    on level 1, above kUnder, with its right neighbour place on
//             level 1 empty and kRight below it: it shadows kRight (flags 7, 5);
//   130 filler tiles on level 0 from column 8 on, and 10 of them on level 1.
using Anchor = std::tuple<int, int, int>;  // level, row, column
const Anchor kLonely{0, 8, 2};
const Anchor kUnder{0, 2, 2};
const Anchor kRight{0, 2, 4};
const Anchor kUpper{1, 2, 2};

std::string ProbeLayoutText() {
    std::vector<Anchor> anchors = {kLonely, kUnder, kRight, kUpper};
    for (int row = 0; row <= 18; row += 2)
        for (int column = 8; column <= 32; column += 2) anchors.emplace_back(0, row, column);
    for (int column = 8; column <= 26; column += 2) anchors.emplace_back(1, 0, column);
    std::string text;
    for (const auto& [level, row, column] : anchors)
        text += std::to_string(row) + " " + std::to_string(column) + " " + std::to_string(level) + "\r\n";
    return text;
}

// The toolkit's base and its image readers, started once for each suite.
class WithImageReaders : public testing::Test {
protected:
    static void SetUpTestSuite() {
        initializer_ = std::make_unique<wxInitializer>();
        wxInitAllImageHandlers();
    }
    static void TearDownTestSuite() { initializer_.reset(); }

private:
    static std::unique_ptr<wxInitializer> initializer_;
};

std::unique_ptr<wxInitializer> WithImageReaders::initializer_;

class Renderer : public WithImageReaders {
protected:
    void SetUp() override {
        // A folder of each test's own: ctest runs several at once.
        folder_ = testing::TempDir() + "renderer_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::create_directories(folder_);
        const std::string layout = ProbeLayoutText();
        std::FILE* file = std::fopen((folder_ + "probe.zvl").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(layout.data(), 1, layout.size(), file);
        std::fclose(file);
        game.board.layoutFolder = folder_;
        game.board.layoutFile = "probe.zvl";
        ASSERT_TRUE(game.board.LoadLayout());
        game.board.SetRandomSeed(7);
        game.board.NewGame();
        game.backgroundColor = Colour{0, 160, 0, 255};
        game.borderSize = 5;
        game.shadowSize = 10;
        game.tileImages.SetLoadedImage(SolidTileSet());
        // These cases check the whole-grid sizing; fitting has its own below.
        game.preferences.fitBoard = false;
        game.ResizeCanvas(800, 600);
        ASSERT_EQ(game.tileImages.FaceWidth(), 44);
        W = game.tileImages.FaceWidth();
        H = game.tileImages.FaceHeight();
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    int Tile(const Anchor& a) const {
        const auto& [level, row, column] = a;
        return game.board.grid[CellIndex(level, row, column)];
    }
    // A point of a tile's face, (fx, fy) from the face's top-left corner.
    int FaceX(int tile, int fx = -1) const { return game.TileX(tile) + D + (fx < 0 ? W / 2 : fx); }
    int FaceY(int tile, int fy = -1) const { return game.TileY(tile) + (fy < 0 ? H / 2 : fy); }
    PixelRgba At(int x, int y) const { return game.backBuffer.GetPixel(x, y); }
    PixelRgba FaceCentre(int tile) const { return At(FaceX(tile), FaceY(tile)); }
    // The tile a click at (x, y) selects, from a board with no selection.
    int ClickSelects(int x, int y) {
        game.board.SelectedTile = EmptyCell;
        game.ClickAt(x, y, false);
        return game.board.SelectedTile;
    }

    Zorvek2D game;
    int W = 0, H = 0;
    const int D = 5, S = 10;
    std::string folder_;
};

TEST_F(Renderer, TitleNamesTheEditionAndNothingIsDrawnWithoutABackBuffer) {
    Zorvek2D fresh;
    EXPECT_EQ(fresh.title, "Zorvek 4.1d 2D");
    EXPECT_FALSE(fresh.DrawBoard());
}

TEST_F(Renderer, LevelsStepUpAndRightByTheBorder) {
    EXPECT_EQ(game.TileX(Tile(kUpper)) - game.TileX(Tile(kUnder)), D);
    EXPECT_EQ(game.TileY(Tile(kUpper)) - game.TileY(Tile(kUnder)), -D);
    EXPECT_EQ(game.TileX(Tile(kRight)) - game.TileX(Tile(kUnder)), W);
    EXPECT_EQ(game.TileY(Tile(kLonely)) - game.TileY(Tile(kUnder)), 3 * H);
}

// The union of all sprites, removed tiles included, is centred; so is the
// layout editor's grid of all five levels, from side to side.
TEST_F(Renderer, ResizingCentresTheBoardAndRemovingTilesNeverMovesIt) {
    for (const auto& [width, height] : {std::pair{800, 600}, {1280, 1024}, {1001, 703}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        game.ResizeCanvas(width, height);
        W = game.tileImages.FaceWidth();
        H = game.tileImages.FaceHeight();
        int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
        for (int t = 0; t < kTileCount; ++t) {
            minX = std::min(minX, game.TileX(t));
            maxX = std::max(maxX, game.TileX(t) + W + D);
            minY = std::min(minY, game.TileY(t));
            maxY = std::max(maxY, game.TileY(t) + H + D);
        }
        EXPECT_LE(std::abs(minX - (width - maxX)), 1);
        EXPECT_LE(std::abs(minY - (height - maxY)), 1);
        const int gridRight = game.editor.cellX[4][0][33] + D + W / 2;
        EXPECT_LE(std::abs(game.editor.cellX[0][0][0] - (width - gridRight)), 1);
    }

    std::vector<std::pair<int, int>> before;
    for (int t = 0; t < kTileCount; ++t) before.emplace_back(game.TileX(t), game.TileY(t));
    // Every tile but one is gone, the outermost ones included.
    for (int t = 0; t < kTileCount; ++t)
        if (t != Tile(kUnder)) game.board.tiles[t].face = EmptyCell;
    game.RebuildScene();
    for (int t = 0; t < kTileCount; ++t) {
        EXPECT_EQ(game.TileX(t), before[t].first) << "tile " << t;
        EXPECT_EQ(game.TileY(t), before[t].second) << "tile " << t;
    }
}

TEST_F(Renderer, OnlyTheFaceOfTheTopmostTileIsHit) {
    const int lonely = Tile(kLonely);
    const int upper = Tile(kUpper);
    const int right = Tile(kRight);
    ASSERT_TRUE(game.board.tiles[lonely].free && game.board.tiles[upper].free && game.board.tiles[right].free);
    const int lx = game.TileX(lonely), ly = game.TileY(lonely);
    const struct {
        const char* what;
        int x, y;
        int selects;
    } cases[] = {
        {"face centre", FaceX(lonely), FaceY(lonely), lonely},
        {"face top-left pixel", lx + D, ly, lonely},
        {"face bottom-right pixel", lx + D + W - 1, ly + H - 1, lonely},
        {"left side", lx + D / 2, ly + H / 2, EmptyCell},
        {"just left of the face", lx + D - 1, ly + H / 2, EmptyCell},
        {"bottom side", lx + D + W / 2, ly + H + D / 2, EmptyCell},
        {"just below the face", lx + D + W / 2, ly + H, EmptyCell},
        {"just right of the face", lx + D + W, ly + H / 2, EmptyCell},
        // kUpper's face reaches D pixels over kRight's face.
        {"upper face over a lower face", game.TileX(right) + D + 1, game.TileY(upper) + H - D - 1, upper},
        // The visible part of kUpper's shadow lies on kRight's face.
        {"shadow on the lower tile", game.TileX(upper) + W + D + 2, game.TileY(upper) + D + H / 2 - 2, right},
        {"nowhere", 2, 2, EmptyCell},
    };
    for (const auto& c : cases) EXPECT_EQ(ClickSelects(c.x, c.y), c.selects) << c.what;
}

TEST_F(Renderer, AnUpperTileShadowsItsLowerRightNeighbourAndLevelZeroCastsNone) {
    const int upper = Tile(kUpper);
    const int right = Tile(kRight);
    const std::uint8_t* flags = game.board.shadows[upper].flag;
    EXPECT_EQ(flags[7], 1);
    EXPECT_EQ(flags[5], 1);
    for (int f = 0; f < kShadowFlagCount; ++f) EXPECT_EQ(game.board.shadows[right].flag[f], 0) << "flag " << f;

    // Shaded pixels (i < j) of the pieces of flags 7 and 5, right of kUpper's face.
    const int px = game.TileX(upper) + W + D + 2;  // i = D + 2
    const int pieces[] = {game.TileY(upper) + D + H / 2 - 2, game.TileY(upper) + D + H / 2 + H / 2 - 2};
    // Right of kRight's face: background, since level 0 casts nothing.
    const int bareX = game.TileX(right) + D + W + 3, bareY = game.TileY(right) + D + 5;

    game.shadows = false;
    ASSERT_TRUE(game.DrawBoard());
    const PixelRgba plain[] = {At(px, pieces[0]), At(px, pieces[1])};
    EXPECT_TRUE(Near(plain[0], FaceColour(game.board.tiles[right].face)));
    EXPECT_EQ(At(bareX, bareY), (PixelRgba{0, 160, 0, 255}));

    game.shadows = true;
    ASSERT_TRUE(game.DrawBoard());
    for (int k = 0; k < 2; ++k) EXPECT_EQ(At(px, pieces[k]), Blend(plain[k], kShade, 64)) << "piece " << k;
    EXPECT_EQ(At(bareX, bareY), (PixelRgba{0, 160, 0, 255}));
}

TEST_F(Renderer, SelectionIsHighlightedAndPauseBlanksFacesButKeepsShadows) {
    const int right = Tile(kRight);
    const int upper = Tile(kUpper);
    const PixelRgba face = FaceColour(game.board.tiles[right].face);
    const int px = game.TileX(upper) + W + D + 2, py = game.TileY(upper) + D + H / 2 - 2;

    game.board.SelectedTile = static_cast<std::uint16_t>(right);
    ASSERT_TRUE(game.DrawBoard());
    EXPECT_TRUE(Near(FaceCentre(right), Blend(face, kShade, 64)));

    game.board.Paused = true;
    ASSERT_TRUE(game.DrawBoard());
    const PixelRgba blank = FaceColour(kBlankFace);
    for (int t : {right, upper, Tile(kLonely)}) EXPECT_TRUE(Near(FaceCentre(t), blank)) << "tile " << t;
    // Blank face under the same shadow as in play: shadows are still drawn.
    EXPECT_TRUE(Near(At(px, py), Blend(blank, kShade, 64)));
}

TEST_F(Renderer, ARemovedPairFadesOutOverTheRemoveTileTimeAndEndsOnTime) {
    std::int64_t now = 0;
    game.effectClock = [&now] { return now; };
    game.removeTileTime = 500;
    // kLonely fades over the plain background; its partner's face does not
    // matter to the picture.
    const int a = Tile(kLonely);
    const int b = Tile(kRight);
    const int face = game.board.tiles[a].face;
    const PixelRgba sprite = game.tileImages.Face(face)->GetPixel(D + W / 2, H / 2);
    const PixelRgba background{0, 160, 0, 255};

    ASSERT_TRUE(game.StartRemovalEffect(a, b));
    game.board.RemovePair(a, b);
    ASSERT_TRUE(game.effectRunning);
    ASSERT_EQ(game.board.tiles[a].face, EmptyCell);
    // A fading tile is never highlighted, even if it is still marked.
    game.board.SelectedTile = static_cast<std::uint16_t>(a);

    for (std::int64_t t : {0, 1, 250, 499}) {
        now = t;
        ASSERT_TRUE(game.DrawBoard());
        EXPECT_TRUE(game.effectRunning) << t << " ms";
        const int alpha = static_cast<int>(255 - t * 255 / 500);
        EXPECT_EQ(FaceCentre(a), Blend(background, sprite, alpha)) << t << " ms";
    }
    now = 500;
    ASSERT_TRUE(game.DrawBoard());
    EXPECT_FALSE(game.effectRunning);
    EXPECT_EQ(game.removedTile[0], EmptyCell);
    EXPECT_EQ(game.removedTile[1], EmptyCell);
    EXPECT_EQ(FaceCentre(a), background);
}

TEST_F(Renderer, BackgroundPictureOrColour) {
    game.backgroundsFolder = DataFolder() + "Backgrounds/";
    game.backgroundFile = "Fujiyama.jpg";
    ASSERT_TRUE(game.LoadBackground());
    ASSERT_EQ(game.scaledBackground.Width(), 800);
    ASSERT_EQ(game.scaledBackground.Height(), 600);
    ASSERT_TRUE(game.DrawBoard());
    EXPECT_EQ(At(3, 3), game.scaledBackground.GetPixel(3, 3));
    game.ResizeCanvas(640, 480);
    EXPECT_EQ(game.scaledBackground.Width(), 640);
    ASSERT_TRUE(game.DrawBoard());
    EXPECT_EQ(At(3, 3), game.scaledBackground.GetPixel(3, 3));

    // A picture that cannot be read falls back to the colour, not to the
    // picture shown before.
    std::FILE* file = std::fopen((folder_ + "broken.jpg").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a picture", file);
    std::fclose(file);
    game.backgroundsFolder = folder_;
    game.backgroundFile = "broken.jpg";
    EXPECT_FALSE(game.LoadBackground());
    ASSERT_TRUE(game.DrawBoard());
    EXPECT_EQ(At(3, 3), (PixelRgba{0, 160, 0, 255}));
    game.ResizeCanvas(800, 600);
    EXPECT_FALSE(game.scaledBackground.HasPixels());
}

// The window composes only what a paint shows, a strip at a time: any part
// composed on its own, whatever its shape, equals that part of the whole
// picture, sprites cut by the part's edges and parts reaching past the
// canvas (the background colour there) included.
TEST_F(Renderer, APartComposedAloneIsThatPartOfTheWhole) {
    game.backgroundsFolder = DataFolder() + "Backgrounds/";
    game.backgroundFile = "Fujiyama.jpg";
    ASSERT_TRUE(game.LoadBackground());
    game.board.SelectedTile = static_cast<std::uint16_t>(Tile(kUpper));
    std::int64_t now = 200;
    game.effectClock = [&now] { return now; };
    ASSERT_TRUE(game.StartRemovalEffect(Tile(kLonely), Tile(kRight)));
    game.board.RemovePair(Tile(kLonely), Tile(kRight));

    for (const bool editor : {false, true}) {
        game.editorMode = editor;
        if (editor) game.editor.PlaceAt(0, 4, 6);
        ASSERT_TRUE(game.DrawBoard());
        ASSERT_TRUE(game.effectRunning || editor);
        const int fade = game.FadeAlphaNow();
        const PixelRect parts[] = {
            {0, 0, 800, 1},   {0, 37, 800, 3},    {0, 200, 800, 32},
            {-3, -2, 40, 30}, {790, 590, 20, 20}, {120, 100, 300, 250},
            {FaceX(Tile(kUpper)), FaceY(Tile(kUpper)), 5, 5},
        };
        for (const PixelRect& part : parts) {
            SCOPED_TRACE(testing::Message() << (editor ? "editor, " : "") << part.x << "," << part.y << " "
                                            << part.width << "x" << part.height);
            PixelImage alone(part.width, part.height, 3);
            game.ComposePart(alone, part.x, part.y, fade);
            int differing = 0;
            for (int y = 0; y < part.height; ++y)
                for (int x = 0; x < part.width; ++x) {
                    const int cx = part.x + x, cy = part.y + y;
                    const bool onCanvas = cx >= 0 && cy >= 0 && cx < 800 && cy < 600;
                    const PixelRgba whole = onCanvas ? At(cx, cy) : PixelRgba{0, 160, 0, 255};
                    if (alone.GetPixel(x, y) != whole) ++differing;
                }
            EXPECT_EQ(differing, 0);
        }
    }
}

// Once scaled, the full-size pictures and the files' bytes are let go; a
// resize reads and decodes the files again and draws exactly what the kept
// pictures would have. Files changed or gone since are not taken: the
// sprites stay, and the background shown is scaled to the new size.
TEST_F(Renderer, ReleasedFullPicturesComeBackForAResize) {
    for (const char* name : {"Numbers.png", "Fujiyama.jpg", "Felt.jpg"}) {
        const std::string from = DataFolder() + (name[0] == 'N' ? "Tilesets/" : "Backgrounds/") + name;
        std::ifstream in(from, std::ios::binary);
        std::ofstream(folder_ + name, std::ios::binary) << in.rdbuf();
    }
    game.tileSetsFolder = game.backgroundsFolder = folder_;
    game.tileSetFile = "Numbers.png";
    game.backgroundFile = "Fujiyama.jpg";
    ASSERT_TRUE(game.LoadTileSet());
    ASSERT_TRUE(game.LoadBackground());
    game.ResizeCanvas(640, 480);
    ASSERT_TRUE(game.DrawBoard());
    const PixelImage kept = game.backBuffer.Clone();

    game.ResizeCanvas(800, 600);
    EXPECT_TRUE(game.HoldsFullPictures());
    game.ReleaseFullPictures();
    EXPECT_FALSE(game.HoldsFullPictures());
    EXPECT_EQ(game.tileImages.LoadedImage(), nullptr);
    EXPECT_FALSE(game.loadedBackground.HasPixels());
    EXPECT_FALSE(game.tileSetSource.HoldsBytes() || game.backgroundSource.HoldsBytes());

    game.ResizeCanvas(640, 480);
    ASSERT_TRUE(game.DrawBoard());
    ASSERT_EQ(game.backBuffer.Width(), kept.Width());
    EXPECT_EQ(std::memcmp(game.backBuffer.Pixels(), kept.Pixels(), kept.Size()), 0)
        << "the picture differs from the one drawn with the full pictures kept";

    game.ReleaseFullPictures();
    const int faceWidth = game.tileImages.FaceWidth();
    std::remove((folder_ + "Numbers.png").c_str());
    std::filesystem::rename(folder_ + "Felt.jpg", folder_ + "Fujiyama.jpg");
    game.ResizeCanvas(800, 600);
    EXPECT_EQ(game.tileImages.FaceWidth(), faceWidth);
    ASSERT_TRUE(game.scaledBackground.HasPixels());
    EXPECT_EQ(game.scaledBackground.Width(), 800);
    EXPECT_EQ(game.scaledBackground.Height(), 600);
    // Fujiyama's sky, not the green felt now under its name.
    const std::uint8_t* sky = game.scaledBackground.Row(2) + 3 * 400;
    EXPECT_GT(sky[2], sky[1]) << "blue " << int(sky[2]) << " green " << int(sky[1]);
    EXPECT_TRUE(game.DrawBoard());
}

TEST_F(Renderer, ATileSetThatCannotBeReadKeepsTheSprites) {
    game.tileSetsFolder = DataFolder() + "Tilesets/";
    game.tileSetFile = "Numbers.png";
    ASSERT_TRUE(game.LoadTileSet());
    const int width = game.tileImages.FaceWidth();
    EXPECT_GT(width, 0);
    EXPECT_EQ(game.tileImages.Face(0)->Width(), width + D);

    game.tileSetFile = "Missing.png";
    EXPECT_FALSE(game.LoadTileSet());
    ASSERT_NE(game.tileImages.Face(0), nullptr);
    EXPECT_EQ(game.tileImages.FaceWidth(), width);
    EXPECT_TRUE(game.DrawBoard());
}

class Editor : public Renderer {
protected:
    void SetUp() override {
        Renderer::SetUp();
        game.editorMode = true;
        game.editor.Clear();
        game.editor.RebuildFromMask();
    }
    int Anchors(int level) const {
        int n = 0;
        for (int i = 0; i < kCellsPerLevel; ++i) n += game.editor.mask[level * kCellsPerLevel + i] == 1;
        return n;
    }
    // The point of the top-left half-cell of (level, row, column).
    int CellPointX(int l, int r, int c) const { return game.editor.cellX[l][r][c] + D + 1; }
    int CellPointY(int l, int r, int c) const { return game.editor.cellY[l][r][c] + 1; }
};

TEST_F(Editor, LeftClicksStackOnTheFirstFreeLevelAndRightClicksTakeTheHighest) {
    const int x = CellPointX(0, 6, 10), y = CellPointY(0, 6, 10);
    for (int level = 0; level < 3; ++level) {
        game.ClickAt(x, y, false);
        EXPECT_EQ(game.editor.count, level + 1);
        for (int l = 0; l < kLevels; ++l) EXPECT_EQ(Anchors(l), l <= level ? 1 : 0) << "after click " << level;
    }
    EXPECT_EQ(game.editor.mask[CellIndex(0, 6, 10)], 1);
    EXPECT_EQ(game.editor.mask[CellIndex(0, 7, 11)], 2);

    // Any part of a tile takes it away: here the right half of the top one.
    int top = 0;
    while (game.editor.mask[2 * kCellsPerLevel + top] != 1) ++top;
    const int row = top / kColumns, column = top % kColumns;
    game.ClickAt(CellPointX(2, row, column + 1), CellPointY(2, row, column + 1), true);
    EXPECT_EQ(game.editor.count, 2);
    EXPECT_EQ(Anchors(2), 0);
    EXPECT_EQ(Anchors(1), 1);

    // Editor tiles show the blank face at their half-cell's place.
    ASSERT_TRUE(game.DrawBoard());
    EXPECT_TRUE(Near(At(game.editor.cellX[0][6][10] + D + W - 8, game.editor.cellY[0][6][10] + H - 8),
                     FaceColour(kBlankFace)));
}

TEST_F(Editor, NoTileBeyondTheHundredAndFortyFourth) {
    int placed = 0;
    for (int row = 0; row <= 18; row += 2)
        for (int column = 0; column <= 32 && placed < kTileCount; column += 2, ++placed)
            game.editor.mask[CellIndex(0, row, column)] = 1;
    game.editor.RebuildFromMask();
    ASSERT_EQ(game.editor.count, kTileCount);

    // Level 0 is full under the point, level 1 free: still no tile.
    game.ClickAt(CellPointX(0, 2, 2), CellPointY(0, 2, 2), false);
    EXPECT_EQ(game.editor.count, kTileCount);
    EXPECT_EQ(Anchors(1), 0);
}

}  // namespace

namespace {

// The union of all tile sprites of the board as placed.
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

Extent BoardExtent(const Zorvek2D& game) {
    const int d = game.tileImages.borderSize;
    Extent e;
    for (int t = 0; t < kTileCount; ++t) {
        e.left = std::min(e.left, game.TileX(t));
        e.top = std::min(e.top, game.TileY(t));
        e.right = std::max(e.right, game.TileX(t) + game.tileImages.FaceWidth() + d);
        e.bottom = std::max(e.bottom, game.TileY(t) + game.tileImages.FaceHeight() + d);
    }
    return e;
}

// The shipped tile set and layouts, as the player first meets them.
class FittedBoard : public WithImageReaders {
protected:
    void SetUp() override {
        game.board.layoutFolder = DataFolder() + "Layouts/";
        game.tileSetsFolder = DataFolder() + "Tilesets/";
        game.tileSetFile = "Classic.png";
        game.borderSize = 5;
        game.shadowSize = 10;
        ASSERT_TRUE(game.preferences.fitBoard) << "on by default";
    }
    void Open(const std::string& layout) {
        game.board.layoutFile = layout;
        ASSERT_TRUE(game.board.LoadLayout());
        game.board.SetRandomSeed(3);
        game.board.NewGame();
        game.RebuildScene();
    }

    Zorvek2D game;
};

// The board fills the window as far as the side that binds allows, stays
// whole inside it, and keeps the tile set's proportions; without fitting
// the faces are those sized for the whole grid.
TEST_F(FittedBoard, TheLayoutFillsTheCanvasWithAMargin) {
    struct Case {
        const char* layout;
        int width, height;
        double minWidthShare;  // of the canvas width the board covers
    };
    const Case cases[] = {
        {"Default.zvl", 800, 600, 0.70},   {"Default.zvl", 1280, 1024, 0.70}, {"Default.zvl", 1920, 1080, 0.70},
        {"Pyramid.zvl", 800, 600, 0.55},   {"Pyramid.zvl", 1280, 1024, 0.55}, {"Pyramid.zvl", 1920, 1080, 0.40},
        {"Spider.zvl", 1001, 703, 0.70},   {"Default.zvl", 500, 1000, 0.70},  {"Pyramid.zvl", 2000, 300, 0.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.width) + " x " + std::to_string(c.height));
        ASSERT_TRUE(game.LoadTileSet());
        Open(c.layout);
        game.preferences.fitBoard = false;
        game.ResizeCanvas(c.width, c.height);
        const int gridFaceWidth = game.tileImages.FaceWidth();
        const TileImages::SetSize gridSet = game.tileImages.SizeForWindow(c.width, c.height);
        EXPECT_EQ(game.tileImages.ScaledSize(), gridSet) << "fitting off: the whole grid's size";

        game.preferences.fitBoard = true;
        game.RebuildSprites();
        const Extent e = BoardExtent(game);
        const double widthShare = double(e.Width()) / c.width;
        const double heightShare = double(e.Height()) / c.height;
        EXPECT_GT(game.tileImages.FaceWidth(), gridFaceWidth);
        EXPECT_GE(widthShare, c.minWidthShare);
        // One side is filled up to its margin, give or take a step of the
        // faces' size.
        EXPECT_GE(std::max(widthShare, heightShare), 0.85);
        EXPECT_GE(e.left, 0);
        EXPECT_GE(e.top, 0);
        EXPECT_LE(e.right, c.width);
        EXPECT_LE(e.bottom, c.height);
        const TileImages::SetSize set = game.tileImages.ScaledSize();
        EXPECT_EQ(set.width % 18, 0);
        EXPECT_EQ(set.height % 20, 0);
        // The proportions of the picture, within one step of 18 x 20.
        EXPECT_NEAR(set.width, set.height * 1296.0 / 960.0, 18 + 20 * 1296.0 / 960.0);
    }
}

// A smaller layout gets larger faces as soon as it is placed; the layout
// editor, which may place tiles anywhere, always shows the whole grid. Both
// also once the decoded tile set has been let go after the first paint.
TEST_F(FittedBoard, FacesFollowTheLayoutAndTheEditorKeepsTheWholeGrid) {
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "decoded tile set let go" : "decoded tile set kept");
        game.editorMode = false;
        ASSERT_TRUE(game.LoadTileSet());
        Open("Default.zvl");
        game.ResizeCanvas(1280, 1024);
        const int defaultWidth = game.tileImages.FaceWidth();
        if (letGo) {
            game.ReleaseFullPictures();
            ASSERT_EQ(game.tileImages.LoadedImage(), nullptr);
        }
        Open("Pyramid.zvl");
        EXPECT_GT(game.tileImages.FaceWidth(), defaultWidth);

        game.editorMode = true;
        game.Redraw();
        EXPECT_EQ(game.tileImages.ScaledSize(), game.tileImages.SizeForWindow(1280, 1024));
        const int d = game.tileImages.borderSize;
        EXPECT_GE(game.editor.cellX[0][0][0] + d, 0);
        EXPECT_LE(game.editor.cellX[kLevels - 1][0][kColumns - 1] + d + game.tileImages.FaceWidth() / 2, 1280);
        EXPECT_GE(game.editor.cellY[kLevels - 1][0][0], 0);

        game.editorMode = false;
        game.Redraw();
        EXPECT_GT(game.tileImages.FaceWidth(), defaultWidth);
    }
}

}  // namespace
