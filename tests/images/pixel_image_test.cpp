#include "images/pixel_image.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

std::ostream& operator<<(std::ostream& out, const PixelRgba& p) {
    return out << '(' << int(p.r) << ',' << int(p.g) << ',' << int(p.b) << ',' << int(p.a) << ')';
}

namespace {

TEST(PixelImage, CreateGivesWhiteOpaqueOrEmpty) {
    PixelImage image;
    ASSERT_TRUE(image.Create(3, 2, 4));
    EXPECT_EQ(image.Stride(), 12);
    EXPECT_EQ(image.Size(), 24);
    EXPECT_EQ(image.GetPixel(2, 1), (PixelRgba{255, 255, 255, 255}));

    struct Case {
        int w, h, bpp;
    };
    for (const Case& c : {Case{0, 5, 3}, Case{5, 0, 4}, Case{-1, 5, 3}, Case{5, 5, 2},
                          Case{5, 5, 0}, Case{65536, 65536, 4}}) {
        SCOPED_TRACE(testing::Message() << c.w << 'x' << c.h << 'x' << c.bpp);
        EXPECT_FALSE(image.Create(c.w, c.h, c.bpp));
        EXPECT_FALSE(image.HasPixels());
        EXPECT_EQ(image.Width() + image.Height() + image.Stride() + image.Size() +
                      image.BytesPerPixel(), 0);
        // Operations on the empty image refuse.
        EXPECT_FALSE(image.Fill(PixelRgba{}));
        EXPECT_FALSE(image.SetAlpha(1));
        EXPECT_FALSE(image.ToGrey());
        PixelImage dot(1, 1, 3);
        EXPECT_FALSE(image.Blit(dot, 0, 0));
    }
}

// One source pixel over one destination pixel, blended by the source alpha.
TEST(PixelImage, BlitBlendsBySourceAlphaAndKeepsDestinationAlpha) {
    struct Case {
        PixelRgba src;
        PixelRgba dst;
        PixelRgba expected;
    };
    const Case cases[] = {
        // Black at alpha 64 over white: 255 + (0 - 255) * 64 / 255 = 191.
        {{0, 0, 0, 64}, {255, 255, 255, 10}, {191, 191, 191, 10}},
        {{1, 2, 3, 255}, {200, 200, 200, 99}, {1, 2, 3, 99}},
        {{1, 2, 3, 0}, {200, 201, 202, 99}, {200, 201, 202, 99}},
        // (100 - 200) * 128 / 255 = -50.2 truncates toward zero: 150, not 149.
        {{100, 255, 200, 128}, {200, 0, 200, 0}, {150, 128, 200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.src << " over " << c.dst);
        PixelImage src(1, 1, 4);
        PixelImage dst(1, 1, 4);
        src.SetPixel(0, 0, c.src);
        dst.SetPixel(0, 0, c.dst);
        ASSERT_TRUE(dst.Blit(src, 0, 0));
        EXPECT_EQ(dst.GetPixel(0, 0), c.expected);
    }
    // A 3-byte source is opaque; a 3-byte destination takes R, G, B only.
    PixelImage rgb(1, 1, 3);
    rgb.SetPixel(0, 0, PixelRgba{7, 8, 9, 255});
    PixelImage rgba(1, 1, 4);
    rgba.SetAlpha(33);
    ASSERT_TRUE(rgba.Blit(rgb));
    EXPECT_EQ(rgba.GetPixel(0, 0), (PixelRgba{7, 8, 9, 33}));
}

// Which pixels of a white 4 x 4 image a 2 x 2 black sprite covers, row by row.
std::string BlitMap(int x, int y) {
    PixelImage dst(4, 4, 3);
    PixelImage sprite(2, 2, 4);
    sprite.Fill(PixelRgba{0, 0, 0, 255});
    EXPECT_TRUE(dst.Blit(sprite, x, y));
    std::string map;
    for (int row = 0; row < 4; ++row) {
        map += row ? " " : "";
        for (int col = 0; col < 4; ++col) {
            map += dst.GetPixel(col, row).r == 0 ? '#' : '.';
        }
    }
    return map;
}

// Under the sanitizers a write outside the buffer fails these at once.
TEST(PixelImage, BlitClipsToTheDestination) {
    struct Case {
        int x, y;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, ".... .##. .##. ...."},  {-1, -1, "#... .... .... ...."},
        {3, 3, ".... .... .... ...#"},  {3, -1, "...# .... .... ...."},
        {4, 0, ".... .... .... ...."},  {-2, 0, ".... .... .... ...."},
        {0, 100000, ".... .... .... ...."}, {-2147483647, 2147483600, ".... .... .... ...."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlitMap(c.x, c.y), c.expected) << "at " << c.x << ',' << c.y;
    }
}

TEST(PixelImage, BlitRectanglesAndRefusals) {
    PixelImage src(4, 4, 3);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            src.SetPixel(x, y, PixelRgba{std::uint8_t(x), std::uint8_t(y), 0, 255});
        }
    }
    PixelImage dst(5, 5, 3);
    // Source rectangle (2, 1, 2, 3) to (0, 2): the destination rectangle is
    // only a bound; the copy has the source rectangle's size.
    ASSERT_TRUE(dst.Blit(src, PixelRect{2, 1, 2, 3}, PixelRect{0, 2, 5, 3}));
    EXPECT_EQ(dst.GetPixel(0, 2), (PixelRgba{2, 1, 0, 255}));
    EXPECT_EQ(dst.GetPixel(1, 4), (PixelRgba{3, 3, 0, 255}));
    EXPECT_EQ(dst.GetPixel(2, 2), (PixelRgba{255, 255, 255, 255}));
    EXPECT_EQ(dst.GetPixel(0, 1), (PixelRgba{255, 255, 255, 255}));
    // A source rectangle reaching past the source reads only what is there.
    ASSERT_TRUE(dst.Blit(src, PixelRect{3, 3, 2, 2}, PixelRect{0, 0, 2, 2}));
    EXPECT_EQ(dst.GetPixel(0, 0), (PixelRgba{3, 3, 0, 255}));
    EXPECT_EQ(dst.GetPixel(1, 1), (PixelRgba{255, 255, 255, 255}));

    struct Refusal {
        PixelRect from, to;
        const char* why;
    };
    const Refusal refusals[] = {
        {{0, 0, 3, 3}, {0, 0, 2, 3}, "destination rectangle narrower"},
        {{0, 0, 3, 3}, {0, 0, 3, 2}, "destination rectangle lower"},
        {{0, 0, 5, 1}, {0, 0, 5, 1}, "wider than the source"},
        {{0, 0, 1, 5}, {0, 0, 1, 5}, "taller than the source"},
        {{0, 0, 1, 1}, {0, 0, 6, 1}, "wider than the destination"},
        {{0, 0, 1, 1}, {0, 0, 1, 6}, "taller than the destination"},
    };
    for (const Refusal& r : refusals) {
        EXPECT_FALSE(dst.Blit(src, r.from, r.to)) << r.why;
    }
    PixelImage empty;
    EXPECT_FALSE(empty.Blit(src)) << "no pixels to write to";
}

