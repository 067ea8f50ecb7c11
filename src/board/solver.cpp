#include "board/solver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include <time.h>

#include "board/board.h"

namespace {

constexpr int kFaceClasses = 42;

// Slots of the table of positions already known to be lost: 2^20 of 24 bytes
// at most. Past that the search goes on without remembering more.
constexpr std::size_t kMaxDeadSlots = std::size_t{1} << 20;

// Up to this many moves from the start the search looks for pairs that block
// each other in full; deeper down it only checks for tiles lying on each
// other, which costs far less per position.
constexpr std::size_t kFullCheckDepth = 10;

// Positions the first attempt may visit before the search starts over.
constexpr long kFirstAttemptNodes = 500;

// 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ...: many short attempts and now and then a
// longer one, the restart schedule that suits a search whose time to success
// has a long tail.
long Luby(int i) {
    for (int k = 1;; ++k) {
        if (i == (1 << k) - 1) return 1L << (k - 1);
        if (i < (1 << k) - 1) return Luby(i - (1 << (k - 1)) + 1);
    }
}

// The clock and the cancel flag are looked at once per this many positions.
constexpr long kCheckInterval = 256;

bool HasPlace(const TileRecord& r) { return r.level < kLevels && r.row <= kRows - 2 && r.column <= kColumns - 2; }

}  // namespace

Solver::Solver(const Board& board) {
    std::uint8_t fullGrid[kGridCells];
    std::memset(fullGrid, EmptyCell, sizeof fullGrid);
    for (int t = 0; t < kTileCount; ++t) {
        const TileRecord& r = board.tiles[t];
        face_[t] = r.face;
        level_[t] = r.level;
        if (r.face != EmptyCell) {
            present_.Add(t);
            if (!IsFace(r.face) || !HasPlace(r)) readable_ = false;
        }
        if (!HasPlace(r)) continue;
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc) {
                std::uint8_t& cell = fullGrid[CellIndex(r.level, r.row + dr, r.column + dc)];
                if (cell != EmptyCell) readable_ = false;  // two tiles in one place
                cell = static_cast<std::uint8_t>(t);
            }
    }
    // The rules below read the tile records; the board's grid must say the same.
    for (int cell = 0; cell < kGridCells; ++cell) {
        const std::uint8_t t = fullGrid[cell];
        const std::uint8_t expected = t != EmptyCell && present_.Has(t) ? t : EmptyCell;
        if (board.grid[cell] != expected) readable_ = false;
    }
    Compile(fullGrid);
}

void Solver::Compile(const std::uint8_t fullGrid[kGridCells]) {
    auto tileAt = [&](int level, int row, int column) { return fullGrid[CellIndex(level, row, column)]; };
    auto addTile = [](TileSet& set, std::uint8_t t) {
        if (t != EmptyCell) set.Add(t);
    };
    for (int cell = 0; cell < kCellsPerLevel * (kLevels - 1); ++cell) {
        const std::uint8_t below = fullGrid[cell];
        if (below != EmptyCell) addTile(cover_[below], fullGrid[cell + kCellsPerLevel]);
    }
    for (int cell = 0; cell < kGridCells; ++cell) {
        const std::uint8_t t = fullGrid[cell];
        if (t == EmptyCell) continue;
        const int l = cell / kCellsPerLevel;
        const int row = cell % kCellsPerLevel / kColumns;
        const int x = cell % kColumns;
        if (x == 0 || x == kColumns - 1) atEdge_[t] = true;
        // From the upper of the tile's two rows, for each of its two columns:
        // the tile is open on a side when both half-cells two columns away
        // are empty.
        if (row + 1 >= kRows || tileAt(l, row + 1, x) != t) continue;
        for (const int beside : {x - 2, x + 2}) {
            if (beside < 0 || beside >= kColumns) continue;
            TileSet& needs = sideNeeds_[t][sideTests_[t]++];
            addTile(needs, tileAt(l, row, beside));
            addTile(needs, tileAt(l, row + 1, beside));
        }
    }
}

bool Solver::TakeBack(const UndoEntry& entry) {
    for (const std::uint8_t t : {entry.tileA, entry.tileB})
        if (t >= kTileCount || present_.Has(t)) return false;
    if (entry.tileA == entry.tileB || !IsFace(entry.faceA) || !IsFace(entry.faceB)) return false;
    face_[entry.tileA] = entry.faceA;
    face_[entry.tileB] = entry.faceB;
    present_.Add(entry.tileA);
    present_.Add(entry.tileB);
    return true;
}

TileSet Solver::FreeTiles(const TileSet& present) const {
    TileSet result;
    present.ForEach([&](int t) {
        if (cover_[t].Intersects(present)) return;
        bool open = atEdge_[t];
        for (int k = 0; k < sideTests_[t] && !open; ++k) open = !sideNeeds_[t][k].Intersects(present);
        if (open) result.Add(t);
    });
    return result;
}

