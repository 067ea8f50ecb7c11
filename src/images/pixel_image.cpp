#include "images/pixel_image.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

PixelImage::PixelImage(int width, int height, int bytesPerPixel) {
    Create(width, height, bytesPerPixel);
}

PixelImage::PixelImage(PixelImage&& other) noexcept { *this = std::move(other); }

PixelImage& PixelImage::operator=(PixelImage&& other) noexcept {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        stride_ = other.stride_;
        size_ = other.size_;
        bytesPerPixel_ = other.bytesPerPixel_;
        pixels_ = std::move(other.pixels_);
        other.width_ = other.height_ = other.stride_ = other.size_ = other.bytesPerPixel_ = 0;
    }
    return *this;
}

bool PixelImage::Create(int width, int height, int bytesPerPixel) {
    Clear();
    if (width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)) {
        return false;
    }
    // The sizes are 32-bit signed fields: refuse what would not fit.
    const long long bytes = static_cast<long long>(width) * height * bytesPerPixel;
    if (bytes > INT_MAX) {
        return false;
    }
    pixels_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]);
    if (!pixels_) {
        return false;
    }
    std::memset(pixels_.get(), 255, static_cast<std::size_t>(bytes));
    width_ = width;
    height_ = height;
    bytesPerPixel_ = bytesPerPixel;
    stride_ = width * bytesPerPixel;
    size_ = static_cast<int>(bytes);
    return true;
}

void PixelImage::Clear() {
    pixels_.reset();
    width_ = height_ = stride_ = size_ = bytesPerPixel_ = 0;
}

PixelImage PixelImage::Clone() const {
    PixelImage copy;
    if (HasPixels() && copy.Create(width_, height_, bytesPerPixel_)) {
        std::memcpy(copy.pixels_.get(), pixels_.get(), static_cast<std::size_t>(size_));
    }
    return copy;
}

namespace {

// Shared by Blit and BlitFaded: `fixedAlpha` < 0 takes each pixel's own alpha.
bool BlitRect(PixelImage& dst, const PixelImage& src, const PixelRect& from, const PixelRect& to,
              int fixedAlpha) {
    if (!dst.HasPixels() || to.width < from.width || to.height < from.height ||
        src.Width() < from.width || src.Height() < from.height || dst.Width() < to.width ||
        dst.Height() < to.height) {
        return false;
    }
    // Clip the copied block to both images. Offsets within the block:
    // [x0, x1) x [y0, y1) lies inside the source and the destination.
    const long long x0 = std::max({0LL, -static_cast<long long>(from.x), -static_cast<long long>(to.x)});
    const long long y0 = std::max({0LL, -static_cast<long long>(from.y), -static_cast<long long>(to.y)});
    const long long x1 = std::min({static_cast<long long>(from.width),
                                   static_cast<long long>(src.Width()) - from.x,
                                   static_cast<long long>(dst.Width()) - to.x});
    const long long y1 = std::min({static_cast<long long>(from.height),
                                   static_cast<long long>(src.Height()) - from.y,
                                   static_cast<long long>(dst.Height()) - to.y});
    if (x0 >= x1 || y0 >= y1 || !src.HasPixels()) {
        return true;
    }
    const int sbpp = src.BytesPerPixel();
    const int dbpp = dst.BytesPerPixel();
    const int count = static_cast<int>(x1 - x0);
    for (long long oy = y0; oy < y1; ++oy) {
        const std::uint8_t* s =
            src.Row(static_cast<int>(from.y + oy)) + (from.x + x0) * sbpp;
        std::uint8_t* d = dst.Row(static_cast<int>(to.y + oy)) + (to.x + x0) * dbpp;
        for (int i = 0; i < count; ++i, s += sbpp, d += dbpp) {
            int a = sbpp == 4 ? s[3] : 255;
            if (fixedAlpha >= 0 && a != 0) {
                a = fixedAlpha;
            }
            if (a == 255) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            } else if (a != 0) {
                for (int c = 0; c < 3; ++c) {
                    d[c] = static_cast<std::uint8_t>(d[c] + (s[c] - d[c]) * a / 255);
                }
            }
        }
    }
    return true;
}

}  // namespace

bool PixelImage::Blit(const PixelImage& source, const PixelRect& from, const PixelRect& to) {
    return BlitRect(*this, source, from, to, -1);
}

bool PixelImage::Blit(const PixelImage& source, int x, int y) {
    const PixelRect whole{0, 0, source.Width(), source.Height()};
    return BlitRect(*this, source, whole, PixelRect{x, y, whole.width, whole.height}, -1);
}

bool PixelImage::Blit(const PixelImage& source) {
    return BlitRect(*this, source, PixelRect{0, 0, source.Width(), source.Height()},
                    PixelRect{0, 0, width_, height_}, -1);
}

bool PixelImage::BlitFaded(const PixelImage& source, int x, int y, int alpha) {
    const PixelRect whole{0, 0, source.Width(), source.Height()};
    return BlitRect(*this, source, whole, PixelRect{x, y, whole.width, whole.height},
                    std::clamp(alpha, 0, 255));
}

bool PixelImage::SetAlpha(std::uint8_t value, bool onlyNonZero) {
    if (!HasPixels() || bytesPerPixel_ != 4) {
        return false;
    }
    std::uint8_t* p = pixels_.get() + 3;
    std::uint8_t* end = pixels_.get() + size_;
    for (; p < end; p += 4) {
        if (!onlyNonZero || *p != 0) {
            *p = value;
        }
    }
    return true;
}

bool PixelImage::Fill(const PixelRgba& pixel) {
    if (!HasPixels()) {
        return false;
    }
    const std::uint8_t bytes[4] = {pixel.r, pixel.g, pixel.b, pixel.a};
    std::uint8_t* row = pixels_.get();
    for (int x = 0; x < width_; ++x) {
        std::memcpy(row + x * bytesPerPixel_, bytes, static_cast<std::size_t>(bytesPerPixel_));
    }
    for (int y = 1; y < height_; ++y) {
        std::memcpy(Row(y), row, static_cast<std::size_t>(stride_));
    }
    return true;
}

namespace {

// Integer weights per mille x 2 keep the truncation exact: a grey pixel
// v, v, v gives v / 2, where float weights could land just below.
template <bool Inverted>
bool Greyscale(PixelImage& image) {
    if (!image.HasPixels()) {
        return false;
    }
    const int bpp = image.BytesPerPixel();
    std::uint8_t* p = image.Pixels();
    std::uint8_t* end = p + image.Size();
    for (; p < end; p += bpp) {
        int luma = 299 * p[0] + 587 * p[1] + 114 * p[2];  // 1000 x luminance
        if (Inverted) {
            luma = 255000 - luma;
        }
        const auto g = static_cast<std::uint8_t>(luma / 2000);
        p[0] = p[1] = p[2] = g;
    }
    return true;
}

}  // namespace

bool PixelImage::ToGrey() { return Greyscale<false>(*this); }

bool PixelImage::ToInvertedGrey() { return Greyscale<true>(*this); }

PixelRgba PixelImage::GetPixel(int x, int y) const {
    if (!HasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return PixelRgba{0, 0, 0, 0};
    }
    const std::uint8_t* p = Row(y) + x * bytesPerPixel_;
    return PixelRgba{p[0], p[1], p[2], bytesPerPixel_ == 4 ? p[3] : std::uint8_t{255}};
}

void PixelImage::SetPixel(int x, int y, const PixelRgba& pixel) {
    if (!HasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* p = Row(y) + x * bytesPerPixel_;
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    if (bytesPerPixel_ == 4) {
        p[3] = pixel.a;
    }
}