TEST(PixelImage, BlitFadedGivesEveryVisiblePixelOneAlpha) {
    PixelImage sprite(2, 1, 4);
    sprite.SetPixel(0, 0, PixelRgba{0, 0, 0, 200});
    sprite.SetPixel(1, 0, PixelRgba{0, 0, 0, 0});
    PixelImage dst(2, 1, 3);
    ASSERT_TRUE(dst.BlitFaded(sprite, 0, 0, 64));
    EXPECT_EQ(dst.GetPixel(0, 0).r, 191);
    EXPECT_EQ(dst.GetPixel(1, 0).r, 255) << "transparent pixels stay transparent";
    EXPECT_EQ(sprite.GetPixel(0, 0).a, 200) << "the sprite is not changed";
}

TEST(PixelImage, SetAlphaAndFill) {
    PixelImage image(2, 1, 4);
    image.SetPixel(1, 0, PixelRgba{1, 2, 3, 0});
    ASSERT_TRUE(image.SetAlpha(9, true));
    EXPECT_EQ(image.GetPixel(0, 0).a, 9);
    EXPECT_EQ(image.GetPixel(1, 0).a, 0);
    ASSERT_TRUE(image.SetAlpha(7));
    EXPECT_EQ(image.GetPixel(1, 0), (PixelRgba{1, 2, 3, 7}));

    PixelImage rgb(2, 2, 3);
    EXPECT_FALSE(rgb.SetAlpha(0)) << "no alpha to set";
    ASSERT_TRUE(rgb.Fill(PixelRgba{10, 20, 30, 40}));
    EXPECT_EQ(rgb.GetPixel(1, 1), (PixelRgba{10, 20, 30, 255}));
    ASSERT_TRUE(image.Fill(PixelRgba{10, 20, 30, 40}));
    EXPECT_EQ(image.GetPixel(1, 0), (PixelRgba{10, 20, 30, 40}));
}

TEST(PixelImage, GreyAndInvertedGrey) {
    struct Case {
        PixelRgba in;
        int grey, inverted;
    };
    const Case cases[] = {
        {{255, 255, 255, 5}, 127, 0},
        {{0, 0, 0, 5}, 0, 127},
        // Exactly v / 2 for grey input, where float weights can fall short.
        {{2, 2, 2, 5}, 1, 126},
        {{100, 100, 100, 5}, 50, 77},
        // (0.299 * 255) / 2 = 38.1; (255 - 76.245) / 2 = 89.4
        {{255, 0, 0, 5}, 38, 89},
        {{0, 255, 0, 5}, 74, 52},
        {{0, 0, 255, 5}, 14, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in);
        PixelImage a(1, 1, 4);
        PixelImage b(1, 1, 4);
        a.SetPixel(0, 0, c.in);
        b.SetPixel(0, 0, c.in);
        ASSERT_TRUE(a.ToGrey());
        ASSERT_TRUE(b.ToInvertedGrey());
        EXPECT_EQ(a.GetPixel(0, 0), (PixelRgba{std::uint8_t(c.grey), std::uint8_t(c.grey),
                                               std::uint8_t(c.grey), 5}));
        EXPECT_EQ(b.GetPixel(0, 0).g, c.inverted);
    }
}

