#include "images/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "images/resample_kernels.h"
#include "images/work_pool.h"

using resample_detail::AxisTable;

namespace {

// Below this many output pixels (a 512 x 512 picture, a tile set fitted
// to a large window) one thread does it all: on a busy machine, waking a
// helper for a few milliseconds of work costs more than it saves.
constexpr long long kMinWorkForHelpers = 512 * 512;
constexpr int kBandsPerThread = 3;
constexpr int kMinBandRows = 48;

struct Contributor {
    int offset;  // unmirrored position j; the source pixel is Mirror(j)
    int pixel;   // mirrored, inside the source
    float weight;
};

int Mirror(int j, int size) {
    if (j < 0) {
        return -j;
    }
    if (j >= size) {
        return 2 * size - j - 1;
    }
    return j;
}

// The source pixels and weights of every output position along one axis.
std::vector<std::vector<Contributor>> Contributors(const Resample::Filter& filter, int srcSize,
                                                   int dstSize) {
    const float scale = static_cast<float>(dstSize) / static_cast<float>(srcSize);
    float width = filter.Support();
    float fscale = 1.0f;
    if (scale < 1.0f) {
        width = filter.Support() / scale;
        fscale = 1.0f / scale;
    }
    const int maxEntries = static_cast<int>(2.0f * width + 1.0f);
    std::vector<std::vector<Contributor>> lists(static_cast<std::size_t>(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        std::vector<Contributor>& list = lists[static_cast<std::size_t>(i)];
        list.reserve(static_cast<std::size_t>(std::max(maxEntries, 0)));
        const float centre = static_cast<float>(i) / scale;
        const int left = static_cast<int>(std::floor(centre - width));
        const int right = static_cast<int>(std::ceil(centre + width));
        for (int j = left; j <= right; ++j) {
            const float weight = filter.Kernel((centre - static_cast<float>(j)) / fscale) / fscale;
            if (weight == 0.0f) {
                continue;
            }
            const int pixel = Mirror(j, srcSize);
            if (pixel >= 0 && pixel < srcSize && static_cast<int>(list.size()) < maxEntries) {
                list.push_back(Contributor{j, pixel, weight});
            }
        }
    }
    return lists;
}

// Picks the most precise scale 2^shift for which every weight fits 16 bits
// and no sum of 8-bit values can overflow 32 bits.
int ChooseShift(const std::vector<std::vector<Contributor>>& lists) {
    float maxWeight = 0.0f;
    float maxSum = 0.0f;
    for (const auto& list : lists) {
        float sum = 0.0f;
        for (const Contributor& c : list) {
            maxWeight = std::max(maxWeight, std::fabs(c.weight));
            sum += std::fabs(c.weight);
        }
        maxSum = std::max(maxSum, sum);
    }
    int shift = 22;
    while (shift > 0 && (maxWeight * static_cast<float>(1 << shift) > 32767.0f ||
                         maxSum * 256.0f * static_cast<float>(1 << shift) > 2.0e9f)) {
        --shift;
    }
    return shift;
}

std::int16_t Fixed(float weight, int shift) {
    const long v = std::lround(weight * static_cast<float>(1 << shift));
    return static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L));
}

int RoundUp(int value, int multiple) { return (value + multiple - 1) / multiple * multiple; }

// Horizontal weights laid out over a padded copy of each source row: output
// i reads `taps` consecutive pixels from first[i], so the SIMD loops need
// no gather. Pixels outside the source are filled with the mirrored ones.
AxisTable HorizontalTable(const std::vector<std::vector<Contributor>>& lists, int srcSize,
                          int& padLeft, int& paddedSize) {
    AxisTable t;
    t.outputs = static_cast<int>(lists.size());
    t.shift = ChooseShift(lists);
    int span = 0;
    int lowest = 0;
    for (const auto& list : lists) {
        if (!list.empty()) {
            span = std::max(span, list.back().offset - list.front().offset + 1);
            lowest = std::min(lowest, list.front().offset);
        }
    }
    t.taps = RoundUp(std::max(span, 1), 4);
    padLeft = -lowest;
    int highest = srcSize;
    t.first.resize(lists.size());
    t.weights.assign(lists.size() * static_cast<std::size_t>(t.taps), 0);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const int start = lists[i].empty() ? 0 : lists[i].front().offset;
        t.first[i] = start + padLeft;
        highest = std::max(highest, start + t.taps);
        for (const Contributor& c : lists[i]) {
            t.weights[i * t.taps + static_cast<std::size_t>(c.offset - start)] =
                Fixed(c.weight, t.shift);
        }
    }
    paddedSize = padLeft + highest;
    return t;
}

