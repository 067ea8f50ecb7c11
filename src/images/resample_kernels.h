#pragma once

// Inner loops of Resampler, one set per instruction set. Internal to the
// images library; tests include it to run every set against the others.

#include <cstdint>
#include <vector>

namespace resample_detail {

// Fixed-point weights of one direction. Every output has `taps` weights
// (a multiple of 4, zero-padded) scaled by 2^shift.
struct AxisTable {
    int outputs = 0;
    int taps = 0;
    int shift = 14;
    // Horizontal: first source column of each output in the padded row
    // (see HorizontalPass). Vertical: unused.
    std::vector<int> first;
    // Vertical: the source row of every weight. Horizontal: unused.
    std::vector<int> rows;
    std::vector<std::int16_t> weights;  // outputs x taps
};

enum class KernelSet { Scalar, Sse2, Avx2 };

// The best set this processor runs, unless a test forced another.
KernelSet ActiveKernels();
// Forces a set for tests; a set the processor lacks is ignored (false).
bool ForceKernels(KernelSet set);
// Back to automatic choice.
void ResetKernels();

// One row: `padded` holds pixels of `bpp` (3 or 4) bytes, first[i] + taps
// of them for every output i, and 32 bytes of slack after those. Writes
// table.outputs pixels of `bpp` bytes to `out`, which must have 1 byte of
// slack after them when bpp is 3.
void HorizontalRow(const std::uint8_t* padded, std::uint8_t* out, int bpp, const AxisTable& table);

// One output row of `bytes` bytes: weighted sum over table.taps source
// rows (`rows[k]` points at the k-th). Source rows must be readable up to
// `bytes` rounded up to a multiple of 32.
void VerticalRow(const std::uint8_t* const* rows, const std::int16_t* weights, int taps, int shift,
                 std::uint8_t* out, int bytes);

}  // namespace resample_detail
