/*
 * Finds the picture size in the raw bytes of five image formats without decoding them.
 * ReadImageHeader picks a reader by kind; each reader checks that the bytes it needs are there and
 * hands the size to SetSize, the one place that fills in width and height. IsImageSizeAllowed then
 * judges the result separately, so a readable header can still be refused.
 */
#include "images/image_header.h"

#include <cstring>

namespace {

// The cast keeps bytes from 0x80 up from turning negative where char is signed. These helpers do
// not check the length; callers make sure the bytes exist.
std::uint32_t Byte(const std::string& b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::uint32_t Le16(const std::string& b, std::size_t at) { return Byte(b, at) | Byte(b, at + 1) << 8; }
std::uint32_t Be16(const std::string& b, std::size_t at) { return Byte(b, at) << 8 | Byte(b, at + 1); }
std::uint32_t Le32(const std::string& b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
std::uint32_t Be32(const std::string& b, std::size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

bool Starts(const std::string& b, const char* magic, std::size_t length) {
    // The length is passed in and compared with memcmp, so a signature is matched as bytes, not as
    // text.
    return b.size() >= length && std::memcmp(b.data(), magic, length) == 0;
}

// Sizes beyond the int range are kept out here; the limits judge the rest.
bool SetSize(std::uint64_t width, std::uint64_t height, ImageHeader& h) {
    // With both sides below 2^31 the product below fits 64 bits. Nothing is written on failure, so
    // the header keeps its zeros.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return false;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    h.decodedPixels = width * height;
    return true;
}

bool ReadPng(const std::string& b, ImageHeader& h) {
    // Width and height are the first two fields of the IHDR chunk, at bytes 16 and 20, hence at
    // least 24 bytes.
    if (!Starts(b, "\x89PNG\r\n\x1a\n", 8) || b.size() < 24 || b.compare(12, 4, "IHDR") != 0) return false;
    return SetSize(Be32(b, 16), Be32(b, 20), h);
}

bool ReadBmp(const std::string& b, ImageHeader& h) {
    if (!Starts(b, "BM", 2) || b.size() < 26) return false;
    const std::uint32_t infoSize = Le32(b, 14);
    // The old 12-byte info header has 16-bit sizes; those of 40 bytes or more have 32-bit ones.
    if (infoSize == 12) return SetSize(Le16(b, 18), Le16(b, 20), h);
    if (infoSize < 40) return false;
    // A negative height marks rows stored from the top.
    const auto height = static_cast<std::int32_t>(Le32(b, 22));
    // Widened before the sign is turned, because -2^31 has no positive 32-bit counterpart. It
    // becomes 2^31, which SetSize refuses.
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    return static_cast<std::int32_t>(Le32(b, 18)) > 0 && SetSize(Le32(b, 18), static_cast<std::uint64_t>(rows), h);
}

bool ReadTga(const std::string& b, ImageHeader& h) {
    // The format has no signature at its start, so only the length and a nonzero size are checked.
    if (b.size() < 18) return false;
    return SetSize(Le16(b, 12), Le16(b, 14), h);
}

// Walks from marker to marker until a frame header gives the size. Each pass needs four bytes:
// 0xff, the marker and a two-byte length.
bool ReadJpeg(const std::string& b, ImageHeader& h) {
    if (!Starts(b, "\xff\xd8", 2)) return false;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (Byte(b, at) != 0xff) return false;
        const std::uint32_t marker = Byte(b, at + 1);
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;  // image data before any frame header
        const std::uint32_t length = Be16(b, at + 2);
        if (length < 2) return false;
        // The markers 0xc0 to 0xcf start a frame, except these three, which carry other data and
        // are stepped over like any other segment.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 8 || at + 2 + length > b.size()) return false;
            // The height is stored before the width.
            return SetSize(Be16(b, at + 7), Be16(b, at + 5), h);
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20.
        at += 2 + length;
    }
    return false;
}

// Data sub-blocks: a length byte, that many bytes, until a length of 0.
bool SkipSubBlocks(const std::string& b, std::size_t& at) {
    while (at < b.size()) {
        const std::uint32_t length = Byte(b, at);
        // A block cut short moves the position past the end, which ends the loop and returns
        // false.
        at += 1 + length;
        if (length == 0) return true;
    }
    return false;
}

// Walks all blocks, since the cost of decoding depends on every frame. Data that ends without a
// trailer is accepted if a frame was found.
bool ReadGif(const std::string& b, ImageHeader& h) {
    if ((!Starts(b, "GIF87a", 6) && !Starts(b, "GIF89a", 6)) || b.size() < 13) return false;
    std::uint64_t width = Le16(b, 6), height = Le16(b, 8), decoded = 0;
    std::size_t at = 13;
    // The low three bits give the colour table's size: 0 means 2 colours or 6 bytes, 7 means 256
    // colours or 768 bytes.
    if (Byte(b, 10) & 0x80) at += 3u << ((Byte(b, 10) & 7) + 1);
    int frames = 0;
    while (at < b.size()) {
        const std::uint32_t block = Byte(b, at);
        if (block == 0x3b) break;  // trailer
        if (block == 0x21) {
            at += 2;
            if (!SkipSubBlocks(b, at)) return false;
        } else if (block == 0x2c) {
            if (at + 10 > b.size()) return false;
            const std::uint64_t w = Le16(b, at + 5), hgt = Le16(b, at + 7);
            const std::uint32_t flags = Byte(b, at + 9);
            // A frame is decoded at its own size; the largest counts as well.
            if (w > width) width = w;
            if (hgt > height) height = hgt;
            decoded += w * hgt;
            ++frames;
            at += 10;
            if (flags & 0x80) at += 3u << ((flags & 7) + 1);
            at += 1;  // code size
            if (!SkipSubBlocks(b, at)) return false;
        } else {
            return false;
        }
    }
    if (frames == 0 || !SetSize(width, height, h)) return false;
    // Two full 100 x 100 frames count as 20000 pixels, while a single 10 x 10 frame on that canvas
    // still counts as 10000.
    h.decodedPixels = decoded > h.decodedPixels ? decoded : h.decodedPixels;
    return true;
}

}  // namespace

// The header is cleared first, so after a failure it holds zeros and not an earlier picture's
// size. The kind is compared exactly; lower case matches nothing.
bool ReadImageHeader(const std::string& bytes, const char* kind, ImageHeader& header) {
    header = ImageHeader{};
    const std::string k = kind;
    if (k == "PNG") return ReadPng(bytes, header);
    if (k == "BMP") return ReadBmp(bytes, header);
    if (k == "JPG") return ReadJpeg(bytes, header);
    if (k == "GIF") return ReadGif(bytes, header);
    if (k == "TGA") return ReadTga(bytes, header);
    return false;
}

// Both limits are needed: 8192 x 2048 is exactly 2^24 pixels and passes, 8192 x 8192 keeps to the
// side limit but is refused. A cleared header is refused too.
bool IsImageSizeAllowed(const ImageHeader& header) {
    return header.width > 0 && header.height > 0 && header.width <= kMaxImageSide &&
           header.height <= kMaxImageSide && header.decodedPixels <= kMaxImagePixels;
}
