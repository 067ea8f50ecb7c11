#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "images/picture_cache.h"
#include "images/pixel_image.h"

// A picture file as read from disk and checked, still compressed: a JPEG
// background holds a twentieth of its decoded size this way. The views keep
// their pictures so between the times they scale them, and decode again
// when a new size needs the full picture. Once a view has what it needs for
// the window it may let go of the bytes as well: the file is then read
// again for the next decoding, and taken only if it is still the file
// that was read (same length and digest), not one changed since.
//
// Defined in zorvek_image_io (decoding needs wxWidgets' image readers).
class EncodedImage {
public:
    // Reads a BMP, JPG, PNG, GIF or TGA file, chosen by the last three
    // letters of the path (any case), and checks its header and declared
    // size. False (and empty) when it cannot be read or is refused.
    bool ReadFile(const std::string& path);
    // Decodes into `image` (3 bytes per pixel, as PixelImage::LoadFromFile).
    // False (image empty) when empty or the bytes do not decode. With a
    // size to cover, a JPEG picture is decoded at the smallest of 1/1, 1/2,
    // 1/4 and 1/8 of its size that is still at least that large in both
    // directions (the decoder's own scaling, far cheaper than decoding all
    // of it to scale it down afterwards); other kinds at their full size.
    bool Decode(PixelImage& image, int coverWidth = 0, int coverHeight = 0) const;
    // No file read, or the last reading failed.
    bool Empty() const { return byteCount_ == 0; }
    void Clear();
    // Frees the bytes; the size, length and digest stay, and Decode reads
    // the file again.
    // (Assigning an empty string would keep the buffer.)
    void LetGoOfBytes() { std::string().swap(bytes_); }
    bool HoldsBytes() const { return !bytes_.empty(); }
    // The picture's full size, as its header declares it.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The file's length and a digest of its bytes, which name its content.
    std::size_t ByteCount() const { return byteCount_; }
    std::uint64_t Digest() const { return digest_; }

private:
    std::string path_;
    std::string bytes_;
    std::size_t byteCount_ = 0;
    std::uint64_t digest_ = 0;
    int type_ = 0;  // the toolkit's reader for the bytes
    int width_ = 0;
    int height_ = 0;
};
