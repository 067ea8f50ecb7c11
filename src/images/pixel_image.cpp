#include "images/pixel_image.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

// Under AddressSanitizer every picture stays on the heap, where overruns
// are caught.
#if defined(__SANITIZE_ADDRESS__)
#define ZORVEK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVEK_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__linux__) && !defined(ZORVEK_ADDRESS_SANITIZER)
#define ZORVEK_MAPPED_PICTURES 1
#include <sys/mman.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZORVEK_BLIT_SSSE3 1
#endif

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

namespace {

#if defined(ZORVEK_MAPPED_PICTURES)
// From this size on a picture is mapped on its own. Touching freshly mapped
// memory page by page costs a fault per page; having every page mapped in one
// go is several times cheaper (on some virtual machines more than ten times),
// and the memory goes back to the system as soon as the picture is freed,
// instead of staying with the heap. Backgrounds, back buffers and tile sets
// are all far larger.
constexpr std::size_t kMappedFrom = std::size_t{256} << 10;
#endif

}  // namespace

void PixelImage::PixelMemory::operator()(std::uint8_t* pixels) const {
#if defined(ZORVEK_MAPPED_PICTURES)
    if (mappedBytes > 0) {
        munmap(pixels, mappedBytes);
        return;
    }
#endif
    delete[] pixels;
}

bool PixelImage::Create(int width, int height, int bytesPerPixel) {
    if (!CreateUnfilled(width, height, bytesPerPixel)) {
        return false;
    }
    std::memset(pixels_.get(), 255, static_cast<std::size_t>(size_));
    return true;
}

bool PixelImage::CreateUnfilled(int width, int height, int bytesPerPixel) {
    Clear();
    if (width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)) {
        return false;
    }
    // The sizes are 32-bit signed fields: refuse what would not fit.
    const long long bytes = static_cast<long long>(width) * height * bytesPerPixel;
    if (bytes > INT_MAX) {
        return false;
    }
    const auto byteCount = static_cast<std::size_t>(bytes);
#if defined(ZORVEK_MAPPED_PICTURES)
    if (byteCount >= kMappedFrom) {
        void* mapped = mmap(nullptr, byteCount, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                            -1, 0);
        if (mapped == MAP_FAILED) {
            return false;
        }
        pixels_ = std::unique_ptr<std::uint8_t[], PixelMemory>(static_cast<std::uint8_t*>(mapped),
                                                               PixelMemory{byteCount});
    }
#endif
    if (!pixels_) {
        pixels_ = std::unique_ptr<std::uint8_t[], PixelMemory>(new (std::nothrow) std::uint8_t[byteCount],
                                                               PixelMemory{});
    }
    if (!pixels_) {
        return false;
    }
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
    if (HasPixels() && copy.CreateUnfilled(width_, height_, bytesPerPixel_)) {
        std::memcpy(copy.pixels_.get(), pixels_.get(), static_cast<std::size_t>(size_));
    }
    return copy;
}

