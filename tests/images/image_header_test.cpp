/*
 * Builds picture headers in memory, byte by byte, and checks what ReadImageHeader makes of them
 * and which sizes IsImageSizeAllowed lets through. The small byte helpers feed one builder per
 * format, and the builders fill a table of good, cut and contradictory inputs. No picture file is
 * written and no pixels are decoded, so even enormous declared sizes cost nothing here.
 */
#include "images/image_header.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Appends one char at a time, so zero bytes are kept; building from a C string would stop at the
// first one.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}
// Low byte first, as BMP, GIF and TGA store numbers: 300 becomes 2c 01. The Be helpers below serve
// PNG and JPEG, which put the high byte first.
std::string Le16(int v) { return Bytes({v & 0xff, (v >> 8) & 0xff}); }
std::string Le32(std::uint32_t v) { return Le16(v & 0xffff) + Le16(v >> 16); }
std::string Be16(int v) { return Bytes({(v >> 8) & 0xff, v & 0xff}); }
std::string Be32(std::uint32_t v) { return Be16(v >> 16) + Be16(v & 0xffff); }

// The signature and the IHDR chunk, whose length 13 is two sizes of 4 bytes and 5 more. The
// checksum and the image data are left out. The width ends at byte 20, so the case cut to 20 bytes
// lacks the height.
std::string Png(std::uint32_t w, std::uint32_t h) {
    return "\x89PNG\r\n\x1a\n" + Be32(13) + "IHDR" + Be32(w) + Be32(h) + Bytes({8, 2, 0, 0, 0});
}
// The cast keeps the bit pattern of a negative height, which marks a BMP stored from the top row
// down.
std::string Bmp(std::int32_t w, std::int32_t h) {
    return "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(w) + Le32(static_cast<std::uint32_t>(h)) +
           Le16(1) + Le16(24);
}
// Segment lengths count their own two bytes: 6 is 2 plus "JFIF", and 11 covers the whole frame
// header after its marker. The height comes before the width.
std::string Jpeg(int w, int h) {
    // An application segment first, as cameras write them.
    return Bytes({0xff, 0xd8, 0xff, 0xe0}) + Be16(6) + "JFIF" + Bytes({0xff, 0xff, 0xc2}) + Be16(11) +
           Bytes({8}) + Be16(h) + Be16(w) + Bytes({1, 1, 0x11, 0});
}
// An image descriptor at offset 0, 0, then a two-byte data block and the empty block that ends it,
// 15 bytes in all.
std::string GifFrame(int w, int h) {
    return Bytes({0x2c}) + Le16(0) + Le16(0) + Le16(w) + Le16(h) + Bytes({0, 2, 2, 0x4c, 0x01, 0});
}
// The screen size is separate from the frame sizes, so a case can make them disagree. The first
// frame starts at byte 27, so a cut to 30 bytes ends inside its descriptor.
std::string Gif(int w, int h, const std::string& frames) {
    // A global colour table of two entries and a graphic control extension.
    return "GIF89a" + Le16(w) + Le16(h) + Bytes({0x80, 0, 0, 0, 0, 0, 255, 255, 255}) +
           Bytes({0x21, 0xf9, 4, 0, 0, 0, 0, 0}) + frames + Bytes({0x3b});
}
std::string Tga(int w, int h) { return std::string(12, '\0') + Le16(w) + Le16(h) + Bytes({24, 0x20}); }