AxisTable VerticalTable(const std::vector<std::vector<Contributor>>& lists) {
    AxisTable t;
    t.outputs = static_cast<int>(lists.size());
    t.shift = ChooseShift(lists);
    std::size_t most = 1;
    for (const auto& list : lists) {
        most = std::max(most, list.size());
    }
    t.taps = RoundUp(static_cast<int>(most), 2);  // the vertical loops take rows in pairs
    t.rows.assign(lists.size() * static_cast<std::size_t>(t.taps), 0);
    t.weights.assign(lists.size() * static_cast<std::size_t>(t.taps), 0);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        for (std::size_t k = 0; k < lists[i].size(); ++k) {
            t.rows[i * t.taps + k] = lists[i][k].pixel;
            t.weights[i * t.taps + k] = Fixed(lists[i][k].weight, t.shift);
        }
        // Padding entries weigh 0; any valid row will do.
        for (std::size_t k = lists[i].size(); k < static_cast<std::size_t>(t.taps); ++k) {
            t.rows[i * t.taps + k] = lists[i].empty() ? 0 : lists[i][0].pixel;
        }
    }
    return t;
}

struct Plan {
    const PixelImage* source;
    PixelImage* destination;
    AxisTable horizontal;
    AxisTable vertical;
    int padLeft = 0;
    int paddedSize = 0;
    int tempStride = 0;
};

// Copies source row y into `row` with the mirrored pixels on both sides
// that the horizontal table reads.
void PadRow(const Plan& plan, int y, std::uint8_t* row) {
    const int bpp = plan.source->BytesPerPixel();
    const int width = plan.source->Width();
    const std::uint8_t* src = plan.source->Row(y);
    const auto mirrored = [&](int j) {
        // Far outside a tiny source the weights are 0: any pixel serves.
        const int column = std::clamp(Mirror(j - plan.padLeft, width), 0, width - 1);
        std::memcpy(row + j * bpp, src + column * bpp, static_cast<std::size_t>(bpp));
    };
    for (int j = 0; j < plan.padLeft; ++j) {
        mirrored(j);
    }
    std::memcpy(row + plan.padLeft * bpp, src, static_cast<std::size_t>(width) * bpp);
    for (int j = plan.padLeft + width; j < plan.paddedSize; ++j) {
        mirrored(j);
    }
}

// Output rows [rowBegin, rowEnd). Source rows are filtered horizontally in
// order into a ring of rows just deep enough for one output row's window,
// so the intermediate rows stay in cache. Each part has its own ring and
// runs on its own thread; the parts share nothing they write.
bool RunPart(const Plan& plan, int rowBegin, int rowEnd) {
    const AxisTable& v = plan.vertical;
    const std::size_t taps = static_cast<std::size_t>(v.taps);
    const int count = rowEnd - rowBegin;
    if (count <= 0) {
        return true;
    }
    std::vector<int> lowest(static_cast<std::size_t>(count));
    std::vector<int> highest(static_cast<std::size_t>(count));
    bool ascending = true;
    int depth = 1;
    for (int r = rowBegin; r < rowEnd; ++r) {
        const int* rows = &v.rows[r * taps];
        const auto [lo, hi] = std::minmax_element(rows, rows + taps);
        const std::size_t n = static_cast<std::size_t>(r - rowBegin);
        lowest[n] = *lo;
        highest[n] = *hi;
        depth = std::max(depth, *hi - *lo + 1);
        if (n > 0 && (lowest[n] < lowest[n - 1] || highest[n] < highest[n - 1])) {
            ascending = false;
        }
    }
    const int first = *std::min_element(lowest.begin(), lowest.end());
    const int last = *std::max_element(highest.begin(), highest.end());
    // Windows that do not move steadily downwards keep every row instead.
    if (!ascending) {
        depth = last - first + 1;
    }
    const int bpp = plan.source->BytesPerPixel();
    const std::size_t paddedBytes = static_cast<std::size_t>(plan.paddedSize) * bpp + 32;
    std::unique_ptr<std::uint8_t[]> ring(
        new (std::nothrow) std::uint8_t[static_cast<std::size_t>(depth) * plan.tempStride]);
    std::unique_ptr<std::uint8_t[]> padded(new (std::nothrow) std::uint8_t[paddedBytes]);
    std::unique_ptr<const std::uint8_t*[]> rowPointers(new (std::nothrow) const std::uint8_t*[taps]);
    if (!ring || !padded || !rowPointers) {
        return false;
    }
    std::memset(padded.get(), 0, paddedBytes);
    const auto slot = [&](int row) {
        return ring.get() + static_cast<std::size_t>((row - first) % depth) * plan.tempStride;
    };
    int done = first - 1;
    const int rowBytes = plan.destination->Stride();
    for (int r = rowBegin; r < rowEnd; ++r) {
        const std::size_t n = static_cast<std::size_t>(r - rowBegin);
        while (done < highest[n]) {
            ++done;
            PadRow(plan, done, padded.get());
            resample_detail::HorizontalRow(padded.get(), slot(done), bpp, plan.horizontal);
        }
        const int* rows = &v.rows[r * taps];
        for (std::size_t k = 0; k < taps; ++k) {
            rowPointers[k] = slot(rows[k]);
        }
        resample_detail::VerticalRow(rowPointers.get(), &v.weights[r * taps], v.taps, v.shift,
                                     plan.destination->Row(r), rowBytes);
    }
    return true;
}

