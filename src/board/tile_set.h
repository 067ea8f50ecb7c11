#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/board_types.h"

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
        return __builtin_popcountll(word[0]) + __builtin_popcountll(word[1]) + __builtin_popcountll(word[2]);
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

// Sets of remaining tiles known not to clear, in an open-addressing table
// that doubles up to a fixed size and then stops remembering. An all-zero slot
// is free, which is safe because the empty set always clears.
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
    std::vector<TileSet> slots_;
    std::size_t count_ = 0;
    std::size_t maxSlots_;
};
