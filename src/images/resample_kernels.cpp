/*
 * Turns rows of 8-bit pixels into fixed-point weighted sums, along one row or across several, in
 * scalar, SSE2 and AVX2 forms. HorizontalRow and VerticalRow ask ActiveKernels for the set on each
 * call; the caller filters source rows sideways first and then blends the results downwards. Each
 * form adds in 32 bits, shifts right and clamps to 0..255, so the sets agree on every pixel as
 * long as the table keeps its sums within 32 bits. The forced set is the only shared mutable
 * state.
 */
#include "images/resample_kernels.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define ZORVEK_X86 1
#include <immintrin.h>
#endif

namespace resample_detail {

namespace {

// Undoes the 2^shift scale of the weights. With shift 14, a sum of 3276800 gives 200, and 4915200
// gives 300, clamped to 255. No half is added first, and the SIMD loops must do likewise to match.
inline std::uint8_t ClampByte(int sum, int shift) {
    // Arithmetic shift floors; for the negative sums that differs from
    // truncation, but both clamp to 0.
    return static_cast<std::uint8_t>(std::clamp(sum >> shift, 0, 255));
}

// Reads two neighbouring weights as one value to repeat across a register for madd. memcpy allows
// any alignment, and on little-endian x86 w[0] lands in the low half, opposite the first pixel of
// a pair.
inline std::int32_t WeightPair(const std::int16_t* w) {
    std::int32_t pair;
    std::memcpy(&pair, w, sizeof pair);
    return pair;
}

void HorizontalScalar(const std::uint8_t* padded, std::uint8_t* out, int bpp, const AxisTable& t) {
    for (int i = 0; i < t.outputs; ++i) {
        const std::uint8_t* p = padded + t.first[i] * bpp;
        const std::int16_t* w = &t.weights[static_cast<std::size_t>(i) * t.taps];
        int s[4] = {0, 0, 0, 0};
        for (int k = 0; k < t.taps; ++k, p += bpp) {
            for (int c = 0; c < bpp; ++c) {
                s[c] += p[c] * w[k];
            }
        }
        for (int c = 0; c < bpp; ++c) {
            out[i * bpp + c] = ClampByte(s[c], t.shift);
        }
    }
}

void VerticalScalar(const std::uint8_t* const* rows, const std::int16_t* w, int taps, int shift,
                    std::uint8_t* out, int begin, int bytes) {
    for (int x = begin; x < bytes; ++x) {
        int s = 0;
        for (int k = 0; k < taps; ++k) {
            s += rows[k][x] * w[k];
        }
        out[x] = ClampByte(s, shift);
    }
}

#ifdef ZORVEK_X86

// Two taps per step: the pixels of both interleaved channel by channel, so
// that one madd gives p0 * w0 + p1 * w1 for each channel. With 3-byte
// pixels the fourth sum is rubbish that lands in the next pixel or slack.
template <int Bpp>
void HorizontalSse2(const std::uint8_t* padded, std::uint8_t* out, const AxisTable& t) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i shift = _mm_cvtsi32_si128(t.shift);
    for (int i = 0; i < t.outputs; ++i) {
        const std::uint8_t* p = padded + t.first[i] * Bpp;
        const std::int16_t* w = &t.weights[static_cast<std::size_t>(i) * t.taps];
        __m128i acc = zero;
        // Each step also uses w[k + 1] and the pixel that goes with it, so taps must be even;
        // HorizontalTable pads with zero weights to ensure it.
        for (int k = 0; k < t.taps; k += 2) {
            __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k * Bpp));
            // The copy shifted by one pixel puts each channel of the second pixel beside that of
            // the first. Weights 8192 and 8192 on values 100 and 50 then madd to 1228800, which is
            // 75 after a shift of 14.
            v = _mm_unpacklo_epi8(v, _mm_srli_si128(v, Bpp));
            v = _mm_unpacklo_epi8(v, zero);
            acc = _mm_add_epi32(acc, _mm_madd_epi16(v, _mm_set1_epi32(WeightPair(w + k))));
        }
        acc = _mm_sra_epi32(acc, shift);
        // Both packs saturate, which does the work of ClampByte: 300 stays 300 in 16 bits and
        // becomes 255 in 8, and -5 becomes 0.
        acc = _mm_packs_epi32(acc, acc);
        acc = _mm_packus_epi16(acc, acc);
        const std::int32_t pixel = _mm_cvtsi128_si32(acc);
        // Outputs must be written in rising order: for 3-byte pixels each store spoils the first
        // byte of the next pixel, which the next store then sets right.
        std::memcpy(out + i * Bpp, &pixel, 4);  // 3 bytes: the 4th lands in slack
    }
}