struct Solver::Search {
    const Solver& solver;
    SolverLimits limits;
    std::chrono::nanoseconds deadline;
    DeadSetTable dead{kMaxDeadSlots};
    TileSet family[kFaceClasses];
    int families[kFaceClasses];
    int familyCount = 0;
    int byLevelDown[kTileCount];  // tiles from the top level down
    TileSet before[kTileCount];   // scratch of Hopeless, by event
    int event[kTileCount];
    std::vector<SolverMove> path;
    long nodes = 0;
    long attemptEnd = 0;  // nodes at which the current attempt gives way to the next
    int attempt = 0;
    bool stopped = false;     // out of budget or cancelled
    bool restarting = false;  // the current attempt used up its share
    std::uint64_t randomState = 0x2545f4914f6cdd1dULL;

    std::uint64_t NextRandom() {
        randomState ^= randomState << 13;
        randomState ^= randomState >> 7;
        randomState ^= randomState << 17;
        return randomState;
    }

    Search(const Solver& s, const SolverLimits& l) : solver(s), limits(l) {
        deadline = Now() + limits.maxTime;
        dead.Reset();
        s.present_.ForEach([&](int t) { family[FaceClass(s.face_[t])].Add(t); });
        for (int c = 0; c < kFaceClasses; ++c)
            if (!family[c].Empty()) families[familyCount++] = c;
        for (int t = 0; t < kTileCount; ++t) byLevelDown[t] = t;
        std::stable_sort(byLevelDown, byLevelDown + kTileCount,
                         [&](int a, int b) { return s.level_[a] > s.level_[b]; });
    }

    std::chrono::nanoseconds Now() const {
        if (limits.processorTime) {
            timespec ts;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
            return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
        }
        return std::chrono::steady_clock::now().time_since_epoch();
    }

    bool OutOfBudget() {
        ++nodes;
        if (limits.maxNodes > 0 && nodes > limits.maxNodes) stopped = true;
        if (nodes % kCheckInterval == 1) {
            if (limits.cancel && limits.cancel->load(std::memory_order_relaxed)) stopped = true;
            if (limits.maxTime.count() > 0 && Now() > deadline) stopped = true;
        }
        if (attemptEnd > 0 && nodes > attemptEnd) restarting = true;
        return stopped || restarting;
    }

