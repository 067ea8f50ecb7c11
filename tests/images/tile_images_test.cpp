#include "images/tile_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr PixelRgba kSide{184, 120, 24, 255};

// A scaled tile set of 9 x 5 cells of w x h pixels, every cell one colour:
// face i is (i, 100, 200, 255); the two cells that hold no face are red.
PixelImage GridImage(int w, int h, int bpp = 3) {
    PixelImage image(9 * w, 5 * h, bpp);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 9; ++col) {
            int face = row * 9 + col;
            if (row == 3) {
                face = col == 8 ? -1 : 27 + col;
            } else if (row == 4) {
                face = col == 8 ? -1 : 35 + col;
            }
            const PixelRgba colour =
                face < 0 ? PixelRgba{255, 0, 0, 255} : PixelRgba{std::uint8_t(face), 100, 200, 255};
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    image.SetPixel(col * w + x, row * h + y, colour);
                }
            }
        }
    }
    return image;
}

// One character per pixel: '.' transparent, '#' black, 's' side colour,
// 'F' the face's own colour, '*' the shade colour, '?' anything else.
std::string Picture(const PixelImage& image, const PixelRgba& face = PixelRgba{}) {
    std::string out;
    for (int y = 0; y < image.Height(); ++y) {
        out += y ? " " : "";
        for (int x = 0; x < image.Width(); ++x) {
            const PixelRgba p = image.GetPixel(x, y);
            out += p.a == 0                           ? '.'
                   : p == PixelRgba{0, 0, 0, 255}     ? '#'
                   : p == kSide                       ? 's'
                   : p == face                        ? 'F'
                   : p == PixelRgba{0, 0, 0, 64}      ? '*'
                                                      : '?';
        }
    }
    return out;
}

TEST(TileImages, SpritesHaveSidesOutlinesAndCutCorners) {
    TileImages tiles;
    tiles.borderSize = 3;
    ASSERT_TRUE(tiles.BuildSprites(GridImage(6, 5)));
    EXPECT_EQ(tiles.FaceWidth(), 6);
    EXPECT_EQ(tiles.FaceHeight(), 5);
    for (int face = 0; face < TileImages::kFaceCount; ++face) {
        const PixelImage* sprite = tiles.Face(face);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(Picture(*sprite, PixelRgba{std::uint8_t(face), 100, 200, 255}),
                  "...FFFFFF "
                  "..#FFFFFF "
                  ".#sFFFFFF "
                  "#ssFFFFFF "
                  "#ssFFFFFF "
                  "#s#ssss#. "
                  "##ssss#.. "
                  "######...")
            << "face " << face;
    }
    EXPECT_EQ(tiles.Face(43), nullptr);
    EXPECT_EQ(Picture(*tiles.Highlight()), "****** ****** ****** ****** ******");
}

TEST(TileImages, WithoutEdgesSpritesAreOpaqueFaces) {
    TileImages tiles;
    tiles.borderSize = 3;
    tiles.drawEdges = false;
    tiles.makeShadows = false;
    ASSERT_TRUE(tiles.BuildSprites(GridImage(4, 2, 4)));
    EXPECT_EQ(Picture(*tiles.Face(42), PixelRgba{42, 100, 200, 255}), "FFFF FFFF");
    EXPECT_EQ(tiles.ShadowPiece(0), nullptr);
}

// Face sprites kept from one start are taken back at the next, with the
// shadow pieces and the highlight made for them; sprites cut for another
// border are refused.
TEST(TileImages, FaceSpritesTakenBackGiveTheSameSprites) {
    TileImages made;
    made.borderSize = 2;
    made.shadowSize = 3;
    ASSERT_TRUE(made.BuildSprites(GridImage(6, 10)));
    const auto kept = [&made] {
        std::vector<PixelImage> copies;
        for (const PixelImage* sprite : made.FaceSprites()) copies.push_back(sprite->Clone());
        return copies;
    };
    ASSERT_EQ(kept().size(), std::size_t{TileImages::kFaceCount});

    TileImages taken;
    taken.borderSize = 2;
    taken.shadowSize = 3;
    ASSERT_TRUE(taken.TakeFaceSprites(kept(), 6, 10));
    EXPECT_EQ(taken.ScaledSize(), made.ScaledSize());
    const auto same = [](const PixelImage* a, const PixelImage* b) {
        return a && b && Picture(*a) == Picture(*b) && a->Size() == b->Size() &&
               std::equal(a->Pixels(), a->Pixels() + a->Size(), b->Pixels());
    };
    for (int i = 0; i < TileImages::kFaceCount; ++i) EXPECT_TRUE(same(taken.Face(i), made.Face(i))) << "face " << i;
    for (int i = 0; i < TileImages::kShadowPieces; ++i)
        EXPECT_TRUE(same(taken.ShadowPiece(i), made.ShadowPiece(i))) << "piece " << i;
    EXPECT_TRUE(same(taken.Highlight(), made.Highlight()));

    TileImages other;
    other.borderSize = 3;
    EXPECT_FALSE(other.TakeFaceSprites(kept(), 6, 10));
    EXPECT_EQ(other.Face(0), nullptr);
    std::vector<PixelImage> fewer = kept();
    fewer.pop_back();
    EXPECT_FALSE(taken.TakeFaceSprites(std::move(fewer), 6, 10));
    EXPECT_TRUE(same(taken.Face(0), made.Face(0)));
}

