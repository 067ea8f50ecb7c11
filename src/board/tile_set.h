#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/board_types.h"

// Bits set in a word. Without the processor's own instruction in the
// target (x86-64's baseline lacks it) the compiler's builtin becomes a call
// into its runtime library, which the solver's inner loops feel; the
// bit-slicing count below stays inline.
inline int BitCount(std::uint64_t x) {
#if defined(__POPCNT__) || !defined(__x86_64__)
    return __builtin_popcountll(x);
#else
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#endif
}

// A set of tile numbers 0-143 as three 64-bit words.
struct TileSet {
    std::uint64_t word[3] = {0, 0, 0};

    bool Has(int t) const { return (word[t >> 6] >> (t & 63)) & 1; }
    void Add(int t) { word[t >> 6] |= std::uint64_t{1} << (t & 63); }
    void Remove(int t) { word[t >> 6] &= ~(std::uint64_t{1} << (t & 63)); }
    bool Empty() const { return (word[0] | word[1] | word[2]) == 0; }
    bool Intersects(const TileSet& o) const {
        return ((word[0] & o.word[0]) | (word[1] & o.word[1]) | (word[2] & o.word[2])) != 0;
    }
    int Count() const {
        return BitCount(word[0]) + BitCount(word[1]) + BitCount(word[2]);
    }
    TileSet operator&(const TileSet& o) const {
        return TileSet{{word[0] & o.word[0], word[1] & o.word[1], word[2] & o.word[2]}};
    }
    TileSet operator|(const TileSet& o) const {
        return TileSet{{word[0] | o.word[0], word[1] | o.word[1], word[2] | o.word[2]}};
    }
    TileSet Without(const TileSet& o) const {
        return TileSet{{word[0] & ~o.word[0], word[1] & ~o.word[1], word[2] & ~o.word[2]}};
    }
    bool operator==(const TileSet& o) const {
        return word[0] == o.word[0] && word[1] == o.word[1] && word[2] == o.word[2];
    }
    bool operator!=(const TileSet& o) const { return !(*this == o); }

    // Calls f(t) for every member in ascending order.
    template <class F>
    void ForEach(F&& f) const {
        for (int w = 0; w < 3; ++w)
            for (std::uint64_t bits = word[w]; bits; bits &= bits - 1) f(w * 64 + __builtin_ctzll(bits));
    }
};

// Sets of remaining tiles known not to clear, in an open-addressing table of
// buckets of four slots that doubles up to a fixed size. Once a bucket is
// full a new set takes the place of an older one in it, so a long search
// keeps remembering what it proved last. An all-zero slot is free, which is
// safe because the empty set always clears.
class DeadSetTable {
public:
    explicit DeadSetTable(std::size_t maxSlots = std::size_t{1} << 19) : maxSlots_(maxSlots) {}

    // Empties the table and gives it its first slots.
    void Reset();
    // Hands the memory back; the table remembers nothing until Reset.
    void Release();
    bool Contains(const TileSet& set) const;
    void Add(const TileSet& set);

private:
    std::size_t BucketOf(const TileSet& set) const;
    void Store(const TileSet& set);

    std::vector<TileSet> slots_;
    std::size_t count_ = 0;
    std::size_t maxSlots_;
    unsigned victim_ = 0;
};