bool RescalePlanned(const Resample::Filter& filter, int threads, const PixelImage& source,
                    PixelImage& destination);

}  // namespace

Resampler::Resampler(int filterType) { SetFilter(filterType); }

bool Resampler::SetFilter(int filterType) {
    std::unique_ptr<Resample::Filter> filter = Resample::MakeFilter(filterType);
    if (!filter) {
        return false;
    }
    filter_ = std::move(filter);
    type_ = filterType;
    support_ = filter_->Support();
    return true;
}

bool Resampler::Rescale(const PixelImage& source, PixelImage& destination) const {
    if (!filter_ || !source.HasPixels() || !destination.HasPixels() || source.Width() <= 1 ||
        source.Height() <= 1 || destination.Width() <= 4 || destination.Height() <= 4) {
        return false;
    }
    if (source.Width() == destination.Width() && source.Height() == destination.Height()) {
        const int bpp = std::min(source.BytesPerPixel(), destination.BytesPerPixel());
        for (int y = 0; y < source.Height(); ++y) {
            const std::uint8_t* s = source.Row(y);
            std::uint8_t* d = destination.Row(y);
            for (int x = 0; x < source.Width(); ++x) {
                std::memcpy(d + x * destination.BytesPerPixel(), s + x * source.BytesPerPixel(),
                            static_cast<std::size_t>(bpp));
            }
        }
        return false;
    }
    if (source.BytesPerPixel() != destination.BytesPerPixel()) {
        return false;
    }

    try {
        return RescalePlanned(*filter_, threads_, source, destination);
    } catch (const std::bad_alloc&) {
        return false;  // the weight tables could not be built
    }
}

namespace {

bool RescalePlanned(const Resample::Filter& filter, int threads, const PixelImage& source,
                    PixelImage& destination) {
    Plan plan;
    plan.source = &source;
    plan.destination = &destination;
    plan.horizontal = HorizontalTable(Contributors(filter, source.Width(), destination.Width()),
                                      source.Width(), plan.padLeft, plan.paddedSize);
    plan.vertical = VerticalTable(Contributors(filter, source.Height(), destination.Height()));
    // Room for the 4-byte stores of 3-byte pixels and for 32-byte reads.
    plan.tempStride = RoundUp(destination.Stride() + 1, 32);

    // Small images are not worth waking a helper. Large ones split their
    // rows into a few bands per thread, taken by whichever thread is free:
    // on a busy machine the calling thread takes over the bands of a helper
    // that gets no time. Each band filters again the few source rows it
    // shares with the band above, so bands are kept tall.
    const long long work = static_cast<long long>(destination.Width()) * destination.Height();
    WorkPool& pool = WorkPool::Shared();
    const int threadCount = threads > 0 ? threads : pool.Helpers() + 1;
    const int height = destination.Height();
    int bands = 1;
    if (threadCount > 1 && work >= kMinWorkForHelpers) {
        bands = std::min(threadCount * kBandsPerThread, height / kMinBandRows);
        bands = std::max(bands, 1);
    }
    return pool.Run(bands, threadCount - 1, [&plan, height, bands](int band) {
        return RunPart(plan, height * band / bands, height * (band + 1) / bands);
    });
}

}  // namespace