    void Remove(TileSet& present, int a, int b) {
        present.Remove(a);
        present.Remove(b);
        path.push_back(SolverMove{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
    }

    // Moves that never hurt: when every remaining tile of a family is free
    // and they pair up, any clearing sequence can take them first, since a
    // removal only ever frees other tiles.
    void TakeSafeMoves(TileSet& present) {
        for (bool changed = true; changed && !present.Empty();) {
            changed = false;
            const TileSet free = solver.FreeTiles(present);
            for (int i = 0; i < familyCount; ++i) {
                const TileSet members = present & family[families[i]];
                if (members.Empty() || members.Count() % 2 != 0 || members.Without(free) != TileSet{}) continue;
                int pending = -1;
                members.ForEach([&](int t) {
                    if (pending < 0) {
                        pending = t;
                    } else {
                        Remove(present, pending, t);
                        pending = -1;
                    }
                });
                changed = true;
            }
        }
    }

    // The cheap form of Hopeless for deep in the search, where positions are
    // many and small: only tiles lying on each other, and no pair events.
    bool Stacked(const TileSet& present) {
        for (int i = 0; i < familyCount; ++i) {
            const TileSet members = present & family[families[i]];
            if (members.Count() % 2 != 0) return true;
            members.ForEach([&](int t) { event[t] = t; });
        }
        for (const int t : byLevelDown) {
            if (!present.Has(t)) continue;
            TileSet a;
            (solver.cover_[t] & present).ForEach([&](int u) {
                a = a | before[u];
                a.Add(u);
            });
            before[t] = a;
        }
        return PairingsFail(present, true);
    }

    // True when the remaining tiles can be shown never to clear. Each
    // removal is an event: a family down to its last two tiles is one event
    // (they go together), any other tile its own. before[e] collects the
    // events that must happen before e: a tile needs the tiles on it gone,
    // and on one of its sides the tiles its side tests need empty, so it
    // needs what every side it could open on needs. A side that needs the
    // tile's own event first can never open. Each round only adds what the
    // rounds before proved, so the sets only grow and every fact in them
    // holds in any clearing sequence; an event needed before itself means
    // there is none.
    bool Hopeless(const TileSet& present) {
        for (int i = 0; i < familyCount; ++i) {
            const TileSet members = present & family[families[i]];
            if (members.Count() % 2 != 0) return true;
            int first = -1;
            members.ForEach([&](int t) {
                before[t] = TileSet{};
                event[t] = members.Count() == 2 && first >= 0 ? first : t;
                if (first < 0) first = t;
            });
        }
        auto needs = [&](const TileSet& tiles) {
            TileSet result;
            tiles.ForEach([&](int w) {
                result.Add(event[w]);
                result = result | before[event[w]];
            });
            return result;
        };
        for (bool changed = true; changed;) {
            changed = false;
            for (const int t : byLevelDown) {
                if (!present.Has(t)) continue;
                const int e = event[t];
                TileSet req = needs(solver.cover_[t] & present);
                if (!solver.atEdge_[t]) {
                    bool open = false, any = false;
                    TileSet common;
                    for (int k = 0; k < solver.sideTests_[t] && !open; ++k) {
                        const TileSet side = solver.sideNeeds_[t][k] & present;
                        if (side.Empty()) {
                            open = true;
                            break;
                        }
                        const TileSet sideReq = needs(side);
                        if (sideReq.Has(e)) continue;
                        common = any ? common & sideReq : sideReq;
                        any = true;
                    }
                    if (!open && !any) return true;
                    if (!open) req = req | common;
                }
                const TileSet grown = before[e] | req;
                if (grown != before[e]) {
                    before[e] = grown;
                    if (grown.Has(e)) return true;
                    changed = true;
                }
            }
        }
        return PairingsFail(present, false);
    }

    // True when the four tiles left of some family (and with lastPairs, the
    // two left of some family) cannot be paired so that each pair comes free
    // together, by the order in before.
    bool PairingsFail(const TileSet& present, bool lastPairs) {
        auto pairable = [&](int x, int y) { return !before[x].Has(y) && !before[y].Has(x); };
        auto first = [&](int x, int y, int z, int w) {
            const TileSet later = before[z] | before[w];
            return later.Has(x) || later.Has(y);
        };
        for (int i = 0; i < familyCount; ++i) {
            const TileSet members = present & family[families[i]];
            if (lastPairs && members.Count() == 2) {
                int m[2], n = 0;
                members.ForEach([&](int t) { m[n++] = t; });
                if (!pairable(m[0], m[1])) return true;
            }
            if (members.Count() != 4) continue;
            int m[4], n = 0;
            members.ForEach([&](int t) { m[n++] = t; });
            bool any = false;
            for (const auto& [x, y, z, w] : {std::array<int, 4>{m[0], m[1], m[2], m[3]},
                                             std::array<int, 4>{m[0], m[2], m[1], m[3]},
                                             std::array<int, 4>{m[0], m[3], m[1], m[2]}})
                any = any || (pairable(x, y) && pairable(z, w) && !(first(x, y, z, w) && first(z, w, x, y)));
            if (!any) return true;
        }
        return false;
    }

    bool Clears(TileSet present) {
        const std::size_t mark = path.size();
        TakeSafeMoves(present);
        if (present.Empty()) return true;
        if (OutOfBudget()) return false;
        if (dead.Contains(present)) {
            path.resize(mark);
            return false;
        }
        if (path.size() <= kFullCheckDepth ? Hopeless(present) : Stacked(present)) {
            dead.Add(present);
            path.resize(mark);
            return false;
        }

        struct Candidate {
            int a, b, score;
        };
        Candidate moves[kTileCount];
        int count = 0;
        const TileSet free = solver.FreeTiles(present);
        for (int i = 0; i < familyCount; ++i) {
            int f[kTileCount], n = 0;
            (present & family[families[i]] & free).ForEach([&](int t) { f[n++] = t; });
            for (int x = 0; x < n; ++x)
                for (int y = x + 1; y < n && count < kTileCount; ++y) moves[count++] = Candidate{f[x], f[y], 0};
        }
        // Moves that free the most blocked tiles go first, then those higher
        // up. Attempts after the first break ties differently. (Counting the
        // tiles that wait on a move, tried as well, made the search slower.)
        for (int i = 0; i < count; ++i) {
            TileSet child = present;
            child.Remove(moves[i].a);
            child.Remove(moves[i].b);
            const TileSet freed = solver.FreeTiles(child).Without(free);
            moves[i].score = 16 * freed.Count() + solver.level_[moves[i].a] + solver.level_[moves[i].b];
            if (attempt > 0) moves[i].score += static_cast<int>(NextRandom() % 24);
        }
        std::stable_sort(moves, moves + count, [](const Candidate& x, const Candidate& y) { return x.score > y.score; });

        const std::size_t afterSafeMoves = path.size();
        for (int i = 0; i < count; ++i) {
            TileSet child = present;
            Remove(child, moves[i].a, moves[i].b);
            if (Clears(child)) return true;
            path.resize(afterSafeMoves);
            if (stopped || restarting) return false;
        }
        dead.Add(present);
        path.resize(mark);
        return false;
    }
};

SolverResult Solver::Solve(const SolverLimits& limits) {
    SolverResult result;
    if (!readable_) return result;
    auto search = std::make_unique<Search>(*this, limits);
    // A depth-first search that takes a wrong turn early can spend ages
    // below it, so it starts over now and then with other tie-breaks and
    // twice the room. What it proved lost stays in the table, and an attempt
    // that finishes within its room without a way through is the proof.
    for (int attempt = 1;; ++attempt) {
        search->attemptEnd = search->nodes + kFirstAttemptNodes * Luby(attempt);
        search->restarting = false;
        search->path.clear();
        const bool clears = search->Clears(present_);
        result.nodes = search->nodes;
        if (clears) {
            result.verdict = SolverVerdict::Winnable;
            result.moves = std::move(search->path);
            return result;
        }
        if (search->stopped) return result;
        if (!search->restarting) {
            result.verdict = SolverVerdict::Lost;
            return result;
        }
        ++search->attempt;
    }
}
