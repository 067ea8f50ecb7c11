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
    slots_.assign(kFirstSlots < maxSlots_ ? kFirstSlots : maxSlots_, TileSet{});
    count_ = 0;
}

void DeadSetTable::Release() {
    std::vector<TileSet>().swap(slots_);
    count_ = 0;
}

bool DeadSetTable::Contains(const TileSet& set) const {
    const std::size_t mask = slots_.size() - 1;
    if (slots_.empty()) return false;
    for (std::size_t i = Hash(set) & mask;; i = (i + 1) & mask) {
        if (slots_[i].Empty()) return false;
        if (slots_[i] == set) return true;
    }
}

void DeadSetTable::Add(const TileSet& set) {
    if (set.Empty() || slots_.empty()) return;
    if ((count_ + 1) * 2 > slots_.size()) {
        if (slots_.size() * 2 > maxSlots_) return;
        std::vector<TileSet> old(slots_.size() * 2);
        old.swap(slots_);
        count_ = 0;
        for (const TileSet& s : old)
            if (!s.Empty()) Add(s);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(set) & mask;
    while (!slots_[i].Empty()) {
        if (slots_[i] == set) return;
        i = (i + 1) & mask;
    }
    slots_[i] = set;
    ++count_;
}