TEST(TileImages, ShadowPieces) {
    TileImages tiles;
    tiles.shadowSize = 3;
    tiles.borderSize = 2;
    ASSERT_TRUE(tiles.BuildSprites(GridImage(6, 10)));
    const char* expected[TileImages::kShadowPieces] = {
        "... *.. **.",                  // S x S, lower left
        "*** .** ..*",                  // W/2 x S, upper right
        "*** *** ***",                  // S x S, all
        "... *.. **. *** ***",          // S x H/2, lower left
        "... *.. **.",                  // S x (H/2 - D), lower left
        "*** .** ..*",                  // S x S, upper right
    };
    for (int i = 0; i < TileImages::kShadowPieces; ++i) {
        ASSERT_NE(tiles.ShadowPiece(i), nullptr);
        EXPECT_EQ(Picture(*tiles.ShadowPiece(i)), expected[i]) << "piece " << i;
    }

    // H/2 - D = 0: piece 4 comes out empty and piece 5 is still built.
    tiles.borderSize = 5;
    ASSERT_TRUE(tiles.BuildSprites(GridImage(6, 10)));
    EXPECT_FALSE(tiles.ShadowPiece(4)->HasPixels());
    EXPECT_EQ(Picture(*tiles.ShadowPiece(5)), "*** .** ..*");
}

TEST(TileImages, ScaleForWindowFitsTheTileSet) {
    struct Case {
        int imageW, imageH, windowW, windowH, faceW, faceH;
    };
    const Case cases[] = {
        // A = 500, B = 300: 500 x 277, trimmed to 486 x 260.
        {900, 500, 1000, 700, 54, 52},
        // A / B = 960 / 462 is above 1.8: 831 x 462, trimmed to 828 x 460.
        {1152, 640, 1920, 1080, 92, 92},
    };
    for (const Case& c : cases) {
        TileImages tiles;
        tiles.SetLoadedImage(GridImage(c.imageW / 9, c.imageH / 5));
        ASSERT_TRUE(tiles.ScaleForWindow(c.windowW, c.windowH));
        EXPECT_EQ(tiles.FaceWidth(), c.faceW);
        EXPECT_EQ(tiles.FaceHeight(), c.faceH);
        EXPECT_EQ(tiles.Face(0)->Width(), c.faceW);  // borderSize 0
    }
    TileImages tiles;
    EXPECT_FALSE(tiles.ScaleForWindow(1000, 700)) << "nothing loaded";
    tiles.SetLoadedImage(GridImage(10, 10));
    EXPECT_FALSE(tiles.ScaleForWindow(30, 30)) << "too small for one face";
    EXPECT_FALSE(tiles.ScaleForWindow(0, 700));
}

TEST(TileImages, ScaleToFaceSizeMakesSquareOpaqueFaces) {
    TileImages tiles;
    tiles.drawEdges = false;
    tiles.makeShadows = false;
    tiles.SetLoadedImage(GridImage(30, 40));
    ASSERT_TRUE(tiles.ScaleToFaceSize(16));
    const PixelImage* face = tiles.Face(40);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Width(), 16);
    EXPECT_EQ(face->Height(), 16);
    // The middle of a one-colour cell keeps its colour through Lanczos3,
    // give or take the truncation of both passes.
    const PixelRgba middle = face->GetPixel(8, 8);
    EXPECT_NEAR(middle.r, 40, 3);
    EXPECT_NEAR(middle.g, 100, 3);
    EXPECT_NEAR(middle.b, 200, 3);
    EXPECT_EQ(middle.a, 255);
    EXPECT_FALSE(tiles.ScaleToFaceSize(0));
}

// A failed rebuild keeps nothing half-made from before.
TEST(TileImages, SideStripIsCutIntoThreeSquares) {
    PixelImage strip(30, 10, 3);
    for (int x = 0; x < 30; ++x) {
        for (int y = 0; y < 10; ++y) {
            strip.SetPixel(x, y, PixelRgba{std::uint8_t(x / 10 * 100), 7, 7, 255});
        }
    }
    TileImages tiles;
    ASSERT_TRUE(tiles.BuildSideStrip(strip, 20));
    for (int i = 0; i < 3; ++i) {
        const PixelImage* square = tiles.SideStrip(i);
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->BytesPerPixel(), 4);
        EXPECT_EQ(square->Width(), 20);
        EXPECT_EQ(square->GetPixel(10, 10), (PixelRgba{std::uint8_t(i * 100), 7, 7, 255}));
    }
    EXPECT_FALSE(tiles.BuildSideStrip(strip, 0));
    EXPECT_FALSE(tiles.BuildSideStrip(PixelImage(), 20));
    EXPECT_NE(tiles.SideStrip(0), nullptr) << "a failed cut leaves the strip as it was";
}

