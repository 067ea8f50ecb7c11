#pragma once

#include <memory>

#include "images/pixel_image.h"
#include "images/resample_filter.h"

// Separable two-pass rescaling with a windowed filter (Lanczos3 in both
// editions): each output column and row gets a list of source pixels and
// weights, the source is filtered horizontally into a temporary image and
// that vertically into the destination. Edges mirror the source; every
// sum is truncated and clamped to 0..255.
//
// Runs on every window resize and tile set change, so it is built for
// speed: fixed-point weights, SIMD passes (SSE2, AVX2 where the processor
// has it) and, for large images, the helper threads of WorkPool beside the
// calling thread. Results stay within 2 levels of the same filter computed
// in floats, and are the same bytes whatever the threads.
class Resampler {
public:
    // A type 0-6 (Resample::FilterType); another number leaves no filter,
    // and Rescale then refuses.
    explicit Resampler(int filterType = Resample::Lanczos3);

    // Replaces the filter; false (and the old filter kept) for an unknown type.
    bool SetFilter(int filterType);
    int FilterType() const { return type_; }
    float SupportRadius() const { return support_; }
    const Resample::Filter* Filter() const { return filter_.get(); }

    // Fills the existing `destination` from `source`, both of the same bytes
    // per pixel. Refuses (false, destination untouched) a source without
    // pixels or of 1 pixel or less in either direction, a destination of 4
    // pixels or less in either direction, differing pixel sizes or no
    // filter. Equal sizes copy the pixels and return false (nothing was
    // rescaled). True when rescaled.
    bool Rescale(const PixelImage& source, PixelImage& destination) const;

    // Threads for large images: 0 (the default) uses every core, 1 keeps
    // the work on the calling thread, n the calling thread and at most
    // n - 1 helpers.
    void SetThreadCount(int threads) { threads_ = threads < 0 ? 0 : threads; }

private:
    std::unique_ptr<Resample::Filter> filter_;
    int type_ = -1;
    float support_ = 0.0f;
    int threads_ = 0;
};