// The decoded count is summed over the frames of a GIF: 2000 x 100 x 100 = 20,000,000, though its
// size stays 100 x 100. A BMP height of INT32_MIN must be refused, because its positive value does
// not fit in 32 bits.
TEST(ReadImageHeader, ReadsTheDeclaredSizeOfEachKind) {
    const struct {
        const char* what;
        const char* kind;
        std::string bytes;
        bool read;
        int width, height;
        std::uint64_t decoded;
    } cases[] = {
        {"PNG", "PNG", Png(20000, 20000), true, 20000, 20000, 400000000},
        {"BMP", "BMP", Bmp(640, 480), true, 640, 480, 307200},
        {"BMP stored from the top", "BMP", Bmp(640, -480), true, 640, 480, 307200},
        {"BMP of the OS/2 kind", "BMP", "BM" + Le32(0) + Le32(0) + Le32(26) + Le32(12) + Le16(30) + Le16(20) + Le16(1) + Le16(24),
         true,
         30, 20, 600},
        {"JPEG after an application segment", "JPG", Jpeg(1024, 768), true, 1024, 768, 786432},
        {"GIF", "GIF", Gif(100, 50, GifFrame(100, 50)), true, 100, 50, 5000},
        {"GIF whose frames outgrow the screen", "GIF", Gif(10, 10, GifFrame(300, 20)), true, 300, 20, 6000},
        // The toolkit decodes every frame: 2000 frames of 100 x 100.
        {"GIF of many frames", "GIF", [] {
             std::string frames;
             for (int i = 0; i < 2000; ++i) frames += GifFrame(100, 100);
             return Gif(100, 100, frames);
         }(), true, 100, 100, 20000000},
        {"TGA", "TGA", Tga(65535, 65535), true, 65535, 65535, 65535ull * 65535},

        {"PNG of width 0", "PNG", Png(0, 10), false, 0, 0, 0},
        {"PNG beyond 31 bits", "PNG", Png(0x80000000u, 1), false, 0, 0, 0},
        {"PNG cut in its header", "PNG", Png(10, 10).substr(0, 20), false, 0, 0, 0},
        {"PNG read as BMP", "BMP", Png(10, 10), false, 0, 0, 0},
        {"BMP of negative width", "BMP", Bmp(-5, 5), false, 0, 0, 0},
        {"BMP of the smallest height", "BMP", Bmp(5, INT32_MIN), false, 0, 0, 0},
        {"JPEG without a frame header", "JPG", Bytes({0xff, 0xd8, 0xff, 0xda, 0, 2}), false, 0, 0, 0},
        {"JPEG segment past the end", "JPG", Bytes({0xff, 0xd8, 0xff, 0xe0, 0xff, 0xff, 0}), false, 0, 0, 0},
        {"GIF without a frame", "GIF", Gif(10, 10, ""), false, 0, 0, 0},
        {"GIF cut in a frame", "GIF", Gif(10, 10, GifFrame(10, 10)).substr(0, 30), false, 0, 0, 0},
        {"TGA shorter than its header", "TGA", Tga(5, 5).substr(0, 17), false, 0, 0, 0},
        {"unknown kind", "TIF", Png(10, 10), false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageHeader header;
        EXPECT_EQ(ReadImageHeader(c.bytes, c.kind, header), c.read);
        // After a refusal the header's fields carry no promise, so they are not compared.
        if (!c.read) continue;
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.decodedPixels, c.decoded);
    }
}

// Both limits are inclusive: the first case sits exactly on them, the others go just beyond a side
// or the pixel count. The decoded count is set apart from the sides, so 100 x 100 can still fail
// on it.
TEST(IsImageSizeAllowed, EachSideAndTheDecodedPixelsHaveALimit) {
    const struct {
        int width, height;
        std::uint64_t decoded;
        bool allowed;
    } cases[] = {
        {kMaxImageSide, kMaxImagePixels / kMaxImageSide, kMaxImagePixels, true},
        {kMaxImageSide + 1, 1, kMaxImageSide + 1, false},
        {1, kMaxImageSide + 1, kMaxImageSide + 1, false},
        {4097, 4097, 4097 * 4097, false},
        {100, 100, kMaxImagePixels + 1, false},  // a GIF's many frames
    };
    for (const auto& c : cases) {
        ImageHeader header;
        header.width = c.width;
        header.height = c.height;
        header.decodedPixels = c.decoded;
        EXPECT_EQ(IsImageSizeAllowed(header), c.allowed) << c.width << " x " << c.height << ", " << c.decoded;
    }
}

}  // namespace
