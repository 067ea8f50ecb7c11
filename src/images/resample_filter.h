#pragma once

#include <memory>

// The windowed kernels that Resampler can use. Each filter gives a weight
// for a distance x (in source pixels, already divided by the scale when
// shrinking) and has a support radius beyond which its weight is 0.
namespace Resample {

enum FilterType {
    Box = 0,
    Triangle = 1,
    Hermite = 2,
    Bell = 3,
    BSpline = 4,
    Lanczos3 = 5,
    Mitchell = 6,
};

class Filter {
public:
    virtual ~Filter() = default;
    virtual float Kernel(float x) const = 0;
    virtual float Support() const = 0;
};

// 1 for -0.5 < x <= 0.5.
class BoxFilter : public Filter {
public:
    float Kernel(float x) const override;
    float Support() const override { return 0.5f; }
};

class TriangleFilter : public Filter {
public:
    float Kernel(float x) const override;
    float Support() const override { return 1.0f; }
};

class HermiteFilter : public Filter {
public:
    float Kernel(float x) const override;
    float Support() const override { return 1.0f; }
};

class BellFilter : public Filter {
public:
    float Kernel(float x) const override;
    float Support() const override { return 1.5f; }
};

class BSplineFilter : public Filter {
public:
    float Kernel(float x) const override;
    float Support() const override { return 2.0f; }
};

// sinc(x) sinc(x / 3): negative lobes, so sums can leave 0..255.
class Lanczos3Filter : public Filter {
public:
    float Kernel(float x) const override;
    float Support() const override { return 3.0f; }
};

// Mitchell-Netravali with B = C = 1/3.
class MitchellFilter : public Filter {
public:
    float Kernel(float x) const override;
    float Support() const override { return 2.0f; }
};

// The filter of a type 0-6; nullptr for any other number.
std::unique_ptr<Filter> MakeFilter(int type);

}  // namespace Resample