namespace {

// One row of an RGBA sprite onto an RGB picture, blended by the sprite's own
// alpha: the 2D view composes every frame from these. Sprites are mostly
// opaque runs, and each pixel of a run but the last moves with one 4-byte
// load and store; the store's spare byte lands on the next pixel of the run,
// which is written right after, so nothing outside the run changes.
void BlitRgbaRowOntoRgb(const std::uint8_t* s, std::uint8_t* d, int count) {
    int i = 0;
    while (i < count) {
        int end = i;
        while (end < count && s[4 * end + 3] == 255) ++end;
        for (; i + 1 < end; ++i) {
            std::uint32_t pixel;
            std::memcpy(&pixel, s + 4 * i, 4);
            std::memcpy(d + 3 * i, &pixel, 4);
        }
        if (i < end) {
            std::memcpy(d + 3 * i, s + 4 * i, 3);
            ++i;
        }
        for (; i < count && s[4 * i + 3] != 255; ++i) {
            const int a = s[4 * i + 3];
            if (a == 0) continue;
            std::uint8_t* q = d + 3 * i;
            const std::uint8_t* p = s + 4 * i;
            for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(q[c] + (p[c] - q[c]) * a / 255);
        }
    }
}

#if ZORVEK_BLIT_SSSE3
// The same, 16 pixels at a time: a block that is wholly opaque is packed
// from RGBA to RGB with a byte shuffle and stored as 48 bytes, a wholly
// transparent one is skipped, and the rest (sprite corners, shadow pieces)
// take the plain loop. A full frame is about a million sprite pixels, so
// this is most of the time the view spends composing.
__attribute__((target("ssse3"))) void BlitRgbaRowOntoRgbSsse3(const std::uint8_t* s, std::uint8_t* d,
                                                              int count) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int i = 0;
    while (i < count) {
        // The last block of a row may reach back over pixels done already;
        // it is only stored when wholly opaque, and copying an opaque pixel
        // twice gives the same picture.
        const int at = i + 16 <= count ? i : count - 16;
        if (at < 0) break;
        const std::uint8_t* p = s + 4 * at;
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        const __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
        const __m128i all = _mm_and_si128(_mm_and_si128(v0, v1), _mm_and_si128(v2, v3));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(all, alpha), alpha)) != 0xFFFF) {
            const __m128i any = _mm_or_si128(_mm_or_si128(v0, v1), _mm_or_si128(v2, v3));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(any, alpha), _mm_setzero_si128())) != 0xFFFF)
                BlitRgbaRowOntoRgb(s + 4 * i, d + 3 * i, std::min(16, count - i));
            i += 16;
            continue;
        }
        // Four times 12 bytes of RGB, joined into three 16-byte stores.
        const __m128i c0 = _mm_shuffle_epi8(v0, pack);
        const __m128i c1 = _mm_shuffle_epi8(v1, pack);
        const __m128i c2 = _mm_shuffle_epi8(v2, pack);
        const __m128i c3 = _mm_shuffle_epi8(v3, pack);
        std::uint8_t* q = d + 3 * at;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_or_si128(c0, _mm_slli_si128(c1, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + 16), _mm_or_si128(_mm_srli_si128(c1, 4), _mm_slli_si128(c2, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q + 32), _mm_or_si128(_mm_srli_si128(c2, 8), _mm_slli_si128(c3, 4)));
        i += 16;
    }
    if (i < count) BlitRgbaRowOntoRgb(s + 4 * i, d + 3 * i, count - i);
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3") != 0;
    return has;
}
#endif

void BlitRgbaRow(const std::uint8_t* s, std::uint8_t* d, int count) {
#if ZORVEK_BLIT_SSSE3
    if (HasSsse3()) {
        BlitRgbaRowOntoRgbSsse3(s, d, count);
        return;
    }
#endif
    BlitRgbaRowOntoRgb(s, d, count);
}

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
    if (sbpp == 4 && dbpp == 3 && fixedAlpha < 0) {
        for (long long oy = y0; oy < y1; ++oy) {
            BlitRgbaRow(src.Row(static_cast<int>(from.y + oy)) + (from.x + x0) * 4,
                               dst.Row(static_cast<int>(to.y + oy)) + (to.x + x0) * 3, count);
        }
        return true;
    }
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

bool PixelImage::BlitClipped(const PixelImage& source, int x, int y, int alpha) {
    if (!HasPixels()) return false;
    // Only the part of the source that lands on this image is copied, so
    // the rectangles always fit.
    const long long left = std::max(0LL, -static_cast<long long>(x));
    const long long top = std::max(0LL, -static_cast<long long>(y));
    const long long right = std::min(static_cast<long long>(source.Width()), static_cast<long long>(width_) - x);
    const long long bottom = std::min(static_cast<long long>(source.Height()), static_cast<long long>(height_) - y);
    if (left >= right || top >= bottom) return true;
    const PixelRect from{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                         static_cast<int>(bottom - top)};
    return BlitRect(*this, source, from, PixelRect{static_cast<int>(x + left), static_cast<int>(y + top), from.width,
                                                   from.height},
                    alpha < 0 ? -1 : std::min(alpha, 255));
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
