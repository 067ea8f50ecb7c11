#pragma once

#include <cstdint>
#include <memory>
#include <string>

// One pixel's colour; alpha 255 is opaque, 0 transparent.
struct PixelRgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    friend bool operator==(const PixelRgba& x, const PixelRgba& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend bool operator!=(const PixelRgba& x, const PixelRgba& y) { return !(x == y); }
};

// x, y of the top-left corner and the size, in pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A plain pixel buffer, rows from the top, channels R, G, B (and A when it
// has 4 bytes per pixel), rows packed without padding (stride = width x
// bytes per pixel). Both editions compose and upload from these buffers.
//
// A PixelImage whose creation failed is "empty": all sizes 0, no pixels.
// Operations on an empty image do nothing and return false. Nothing here
// throws: allocation failure gives the empty image.
//
// Move-only: images are large and owned by exactly one holder.
class PixelImage {
public:
    PixelImage() = default;
    // Same as Create; check HasPixels() afterwards.
    PixelImage(int width, int height, int bytesPerPixel);
    PixelImage(PixelImage&& other) noexcept;
    PixelImage& operator=(PixelImage&& other) noexcept;
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;
    ~PixelImage() = default;

    // Allocates width x height pixels of 3 or 4 bytes, every byte 255 (white,
    // opaque). Sizes of 0 or less, another pixel size, a buffer over 2 GiB or
    // no memory leave the image empty and return false. Old pixels are freed.
    bool Create(int width, int height, int bytesPerPixel);
    // The same for a picture its maker writes whole right away: the pixels
    // start with whatever the memory held.
    bool CreateUnfilled(int width, int height, int bytesPerPixel);
    // Frees the pixels: the image becomes empty.
    void Clear();
    // A copy of this image; empty when this is empty or memory is short.
    PixelImage Clone() const;

    // Reads a BMP, JPG, PNG, GIF or TGA file chosen by the last three letters
    // of the path (any case; "x.jpeg" and "x.tif" are not read). On success
    // the image is the file's size with 3 bytes per pixel (transparency is
    // dropped). On failure it is empty and false is returned.
    // Defined in zorvek_image_io (needs wxWidgets' image readers; call
    // wxInitAllImageHandlers() or the matching wxImage::AddHandler first).
    bool LoadFromFile(const std::string& path);

    // Copies the source rectangle `from` onto this image with its top-left
    // corner at (to.x, to.y), blending by the source's alpha (3-byte
    // sources are opaque): a = 255 copies R, G, B, a = 0 keeps the pixel,
    // otherwise dst += (src - dst) * a / 255 (truncated). This image's alpha
    // bytes are never written.
    // Refused (false): no pixels here; `to` smaller than `from`; `from`
    // larger than the source; `to` larger than this image.
    // Whatever lies outside this image (or outside the source) is clipped:
    // nothing is ever written outside the buffer.
    bool Blit(const PixelImage& source, const PixelRect& from, const PixelRect& to);
    // The whole source at (x, y); `to` is (x, y, source width, source height).
    bool Blit(const PixelImage& source, int x, int y);
    // The whole source onto the whole image, from the top-left corner.
    bool Blit(const PixelImage& source);
    // As Blit(source, x, y), but every source pixel whose alpha is not 0
    // counts as having alpha `alpha` (0-255): a sprite faded as a whole
    // without touching the sprite. Used for the fading of removed tiles.
    bool BlitFaded(const PixelImage& source, int x, int y, int alpha);
    // Blit(source, x, y) when alpha < 0, else BlitFaded, but a source
    // larger than this image is clipped like any part lying outside it
    // instead of refused: a sprite drawn onto a strip of a picture.
    bool BlitClipped(const PixelImage& source, int x, int y, int alpha = -1);

    // Sets the alpha byte of every pixel (of every pixel whose alpha is not 0
    // when onlyNonZero). False for 3-byte or empty images.
    bool SetAlpha(std::uint8_t value, bool onlyNonZero = false);
    // Every pixel becomes `pixel` (3-byte images take its R, G, B).
    bool Fill(const PixelRgba& pixel);
    // R, G, B become trunc((0.299 R + 0.587 G + 0.114 B) / 2); alpha kept.
    bool ToGrey();
    // R, G, B become trunc((255 - (0.299 R + 0.587 G + 0.114 B)) / 2).
    bool ToInvertedGrey();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    int Size() const { return size_; }
    int BytesPerPixel() const { return bytesPerPixel_; }
    bool HasPixels() const { return pixels_ != nullptr; }
    std::uint8_t* Pixels() { return pixels_.get(); }
    const std::uint8_t* Pixels() const { return pixels_.get(); }
    std::uint8_t* Row(int y) { return pixels_.get() + static_cast<std::ptrdiff_t>(y) * stride_; }
    const std::uint8_t* Row(int y) const {
        return pixels_.get() + static_cast<std::ptrdiff_t>(y) * stride_;
    }

    // Single pixels, for drawing thin lines and for tests. Out-of-range
    // positions read as transparent black and are not written.
    PixelRgba GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const PixelRgba& pixel);

private:
    // Large pictures get pages of their own from the system, all mapped at
    // once (see Create), and give them back when freed; small ones come
    // from the heap. `mappedBytes` is 0 for heap memory.
    struct PixelMemory {
        std::size_t mappedBytes;  // value-initialised to 0 by an empty pointer
        void operator()(std::uint8_t* pixels) const;
    };

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    int size_ = 0;
    int bytesPerPixel_ = 0;
    std::unique_ptr<std::uint8_t[], PixelMemory> pixels_;
};
