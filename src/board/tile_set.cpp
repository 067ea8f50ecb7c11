/*
 * Remembers tile sets in a hash table of four-slot buckets, where an empty set marks a free slot.
 * Add does nothing and Contains finds nothing until Reset has allocated the slots. Full buckets
 * overwrite old entries, so a miss proves nothing, while a hit is exact.
 */
#include "board/tile_set.h"

namespace {

constexpr std::size_t kFirstSlots = std::size_t{1} << 12;

std::size_t Hash(const TileSet& set) {
    std::uint64_t h = set.word[0] * 0x9e3779b97f4a7c15ULL;
    h ^= (set.word[1] + 0x632be59bd9b4e019ULL) * 0xbf58476d1ce4e5b9ULL;
    h ^= (set.word[2] + 0x8cb92ba72f3d8dd7ULL) * 0x94d049bb133111ebULL;
    h ^= h >> 31;
    return static_cast<std::size_t>(h);
}

}  // namespace

void DeadSetTable::Reset() {
    // The size must be a power of two for BucketOf's mask: 4096 slots give 4092.
    slots_.assign(kFirstSlots < maxSlots_ ? kFirstSlots : maxSlots_, TileSet{});
    victim_ = 0;
    count_ = 0;
}

void DeadSetTable::Release() {
    // Swapping with a temporary frees the memory, which clear() would keep.
    std::vector<TileSet>().swap(slots_);
    count_ = 0;
}

// Buckets start at multiples of four slots.
std::size_t DeadSetTable::BucketOf(const TileSet& set) const { return Hash(set) & (slots_.size() - 4); }

bool DeadSetTable::Contains(const TileSet& set) const {
    if (slots_.empty()) return false;
    const TileSet* bucket = &slots_[BucketOf(set)];
    for (int k = 0; k < 4; ++k)
        if (bucket[k] == set) return true;
    return false;
}

void DeadSetTable::Add(const TileSet& set) {
    if (set.Empty() || slots_.empty()) return;
    if (count_ * 2 >= slots_.size() && slots_.size() * 2 <= maxSlots_) {
        std::vector<TileSet> old(slots_.size() * 2);
        old.swap(slots_);
        count_ = 0;
        // Doubling splits each bucket in two, so rehashing evicts nothing.
        for (const TileSet& s : old)
            if (!s.Empty()) Store(s);
    }
    Store(set);
}

void DeadSetTable::Store(const TileSet& set) {
    TileSet* bucket = &slots_[BucketOf(set)];
    for (int k = 0; k < 4; ++k) {
        if (bucket[k] == set) return;
        if (bucket[k].Empty()) {
            bucket[k] = set;
            ++count_;
            return;
        }
    }
    // count_ stays, since one entry replaces another.
    bucket[victim_++ & 3] = set;
}
