/*
 * Holds the rescaler to a slow float version of the same two-pass filter, built here from the
 * filter's own Kernel and Support. TestPicture makes repeatable input, both versions rescale it,
 * and LargestDifference gives the worst byte error, which may be at most 2. SupportedKernels finds
 * the kernel sets to repeat this with; the choice of set lives outside the Resampler, so tests
 * that force one reset it at the end. Other tests fix the kernel values, the refusals, the plain
 * copy at equal sizes and the independence from the thread count.
 */
#include "images/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "images/resample_kernels.h"

namespace {

using resample_detail::KernelSet;

// The filter computed the plain way, in floats, step by step: the
// reference the fast fixed-point version must stay within 2 levels of.
// `unclamped` receives the vertical sums before truncation and clamping.
PixelImage ReferenceRescale(const Resample::Filter& filter, const PixelImage& src, int dstW,
                            int dstH, std::vector<float>* unclamped = nullptr) {
    struct Entry {
        int pixel;
        float weight;
    };
    // Lists, for each destination position, the source pixels it draws on and their weights.
    // Shrinking widens the filter by 1 / scale and lowers the weights by the same factor. Triangle
    // from 80 to 60: scale 0.75, width 1.33; position 3 has its centre at 4 and takes pixels 3, 4,
    // 5 with weights 0.1875, 0.75, 0.1875. They add up to 1.125, as nothing normalises them.
    const auto lists = [&](int srcSize, int dstSize) {
        const float scale = float(dstSize) / float(srcSize);
        float width = filter.Support();
        float fscale = 1.0f;
        if (scale < 1.0f) {
            width = filter.Support() / scale;
            fscale = 1.0f / scale;
        }
        // The most entries a list may have; later ones are dropped. Lanczos3 from 115 to 48 has
        // width 3 * 115 / 48 = 7.19, so the cap is int(15.375) = 15.
        const int cap = int(2.0f * width + 1.0f);
        std::vector<std::vector<Entry>> out(dstSize);
        for (int i = 0; i < dstSize; ++i) {
            const float centre = float(i) / scale;
            for (int j = int(std::floor(centre - width)); j <= int(std::ceil(centre + width)); ++j) {
                const float w = filter.Kernel((centre - float(j)) / fscale) / fscale;
                // Zero weights are skipped before the cap is checked, so they take no place in the
                // list.
                if (w == 0.0f) {
                    continue;
                }
                // Positions outside the source are mirrored, but not alike at both ends: with 8
                // pixels, -1 becomes 1 while 8 becomes 7, so only the far edge pixel is repeated.
                // In a tiny source the mirrored position can be outside too (-2 becomes 2 when
                // there are 2 pixels), and it is then left out.
                const int n = j < 0 ? -j : j >= srcSize ? 2 * srcSize - j - 1 : j;
                if (n >= 0 && n < srcSize && int(out[i].size()) < cap) {
                    out[i].push_back(Entry{n, w});
                }
            }
        }
        return out;
    };
    // The conversion to int truncates toward zero before clamping: 254.9 gives 254, -0.9 gives 0
    // and 300 gives 255.
    const auto toByte = [](float sum) { return std::uint8_t(std::clamp(int(sum), 0, 255)); };
    const int bpp = src.BytesPerPixel();
    const auto columns = lists(src.Width(), dstW);
    // Holds the result of the horizontal pass, dstW wide and still as high as the source. It is
    // kept in bytes, so truncation and clamping happen here as well as after the vertical pass.
    std::vector<std::uint8_t> temp(std::size_t(dstW) * bpp * src.Height());
    for (int y = 0; y < src.Height(); ++y) {
        for (int i = 0; i < dstW; ++i) {
            for (int c = 0; c < bpp; ++c) {
                float sum = 0.0f;
                for (const Entry& e : columns[i]) {
                    sum += float(src.Row(y)[e.pixel * bpp + c]) * e.weight;
                }
                temp[(std::size_t(y) * dstW + i) * bpp + c] = toByte(sum);
            }
        }
    }
    const auto rows = lists(src.Height(), dstH);
    PixelImage dst(dstW, dstH, bpp);
    for (int r = 0; r < dstH; ++r) {
        // The vertical pass runs over bytes, not pixels, since each channel is weighted alike.
        for (int x = 0; x < dstW * bpp; ++x) {
            float sum = 0.0f;
            for (const Entry& e : rows[r]) {
                sum += float(temp[std::size_t(e.pixel) * dstW * bpp + x]) * e.weight;
            }
            dst.Row(r)[x] = toByte(sum);
            // One sum is added per destination byte, row by row, so the index of a sum is also the
            // index of its byte in Pixels().
            if (unclamped != nullptr) {
                unclamped->push_back(sum);
            }
        }
    }
    return dst;
}

// Noise with hard edges: the worst case for rounding and for overshoot.
PixelImage TestPicture(int w, int h, int bpp, unsigned seed) {
    PixelImage image(w, h, bpp);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w * bpp; ++x) {
            // Every seventh row is made of bars three pixels wide: row 0 starts with 255 for
            // pixels 0 to 2, then 0 for 3 to 5. The other rows are noise, the same on each run for
            // the same seed.
            const bool bar = (x / bpp / 3 + y / 2) % 2 == 0;
            image.Row(y)[x] = std::uint8_t(y % 7 == 0 ? (bar ? 255 : 0) : random() & 255);
        }
    }
    return image;
}