// Sixteen bytes of the row per step, two source rows per madd.
void VerticalSse2(const std::uint8_t* const* rows, const std::int16_t* w, int taps, int shift,
                  std::uint8_t* out, int bytes) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i sh = _mm_cvtsi32_si128(shift);
    int x = 0;
    for (; x < bytes; x += 16) {
        __m128i acc0 = zero, acc1 = zero, acc2 = zero, acc3 = zero;
        for (int k = 0; k < taps; k += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + x));
            const __m128i wk = _mm_set1_epi32(WeightPair(w + k));
            const __m128i lo = _mm_unpacklo_epi8(a, b);
            const __m128i hi = _mm_unpackhi_epi8(a, b);
            acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), wk));
            acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), wk));
            acc2 = _mm_add_epi32(acc2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), wk));
            acc3 = _mm_add_epi32(acc3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), wk));
        }
        const __m128i p01 = _mm_packs_epi32(_mm_sra_epi32(acc0, sh), _mm_sra_epi32(acc1, sh));
        const __m128i p23 = _mm_packs_epi32(_mm_sra_epi32(acc2, sh), _mm_sra_epi32(acc3, sh));
        const __m128i result = _mm_packus_epi16(p01, p23);
        if (x + 16 <= bytes) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), result);
        } else {
            // Only the remaining bytes are copied, as the memory after them may be a row that
            // another thread is writing. With 40 bytes, two full stores are followed by 8 copied
            // bytes.
            alignas(16) std::uint8_t tail[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(tail), result);
            std::memcpy(out + x, tail, static_cast<std::size_t>(bytes - x));
        }
    }
}

// Eight taps per step: each 128-bit lane holds four pixels, and a byte
// shuffle pairs pixels 0/1 and 2/3 channel by channel for madd.
template <int Bpp>
__attribute__((target("avx2"))) void HorizontalAvx2(const std::uint8_t* padded, std::uint8_t* out,
                                                    const AxisTable& t) {
    // An index of -1 writes 0, so the shuffle also widens bytes to the 16-bit words that madd
    // needs. For 3-byte pixels the last four entries are -1, which makes the fourth sum 0.
    const __m128i pairA128 =
        Bpp == 4 ? _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1)
                 : _mm_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1);
    const __m128i pairB128 =
        Bpp == 4 ? _mm_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1)
                 : _mm_setr_epi8(6, -1, 9, -1, 7, -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1);
    const __m256i pairA = _mm256_broadcastsi128_si256(pairA128);
    const __m256i pairB = _mm256_broadcastsi128_si256(pairB128);
    // The low lane holds pixels 0-3 and the high lane 4-7. pickA repeats weights 0/1 and 4/5 to go
    // with pairA, and pickB weights 2/3 and 6/7 to go with pairB.
    const __m256i pickA = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i pickB = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    const __m128i shift = _mm_cvtsi32_si128(t.shift);
    for (int i = 0; i < t.outputs; ++i) {
        const std::uint8_t* p = padded + t.first[i] * Bpp;
        const std::int16_t* w = &t.weights[static_cast<std::size_t>(i) * t.taps];
        __m256i acc = _mm256_setzero_si256();
        int k = 0;
        for (; k + 8 <= t.taps; k += 8) {
            const std::uint8_t* q = p + k * Bpp;
            // With 3-byte pixels the high lane is loaded from byte 12, where pixel 4 starts, as
            // the byte shuffle cannot cross lanes. This reads 28 bytes to use 24; the slack of the
            // padded row covers the rest.
            const __m256i v =
                Bpp == 4 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q))
                         : _mm256_inserti128_si256(
                               _mm256_castsi128_si256(
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(q))),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 4 * Bpp)), 1);
            // The cast leaves the upper half undefined; the picks below take only the lower four
            // pairs.
            const __m256i wk = _mm256_castsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + k)));
            const __m256i wa = _mm256_permutevar8x32_epi32(wk, pickA);
            const __m256i wb = _mm256_permutevar8x32_epi32(wk, pickB);
            acc = _mm256_add_epi32(acc, _mm256_madd_epi16(_mm256_shuffle_epi8(v, pairA), wa));
            acc = _mm256_add_epi32(acc, _mm256_madd_epi16(_mm256_shuffle_epi8(v, pairB), wb));
        }
        __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        if (k < t.taps) {  // taps is a multiple of 4: one group of four left
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k * Bpp));
            // Loads just the four weights left, since the table may end right after them.
            const __m128i wk = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + k));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_shuffle_epi8(v, pairA128),
                                                    _mm_shuffle_epi32(wk, 0x00)));
            sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_shuffle_epi8(v, pairB128),
                                                    _mm_shuffle_epi32(wk, 0x55)));
        }
        sum = _mm_sra_epi32(sum, shift);
        sum = _mm_packs_epi32(sum, sum);
        sum = _mm_packus_epi16(sum, sum);
        const std::int32_t pixel = _mm_cvtsi128_si32(sum);
        std::memcpy(out + i * Bpp, &pixel, 4);
    }
}

