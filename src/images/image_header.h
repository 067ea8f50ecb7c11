#pragma once

#include <cstdint>
#include <string>

// The size an image file declares, read from its header without decoding a
// pixel, so that a picture too big to hold is refused before the toolkit
// allocates it: a 1 MB PNG can declare 20000 x 20000 pixels (1.2 GB).

// Limits for tile sets, backgrounds and textures: 8192 pixels a side and
// 16 megapixels (2^24) in all, room for a 5K background.
constexpr int kMaxImageSide = 8192;
constexpr std::uint64_t kMaxImagePixels = std::uint64_t(1) << 24;
// Enough for an uncompressed 32-bit bitmap of the largest allowed size.
constexpr std::size_t kMaxImageFileBytes = 80u << 20;

struct ImageHeader {
    int width = 0;
    int height = 0;
    // Pixels the reader will decode: width x height, or for a GIF the sum
    // over all its frames (the toolkit decodes every frame).
    std::uint64_t decodedPixels = 0;
};

// Reads the header of a file of the given kind ("BMP", "JPG", "PNG", "GIF"
// or "TGA", upper case). False when the bytes do not hold a readable header
// of that kind or declare no pixels.
bool ReadImageHeader(const std::string& bytes, const char* kind, ImageHeader& header);

// True when the header stays within kMaxImageSide and kMaxImagePixels.
bool IsImageSizeAllowed(const ImageHeader& header);