// The loop is bounded by a alone, so b must have at least as many bytes.
int LargestDifference(const PixelImage& a, const PixelImage& b) {
    int most = 0;
    for (int i = 0; i < a.Size(); ++i) {
        most = std::max(most, std::abs(int(a.Pixels()[i]) - int(b.Pixels()[i])));
    }
    return most;
}

// A set that ForceKernels refuses is left out. Trying a set also selects it, hence the reset
// before returning; callers must force each set again.
std::vector<KernelSet> SupportedKernels() {
    std::vector<KernelSet> sets;
    for (KernelSet set : {KernelSet::Scalar, KernelSet::Sse2, KernelSet::Avx2}) {
        if (resample_detail::ForceKernels(set)) {
            sets.push_back(set);
        }
    }
    resample_detail::ResetKernels();
    return sets;
}

// The reference calls the same Kernel functions as the rescaler's filter offers, so a wrong kernel
// could agree with itself there. These fixed values are what catches it.
TEST(ResampleFilter, KernelsAtKnownPoints) {
    struct Case {
        int type;
        float x, expected;
    };
    // Box is open on one side: 0.5 counts and -0.5 does not, so a point halfway between two pixels
    // belongs to one of them. Negative points of the other filters check their symmetry.
    const Case cases[] = {
        {Resample::Box, 0.5f, 1.0f},       {Resample::Box, -0.5f, 0.0f},
        {Resample::Triangle, -0.25f, 0.75f}, {Resample::Triangle, 1.0f, 0.0f},
        {Resample::Hermite, 0.5f, 0.5f},   {Resample::Hermite, 0.0f, 1.0f},
        {Resample::Bell, 0.0f, 0.75f},     {Resample::Bell, 1.0f, 0.125f},
        {Resample::Bell, 1.5f, 0.0f},      {Resample::BSpline, 0.0f, 2.0f / 3.0f},
        {Resample::BSpline, 1.0f, 1.0f / 6.0f}, {Resample::BSpline, 2.0f, 0.0f},
        {Resample::Lanczos3, 0.0f, 1.0f},  {Resample::Lanczos3, 1.0f, 0.0f},
        // sinc(1.5) sinc(0.5) = (-2 / 3pi) (2 / pi)
        {Resample::Lanczos3, -1.5f, -0.1350949f}, {Resample::Lanczos3, 3.0f, 0.0f},
        {Resample::Mitchell, 0.0f, 8.0f / 9.0f}, {Resample::Mitchell, 1.0f, 1.0f / 18.0f},
        {Resample::Mitchell, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const auto filter = Resample::MakeFilter(c.type);
        ASSERT_NE(filter, nullptr);
        EXPECT_NEAR(filter->Kernel(c.x), c.expected, 1e-5f) << "type " << c.type << " at " << c.x;
    }
    // Indexed by filter type, so the order must follow the type numbers 0 to 6.
    const float supports[] = {0.5f, 1.0f, 1.0f, 1.5f, 2.0f, 3.0f, 2.0f};
    for (int type = 0; type < 7; ++type) {
        EXPECT_EQ(Resampler(type).SupportRadius(), supports[type]);
    }
    EXPECT_EQ(Resample::MakeFilter(7), nullptr);
    EXPECT_EQ(Resample::MakeFilter(-1), nullptr);
}

TEST(Resampler, UnknownFilterIsRefused) {
    Resampler resampler(Resample::Bell);
    // A refused type leaves the filter chosen before in place; a Resampler constructed with an
    // unknown type has nothing to fall back on and refuses to rescale.
    EXPECT_FALSE(resampler.SetFilter(7));
    EXPECT_EQ(resampler.FilterType(), Resample::Bell);
    Resampler none(99);
    PixelImage src = TestPicture(8, 8, 3, 1);
    PixelImage dst(10, 10, 3);
    EXPECT_FALSE(none.Rescale(src, dst));
}

TEST(Resampler, RefusesTinyImagesAndLeavesTheDestination) {
    struct Case {
        int srcW, srcH, dstW, dstH;
    };
    // Each case breaks one limit in one direction: a source of 1 pixel or a destination of 4.
    // Sources of 2 and destinations of 6 are accepted further down.
    const Case cases[] = {{1, 8, 10, 10}, {8, 1, 10, 10}, {8, 8, 4, 10}, {8, 8, 10, 4}};
    for (const Case& c : cases) {
        PixelImage src = TestPicture(c.srcW, c.srcH, 3, 2);
        PixelImage dst(c.dstW, c.dstH, 3);
        EXPECT_FALSE(Resampler().Rescale(src, dst))
            << c.srcW << 'x' << c.srcH << " to " << c.dstW << 'x' << c.dstH;
        // White is what a new image holds, so this shows that the refusal came before anything was
        // written here.
        EXPECT_EQ(dst.GetPixel(0, 0), (PixelRgba{255, 255, 255, 255}));
    }
    PixelImage src = TestPicture(8, 8, 3, 2);
    PixelImage empty;
    PixelImage dst(10, 10, 3);
    EXPECT_FALSE(Resampler().Rescale(empty, dst));
    EXPECT_FALSE(Resampler().Rescale(src, empty));
    PixelImage rgba(10, 10, 4);
    EXPECT_FALSE(Resampler().Rescale(src, rgba)) << "3-byte source into a 4-byte image";
    EXPECT_EQ(rgba.GetPixel(0, 0), (PixelRgba{255, 255, 255, 255}));
}

TEST(Resampler, EqualSizesCopyAndReportFalse) {
    PixelImage src = TestPicture(7, 6, 4, 3);
    PixelImage same(7, 6, 4);
    // False does not mean that nothing was done: at equal sizes the destination is filled by a
    // copy, and a caller must not take the result for a failure.
    EXPECT_FALSE(Resampler().Rescale(src, same));
    EXPECT_EQ(LargestDifference(src, same), 0);
    // Different pixel sizes copy the channels both have.
    PixelImage rgb(7, 6, 3);
    EXPECT_FALSE(Resampler().Rescale(src, rgb));
    EXPECT_EQ(rgb.GetPixel(6, 5).b, src.GetPixel(6, 5).b);
}

// Every kernel set, every filter, growing and shrinking, against floats.
TEST(Resampler, StaysWithinTwoLevelsOfTheFloatFilter) {
    struct Case {
        int srcW, srcH, dstW, dstH;
    };
    const Case cases[] = {
        {115, 64, 48, 26},   // tile set to a small window (n = 15-16 taps)
        {64, 36, 97, 54},    // photo enlarged
        {80, 45, 60, 34},    // photo shrunk a little (12 taps: the 4-tap tail)
        {40, 30, 13, 90},    // narrower and taller at once
        {2, 3, 9, 7},        // mirrored positions fall outside a tiny source
        {200, 20, 7, 6},     // strong reduction: long lists, small weights
    };
    for (KernelSet set : SupportedKernels()) {
        ASSERT_TRUE(resample_detail::ForceKernels(set));
        for (int type = 0; type < 7; ++type) {
            const Resampler resampler(type);
            for (const Case& c : cases) {
                for (int bpp : {3, 4}) {
                    SCOPED_TRACE(testing::Message()
                                 << "kernels " << int(set) << " filter " << type << ' ' << c.srcW
                                 << 'x' << c.srcH << " to " << c.dstW << 'x' << c.dstH << " bpp "
                                 << bpp);
                    // Seeding with the filter type gives each filter its own noise, while all
                    // kernel sets see the same pictures.
                    const PixelImage src = TestPicture(c.srcW, c.srcH, bpp, unsigned(type));
                    PixelImage dst(c.dstW, c.dstH, bpp);
                    ASSERT_TRUE(resampler.Rescale(src, dst));
                    const PixelImage ref =
                        ReferenceRescale(*resampler.Filter(), src, c.dstW, c.dstH);
                    EXPECT_LE(LargestDifference(dst, ref), 2);
                }
            }
        }
    }
    resample_detail::ResetKernels();
}

// Lanczos3 overshoots next to hard edges: the sums leave 0..255 and must
// saturate there rather than wrap around.
TEST(Resampler, Lanczos3SaturatesOvershoot) {
    PixelImage src(12, 12, 3);
    for (int y = 0; y < 12; ++y) {
        // The 36 bytes are 12 pixels of 3, so x / 3 / 3 counts squares three pixels wide: a
        // checkerboard of pure 0 and 255.
        for (int x = 0; x < 36; ++x) {
            src.Row(y)[x] = (x / 3 / 3 + y / 3) % 2 ? 255 : 0;
        }
    }
    for (KernelSet set : SupportedKernels()) {
        ASSERT_TRUE(resample_detail::ForceKernels(set));
        PixelImage dst(41, 37, 3);
        ASSERT_TRUE(Resampler(Resample::Lanczos3).Rescale(src, dst));
        std::vector<float> sums;
        const PixelImage ref = ReferenceRescale(Resample::Lanczos3Filter(), src, 41, 37, &sums);
        int above = 0;
        int below = 0;
        for (int i = 0; i < dst.Size(); ++i) {
            // Only sums clearly out of range are counted, since 255.5 would truncate to 255
            // anyway. Wrapping would turn 256 into 0; saturating, less the 2 levels allowed,
            // leaves at least 253.
            if (sums[i] >= 256.0f) {
                ++above;
                EXPECT_GE(dst.Pixels()[i], 253) << "byte " << i;
            } else if (sums[i] < -1.0f) {
                ++below;
                EXPECT_LE(dst.Pixels()[i], 2) << "byte " << i;
            }
        }
        // Without these counts the test would pass unnoticed on a picture that never leaves the
        // range.
        EXPECT_GT(above, 0) << "the fixture must overshoot";
        EXPECT_GT(below, 0) << "the fixture must undershoot";
        EXPECT_LE(LargestDifference(dst, ref), 2);
    }
    resample_detail::ResetKernels();
}

TEST(Resampler, ThreadsGiveTheSameBytes) {
    const PixelImage src = TestPicture(640, 360, 3, 9);
    PixelImage one(500, 300, 3);
    PixelImage two(500, 300, 3);
    PixelImage three(500, 300, 3);
    Resampler resampler;
    resampler.SetThreadCount(1);
    ASSERT_TRUE(resampler.Rescale(src, one));
    resampler.SetThreadCount(2);
    ASSERT_TRUE(resampler.Rescale(src, two));
    resampler.SetThreadCount(3);
    ASSERT_TRUE(resampler.Rescale(src, three));
    EXPECT_EQ(LargestDifference(one, two), 0);
    EXPECT_EQ(LargestDifference(one, three), 0);
    // Equal results could still be equally wrong, so the one-thread picture is tied to the
    // reference as well.
    EXPECT_LE(LargestDifference(one, ReferenceRescale(*resampler.Filter(), src, 500, 300)), 2);

    // Two pictures rescaled at once (the view and a loader, say) share the
    // helper threads; each gets its own bytes right.
    PixelImage first(500, 300, 3);
    PixelImage second(500, 300, 3);
    resampler.SetThreadCount(0);
    // A clash between the two calls depends on timing, so ten rounds give it more chances to show.
    for (int round = 0; round < 10; ++round) {
        std::thread other([&] { EXPECT_TRUE(resampler.Rescale(src, second)); });
        EXPECT_TRUE(resampler.Rescale(src, first));
        // Joining comes before the comparison because the other thread writes second until it
        // ends.
        other.join();
        EXPECT_EQ(LargestDifference(one, first), 0);
        EXPECT_EQ(LargestDifference(one, second), 0);
    }
}

}  // namespace