// Reads 32 bytes per step even at the end of a row, hence the rounding to 32 that source rows
// need. The target attribute permits AVX2 code whatever the rest of the file is built for, so this
// may run only once Supported has confirmed the set.
__attribute__((target("avx2"))) void VerticalAvx2(const std::uint8_t* const* rows,
                                                  const std::int16_t* w, int taps, int shift,
                                                  std::uint8_t* out, int bytes) {
    const __m256i zero = _mm256_setzero_si256();
    const __m128i sh = _mm_cvtsi32_si128(shift);
    for (int x = 0; x < bytes; x += 32) {
        __m256i acc0 = zero, acc1 = zero, acc2 = zero, acc3 = zero;
        for (int k = 0; k < taps; k += 2) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + x));
            const __m256i b =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k + 1] + x));
            const __m256i wk = _mm256_set1_epi32(WeightPair(w + k));
            const __m256i lo = _mm256_unpacklo_epi8(a, b);
            const __m256i hi = _mm256_unpackhi_epi8(a, b);
            acc0 = _mm256_add_epi32(acc0, _mm256_madd_epi16(_mm256_unpacklo_epi8(lo, zero), wk));
            acc1 = _mm256_add_epi32(acc1, _mm256_madd_epi16(_mm256_unpackhi_epi8(lo, zero), wk));
            acc2 = _mm256_add_epi32(acc2, _mm256_madd_epi16(_mm256_unpacklo_epi8(hi, zero), wk));
            acc3 = _mm256_add_epi32(acc3, _mm256_madd_epi16(_mm256_unpackhi_epi8(hi, zero), wk));
        }
        // Unpack and pack both work within 128-bit lanes, so the bytes come
        // back in their original order.
        const __m256i p01 =
            _mm256_packs_epi32(_mm256_sra_epi32(acc0, sh), _mm256_sra_epi32(acc1, sh));
        const __m256i p23 =
            _mm256_packs_epi32(_mm256_sra_epi32(acc2, sh), _mm256_sra_epi32(acc3, sh));
        const __m256i result = _mm256_packus_epi16(p01, p23);
        if (x + 32 <= bytes) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), result);
        } else {
            alignas(32) std::uint8_t tail[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(tail), result);
            std::memcpy(out + x, tail, static_cast<std::size_t>(bytes - x));
        }
    }
}

#endif  // ZORVEK_X86

// The default also answers for the SIMD sets on other processors, where their loops are not built.
bool Supported(KernelSet set) {
    switch (set) {
    case KernelSet::Scalar: return true;
#ifdef ZORVEK_X86
    case KernelSet::Sse2: return true;
    case KernelSet::Avx2: return __builtin_cpu_supports("avx2") != 0;
#endif
    default: return false;
    }
}

KernelSet BestSupported() {
    if (Supported(KernelSet::Avx2)) {
        return KernelSet::Avx2;
    }
    if (Supported(KernelSet::Sse2)) {
        return KernelSet::Sse2;
    }
    return KernelSet::Scalar;
}

// A KernelSet as a number, or -1 for automatic choice, as 0 already means Scalar. Atomic because
// rows are filtered on several threads; relaxed order is enough, as no other data depends on the
// value.
std::atomic<int> g_forced{-1};

}  // namespace

// The processor is asked once, on the first call, and static initialisation is thread-safe. The
// forced value is read anew every time, so a change takes effect from the next row.
KernelSet ActiveKernels() {
    static const KernelSet best = BestSupported();
    const int forced = g_forced.load(std::memory_order_relaxed);
    return forced < 0 ? best : static_cast<KernelSet>(forced);
}

// A refused set leaves the earlier choice in place, so no stored value can send a row to
// instructions the processor lacks.
bool ForceKernels(KernelSet set) {
    if (!Supported(set)) {
        return false;
    }
    g_forced.store(static_cast<int>(set), std::memory_order_relaxed);
    return true;
}

void ResetKernels() { g_forced.store(-1, std::memory_order_relaxed); }

// Turns the run-time pixel size into a template argument, so that the SIMD loops have it as a
// constant; there, any value but 4 is handled as 3.
void HorizontalRow(const std::uint8_t* padded, std::uint8_t* out, int bpp, const AxisTable& table) {
    switch (ActiveKernels()) {
#ifdef ZORVEK_X86
    case KernelSet::Avx2:
        bpp == 4 ? HorizontalAvx2<4>(padded, out, table) : HorizontalAvx2<3>(padded, out, table);
        return;
    case KernelSet::Sse2:
        bpp == 4 ? HorizontalSse2<4>(padded, out, table) : HorizontalSse2<3>(padded, out, table);
        return;
#endif
    default: HorizontalScalar(padded, out, bpp, table); return;
    }
}

void VerticalRow(const std::uint8_t* const* rows, const std::int16_t* weights, int taps, int shift,
                 std::uint8_t* out, int bytes) {
    switch (ActiveKernels()) {
#ifdef ZORVEK_X86
    case KernelSet::Avx2: VerticalAvx2(rows, weights, taps, shift, out, bytes); return;
    case KernelSet::Sse2: VerticalSse2(rows, weights, taps, shift, out, bytes); return;
#endif
    // Covers Scalar, and is the sole path where the SIMD cases are not built.
    default: VerticalScalar(rows, weights, taps, shift, out, 0, bytes); return;
    }
}

}  // namespace resample_detail