// Rows wide enough for the 16-pixel blocks of the fast path, with opaque,
// transparent and mixed blocks and a ragged end, clipped on both sides:
// every pixel must come out as the one-pixel formula gives it, and no pixel
// beside a sprite row may change.
TEST(PixelImage, WideRgbaRowsOntoRgbMatchThePixelFormula) {
    const int w = 16 * 5 + 7;
    PixelImage sprite(w, 4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < w; ++x) {
            const int block = x / 16;
            // Opaque, transparent, all kinds, opaque or shaded, then opaque
            // to the end so that the last block overlaps an opaque one.
            const std::uint8_t a = block == 0 || block >= 4 ? 255
                                 : block == 1              ? 0
                                 : block == 2              ? static_cast<std::uint8_t>((x * 37 + y) % 256)
                                                           : static_cast<std::uint8_t>(x % 3 == 0 ? 255 : 64);
            sprite.SetPixel(x, y, PixelRgba{static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 50),
                                            static_cast<std::uint8_t>(255 - x), a});
        }
    }
    for (int at : {0, 5, -9, 30}) {
        SCOPED_TRACE(testing::Message() << "at x " << at);
        PixelImage dst(w + 10, 6, 3);
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x)
                dst.SetPixel(x, y, PixelRgba{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 40 + x),
                                             static_cast<std::uint8_t>(x ^ y), 255});
        const PixelImage before = dst.Clone();
        ASSERT_TRUE(dst.Blit(sprite, at, 1));
        for (int y = 0; y < dst.Height(); ++y) {
            for (int x = 0; x < dst.Width(); ++x) {
                PixelRgba want = before.GetPixel(x, y);
                const int sx = x - at, sy = y - 1;
                if (sx >= 0 && sx < w && sy >= 0 && sy < 4) {
                    const PixelRgba p = sprite.GetPixel(sx, sy);
                    auto mix = [&](int d, int c) { return static_cast<std::uint8_t>(d + (c - d) * p.a / 255); };
                    want = PixelRgba{mix(want.r, p.r), mix(want.g, p.g), mix(want.b, p.b), 255};
                }
                ASSERT_EQ(dst.GetPixel(x, y), want) << "pixel " << x << ',' << y;
            }
        }
    }
}

TEST(PixelImage, MoveAndClone) {
    PixelImage a(3, 3, 3);
    a.SetPixel(1, 1, PixelRgba{1, 2, 3, 255});
    PixelImage copy = a.Clone();
    PixelImage moved = std::move(a);
    EXPECT_FALSE(a.HasPixels());  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_EQ(moved.GetPixel(1, 1), copy.GetPixel(1, 1));
    copy.SetPixel(1, 1, PixelRgba{});
    EXPECT_EQ(moved.GetPixel(1, 1), (PixelRgba{1, 2, 3, 255}));
}

// Pictures of a canvas's size get memory of their own from the system and
// small ones come from the heap: one object going from one kind to the
// other, and moves between them, must each free what they hold the right
// way (a heap block given back as mapped memory, or the reverse, crashes).
TEST(PixelImage, LargeAndSmallPicturesTakeTurns) {
    struct Size {
        int w, h, bpp;
    };
    const Size sizes[] = {{1000, 700, 3}, {4, 4, 4}, {640, 480, 4}, {3, 2, 3}, {1000, 700, 3}};
    PixelImage image;
    PixelImage other(800, 600, 4);
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << 'x' << size.h << 'x' << size.bpp);
        ASSERT_TRUE(image.Create(size.w, size.h, size.bpp));
        EXPECT_EQ(image.GetPixel(size.w - 1, size.h - 1), (PixelRgba{255, 255, 255, 255}));
        image.SetPixel(size.w - 1, size.h - 1, PixelRgba{9, 8, 7, 255});
        std::swap(image, other);
        EXPECT_EQ(other.GetPixel(size.w - 1, size.h - 1), (PixelRgba{9, 8, 7, 255}));
        PixelImage copy = other.Clone();
        EXPECT_EQ(copy.GetPixel(size.w - 1, size.h - 1), (PixelRgba{9, 8, 7, 255}));
    }
    image.Clear();
    EXPECT_FALSE(image.HasPixels());
}

}  // namespace
