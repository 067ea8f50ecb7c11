/*
 * Evaluates the weighting curves used to resize a picture and builds the one picked by number. The
 * even curves fold x to its absolute value first, so one set of pieces covers both sides. The
 * objects hold no state, so several threads can share one filter.
 */
#include "images/resample_filter.h"

#include <cmath>

namespace Resample {

namespace {

constexpr float kPi = 3.14159265358979f;

// sin(u) / u is 0 / 0 at the centre, so the limit 1 is returned there.
float Sinc(float u) {
    if (u == 0.0f) {
        return 1.0f;
    }
    u *= kPi;
    return std::sin(u) / u;
}

}  // namespace

// The half-open range counts a pixel midway between two centres once: of x = 0.5 and x = -0.5 only
// the first weighs 1.
float BoxFilter::Kernel(float x) const { return (x > -0.5f && x <= 0.5f) ? 1.0f : 0.0f; }

float TriangleFilter::Kernel(float x) const {
    const float t = std::fabs(x);
    return t < 1.0f ? 1.0f - t : 0.0f;
}

float HermiteFilter::Kernel(float x) const {
    const float t = std::fabs(x);
    return t < 1.0f ? (2.0f * t - 3.0f) * t * t + 1.0f : 0.0f;
}

float BellFilter::Kernel(float x) const {
    const float t = std::fabs(x);
    if (t < 0.5f) {
        return 0.75f - t * t;
    }
    if (t < 1.5f) {
        const float u = t - 1.5f;
        return 0.5f * u * u;
    }
    return 0.0f;
}

float BSplineFilter::Kernel(float x) const {
    const float t = std::fabs(x);
    if (t < 1.0f) {
        return 0.5f * t * t * t - t * t + 2.0f / 3.0f;
    }
    if (t < 2.0f) {
        const float u = 2.0f - t;
        return u * u * u / 6.0f;
    }
    return 0.0f;
}

float Lanczos3Filter::Kernel(float x) const {
    const float t = std::fabs(x);
    return t < 3.0f ? Sinc(t) * Sinc(t / 3.0f) : 0.0f;
}

// Both pieces give 1/18 at t = 1, so the curve has no step there.
float MitchellFilter::Kernel(float x) const {
    const float t = std::fabs(x);
    if (t < 1.0f) {
        return (7.0f * t * t * t - 12.0f * t * t + 16.0f / 3.0f) / 6.0f;
    }
    if (t < 2.0f) {
        return (-7.0f / 3.0f * t * t * t + 12.0f * t * t - 20.0f * t + 32.0f / 3.0f) / 6.0f;
    }
    return 0.0f;
}

std::unique_ptr<Filter> MakeFilter(int type) {
    switch (type) {
    case Box: return std::make_unique<BoxFilter>();
    case Triangle: return std::make_unique<TriangleFilter>();
    case Hermite: return std::make_unique<HermiteFilter>();
    case Bell: return std::make_unique<BellFilter>();
    case BSpline: return std::make_unique<BSplineFilter>();
    case Lanczos3: return std::make_unique<Lanczos3Filter>();
    case Mitchell: return std::make_unique<MitchellFilter>();
    // SetFilter keeps its earlier filter when it gets this.
    default: return nullptr;
    }
}

}  // namespace Resample