class DrawTileTest : public testing::Test {
protected:
    void SetUp() override {
        tiles.borderSize = 2;
        tiles.shadowSize = 3;
        ASSERT_TRUE(tiles.BuildSprites(GridImage(6, 10)));
    }
    // Every pixel DrawTile changed on a white canvas, as a picture.
    static std::string Changed(const PixelImage& canvas) {
        std::string out;
        for (int y = 0; y < canvas.Height(); ++y) {
            out += y ? " " : "";
            for (int x = 0; x < canvas.Width(); ++x) {
                out += canvas.GetPixel(x, y) == PixelRgba{255, 255, 255, 255} ? '.' : 'x';
            }
        }
        return out;
    }
    TileImages tiles;
    std::uint8_t flags[TileImages::kShadowFlags] = {};
};

// Each flag alone, with no face drawn (face 250 is a removed tile): the
// shadow piece and where it lands, for W = 6, H = 10, S = 3, D = 2.
TEST_F(DrawTileTest, EachShadowFlagLaysItsPiece) {
    struct Case {
        int flag, piece, x, y;
    };
    const Case cases[] = {
        {0, 0, 0, 12}, {1, 1, 0, 12}, {2, 0, 3, 12}, {3, 1, 3, 12},  {4, 2, 6, 12},
        {5, 3, 6, 7},  {9, 4, 6, 7},  {6, 5, 6, 7},  {7, 3, 6, 2},   {10, 4, 6, 2},
        {8, 5, 6, 2},
    };
    for (const Case& c : cases) {
        PixelImage canvas(12, 16, 3);
        std::fill(std::begin(flags), std::end(flags), 0);
        flags[c.flag] = 1;
        ASSERT_TRUE(tiles.DrawTile(canvas, 250, 0, 0, flags, true, false, -1));
        PixelImage expected(12, 16, 3);
        ASSERT_TRUE(expected.Blit(*tiles.ShadowPiece(c.piece), c.x, c.y));
        EXPECT_EQ(Changed(canvas), Changed(expected)) << "flag " << c.flag;
        // Shadows off draws none of them.
        PixelImage untouched(12, 16, 3);
        ASSERT_TRUE(tiles.DrawTile(untouched, 250, 0, 0, flags, false, false, -1));
        EXPECT_EQ(Changed(untouched).find('x'), std::string::npos);
    }
}

TEST_F(DrawTileTest, FaceFadeAndHighlight) {
    // Opaque: the sprite's face where it is, its corners left alone.
    PixelImage canvas(10, 14, 4);
    ASSERT_TRUE(tiles.DrawTile(canvas, 5, 1, 1, flags, true, false, -1));
    EXPECT_EQ(canvas.GetPixel(1 + 2, 1), (PixelRgba{5, 100, 200, 255}));
    EXPECT_EQ(canvas.GetPixel(1, 1), (PixelRgba{255, 255, 255, 255})) << "cut corner";
    EXPECT_EQ(canvas.GetPixel(1, 1 + 11), (PixelRgba{0, 0, 0, 255})) << "outline";

    // Fading at alpha 128: 255 + (5 - 255) * 128 / 255 = 130, and so on.
    PixelImage faded(10, 14, 3);
    ASSERT_TRUE(tiles.DrawTile(faded, 5, 1, 1, flags, true, false, 128));
    EXPECT_EQ(faded.GetPixel(3, 1), (PixelRgba{130, 178, 228, 255}));
    EXPECT_EQ(faded.GetPixel(1, 1), (PixelRgba{255, 255, 255, 255}));
    EXPECT_EQ(tiles.Face(5)->GetPixel(2, 0).a, 255) << "the sprite itself is not faded";

    // Highlight: the face darkened by 64 / 255, the sides not.
    PixelImage lit(10, 14, 3);
    ASSERT_TRUE(tiles.DrawTile(lit, 5, 1, 1, flags, true, true, -1));
    EXPECT_EQ(lit.GetPixel(3, 1), (PixelRgba{4, 75, 150, 255}));
    EXPECT_EQ(lit.GetPixel(2, 5), kSide);

    // Partly off the canvas: clipped, not refused.
    EXPECT_TRUE(tiles.DrawTile(lit, 5, -4, 8, flags, true, true, -1));
    PixelImage none;
    EXPECT_FALSE(tiles.DrawTile(none, 5, 0, 0, flags, true, false, -1));
}

}  // namespace
