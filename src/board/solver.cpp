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
// at most.
constexpr std::size_t kMaxDeadSlots = std::size_t{1} << 20;

// Up to this many moves from the start the search looks for pairs that block
// each other in full; deeper down it only checks for tiles lying on each
// other, which costs far less per position.
constexpr std::size_t kFullCheckDepth = 10;

// 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ...: many short attempts and now and then a
// longer one, the restart schedule that suits a search whose time to success
// has a long tail.
long Luby(int i) {
    for (int k = 1;; ++k) {
        if (i == (1 << k) - 1) return 1L << (k - 1);
        if (i < (1 << k) - 1) return Luby(i - (1 << (k - 1)) + 1);
    }
}

// The clock and the cancel flag are looked at once per this much work.
constexpr long kCheckInterval = 256;

// Work is counted in positions: one per position the depth-first search
// looks at, one per closure of the walk over pairings, and for each trial of
// Hopeless about what that costs in positions.
constexpr long kHopelessWork = 32;

// Between two attempts of the depth-first search the walk over pairings
// (see Walk) gets this many closures: at first about nine tenths of the time,
// less as the attempts grow. On 4,000 random deals it found most of the deals
// the depth-first search was slow to clear within 100 ms.
constexpr long kWalkClosures = 6000;
// Steps of the walk from one random choice of pairings before it starts
// afresh; the share of steps that go to a random neighbour; and for how
// many steps a class just changed is left alone unless changing it back
// beats the best so far.
constexpr long kWalkFreshStart = 200;
constexpr unsigned kWalkNoisePercent = 10;
constexpr long kWalkTabuSteps = 5;

bool HasPlace(const TileRecord& r) { return r.level < kLevels && r.row <= kRows - 2 && r.column <= kColumns - 2; }

}  // namespace

Solver::Solver(const Board& board) {
    std::uint8_t fullGrid[kGridCells];
    std::memset(fullGrid, EmptyCell, sizeof fullGrid);
    for (int t = 0; t < kTileCount; ++t) {
        const TileRecord& r = board.tiles[t];
        face_[t] = r.face;
        level_[t] = r.level;
        row_[t] = r.row;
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
    // A test that needs all that another one needs never opens first: it is
    // left out, and of equal tests (a tile level with its neighbour meets it
    // in both of its columns) one is kept.
    for (int t = 0; t < kTileCount; ++t) {
        TileSet tests[4];
        std::copy(sideNeeds_[t], sideNeeds_[t] + sideTests_[t], tests);
        int kept = 0;
        for (int k = 0; k < sideTests_[t]; ++k) {
            bool redundant = false;
            for (int j = 0; j < sideTests_[t] && !redundant; ++j)
                redundant = j != k && (tests[j] & tests[k]) == tests[j] && (tests[j] != tests[k] || j < k);
            if (!redundant) sideNeeds_[t][kept++] = tests[k];
        }
        for (int k = kept; k < sideTests_[t]; ++k) sideNeeds_[t][k] = TileSet{};
        sideTests_[t] = static_cast<std::uint8_t>(kept);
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

bool Solver::IsFree(int t, const TileSet& present) const {
    if (cover_[t].Intersects(present)) return false;
    bool open = atEdge_[t];
    for (int k = 0; k < sideTests_[t] && !open; ++k) open = !sideNeeds_[t][k].Intersects(present);
    return open;
}

TileSet Solver::FreeTiles(const TileSet& present) const {
    TileSet result;
    present.ForEach([&](int t) {
        if (IsFree(t, present)) result.Add(t);
    });
    return result;
}

struct Solver::Search {
    // Bit p of an entry: pairing p of that class's four tiles is proven
    // impossible. See PairingOf.
    using Bans = std::array<std::uint8_t, kFaceClasses>;

    const Solver& solver;
    SolverLimits limits;
    std::chrono::nanoseconds deadline;
    DeadSetTable dead{kMaxDeadSlots};
    TileSet family[kFaceClasses];
    int families[kFaceClasses];
    int familyCount = 0;
    int classOf[kTileCount];
    // A class with four tiles at the start: its tiles in ascending order.
    std::uint8_t quad[kFaceClasses][4];
    bool hasQuad[kFaceClasses] = {};
    TileSet affects[kTileCount];  // the tiles whose free rule reads this one
    TileSet onLevel[kLevels];
    TileSet below[kTileCount];  // the tiles this one lies on
    bool oddClass = false;
    TileSet before[kTileCount];   // scratch of Hopeless, by event
    // Scratch of SideNeeds: a side's needs as worked out in round sidePass
    // of Hopeless, and whether it can open at all.
    TileSet sideReq[kTileCount][4];
    bool sideOpens[kTileCount][4];
    unsigned sideRound[kTileCount][4] = {};
    unsigned sidePass = 0;
    int event[kTileCount];
    std::vector<SolverMove> path;
    long nodes = 0;           // work done, see kHopelessWork
    long nextCheck = 0;       // work at which the clock and the cancel flag are looked at next
    long attemptEnd = 0;      // work at which the current attempt gives way to the next
    int attempt = 0;
    bool stopped = false;     // out of budget or cancelled
    bool restarting = false;  // the current attempt used up its share
    // The root after its safe moves (rootPath), and the pairings Probe and
    // ProbePairs ruled out there; the attempts after the first start from it.
    TileSet root;
    std::vector<SolverMove> rootPath;
    Bans rootBans{};
    bool rootProbed = false, pairsProbed = false;
    // The walk over pairings: the pairing of every class of four (see
    // PairingOf), each tile's partner under them, and where the walk is.
    std::uint8_t pairing[kFaceClasses] = {};
    std::uint8_t allowedPairings[kFaceClasses] = {};
    int partner[kTileCount];
    int choices[kFaceClasses];  // the classes with more than one pairing allowed
    int choiceCount = 0;
    TileSet rootFree, walkLeft;
    int walkScore = -1;  // tiles left by the current pairings; -1 before the walk starts
    int walkBest = 0;
    long walkStep = 0, walkFreshAt = 0;
    long changedAt[kFaceClasses];
    bool walkImpossible = false;
    std::uint64_t randomState = 0x2545f4914f6cdd1dULL;

    std::uint64_t NextRandom() {
        randomState ^= randomState << 13;
        randomState ^= randomState >> 7;
        randomState ^= randomState << 17;
        return randomState;
    }

    Search(const Solver& s, const SolverLimits& l) : solver(s), limits(l) {
        dead.Reset();
        deadline = Now() + limits.maxTime;
        s.present_.ForEach([&](int t) {
            classOf[t] = FaceClass(s.face_[t]);
            family[classOf[t]].Add(t);
        });
        for (int c = 0; c < kFaceClasses; ++c) {
            if (family[c].Empty()) continue;
            families[familyCount++] = c;
            if (family[c].Count() != 4) continue;
            hasQuad[c] = true;
            int n = 0;
            family[c].ForEach([&](int t) { quad[c][n++] = static_cast<std::uint8_t>(t); });
        }
        s.present_.ForEach([&](int t) {
            s.cover_[t].ForEach([&](int u) {
                affects[u].Add(t);
                below[u].Add(t);
            });
            for (int k = 0; k < s.sideTests_[t]; ++k) s.sideNeeds_[t][k].ForEach([&](int u) { affects[u].Add(t); });
        });
        for (int c = 0; c < kFaceClasses; ++c) oddClass = oddClass || family[c].Count() % 2 != 0;
        s.present_.ForEach([&](int t) { onLevel[s.level_[t]].Add(t); });
    }

    std::chrono::nanoseconds Now() const {
        if (limits.processorTime) {
            timespec ts;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
            return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
        }
        return std::chrono::steady_clock::now().time_since_epoch();
    }

    bool OutOfBudget(long work = 1) {
        nodes += work;
        if (limits.maxNodes > 0 && nodes > limits.maxNodes) stopped = true;
        if (nodes >= nextCheck) {
            nextCheck = nodes + kCheckInterval;
            if (limits.cancel && limits.cancel->load(std::memory_order_relaxed)) stopped = true;
            if (limits.maxTime.count() > 0 && Now() > deadline) stopped = true;
        }
        return stopped;
    }

    // For the depth-first search: out of budget, or the attempt used up its share.
    bool MustLeave() {
        if (OutOfBudget()) return true;
        if (nodes > attemptEnd) restarting = true;
        return restarting;
    }

    // The four tiles of a class can be paired in three ways: 0 is
    // q0 q1 | q2 q3, 1 is q0 q2 | q1 q3, 2 is q0 q3 | q1 q2. Returns the one
    // that pairs x with y.
    int PairingOf(int c, int x, int y) const {
        int i = 0, j = 0;
        for (int k = 0; k < 4; ++k) {
            if (quad[c][k] == x) i = k;
            if (quad[c][k] == y) j = k;
        }
        if (i > j) std::swap(i, j);
        return i == 0 ? j - 1 : 5 - i - j;
    }

    void PairingTiles(int c, int pairing, int out[4]) const {
        static constexpr int kOrder[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}};
        for (int k = 0; k < 4; ++k) out[k] = quad[c][kOrder[pairing][k]];
    }

    // The pairing of a class is still open while all four of its tiles remain.
    bool QuadOpen(int c, const TileSet& present) const {
        return hasQuad[c] && (present & family[c]) == family[c];
    }

    // Whether removing a and b, two of class c's four tiles, leaves the other
    // two in one row with at least one of them blocked. When nothing parts
    // them, the blocked one can open only on the side away from its partner,
    // which stays in the way until the two go together.
    bool LeavesRowPair(int c, int a, int b, const TileSet& free) const {
        int x = -1, y = -1;
        family[c].ForEach([&](int t) {
            if (t != a && t != b) (x < 0 ? x : y) = t;
        });
        return solver.level_[x] == solver.level_[y] && solver.row_[x] == solver.row_[y] && !(free.Has(x) && free.Has(y));
    }

    bool Inert(int t, const TileSet& present) const { return !affects[t].Intersects(present); }

    // Takes a pair off and brings the free set up to date: only the tiles
    // whose rule reads a or b can have come free.
    void Remove(TileSet& present, TileSet& free, int a, int b) {
        present.Remove(a);
        present.Remove(b);
        free.Remove(a);
        free.Remove(b);
        ((affects[a] | affects[b]) & present).Without(free).ForEach([&](int t) {
            if (solver.IsFree(t, present)) free.Add(t);
        });
        path.push_back(SolverMove{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
    }

    // Moves that never hurt, since a removal only ever frees other tiles:
    // any clearing sequence can be changed into one that takes them first.
    // - Every remaining tile of a class is free: pair them up.
    // - All pairings of a class's four tiles but one are proven impossible:
    //   its pairs go as soon as both of their tiles are free.
    // - Three of a class's four tiles are free and one of them, a, is read
    //   by no tile's free rule: the other two go. A sequence that pairs the
    //   blocked tile d with another one can pair it with a instead, which
    //   stays free and in nobody's way until then.
    // False when a class has no possible pairing left.
    bool TakeSafeMoves(TileSet& present, TileSet& nowFree, const Bans& bans) {
        for (int i = 0; i < familyCount; ++i)
            if (bans[families[i]] == 7 && QuadOpen(families[i], present)) return false;
        for (bool changed = true; changed && !present.Empty();) {
            changed = false;
            const TileSet free = nowFree;  // as the round began
            // Every rule below needs two free tiles of the class.
            std::uint8_t freeOfClass[kFaceClasses] = {};
            std::uint64_t candidates = 0;
            free.ForEach([&](int t) {
                if (++freeOfClass[classOf[t]] == 2) candidates |= std::uint64_t{1} << classOf[t];
            });
            for (; candidates; candidates &= candidates - 1) {
                const int c = __builtin_ctzll(candidates);
                const TileSet members = present & family[c];
                if (members.Count() % 2 != 0) continue;
                const TileSet freeMembers = members & free;
                if (QuadOpen(c, present)) {
                    const int allowed = 7 & ~bans[c];
                    if (allowed == 0) return false;
                    int q[4];
                    if (freeMembers == members || (allowed & (allowed - 1)) == 0) {
                        PairingTiles(c, __builtin_ctz(allowed), q);
                        for (int k = 0; k < 4; k += 2)
                            if (free.Has(q[k]) && free.Has(q[k + 1])) Remove(present, nowFree, q[k], q[k + 1]), changed = true;
                    } else if (freeMembers.Count() == 3 && !changed) {
                        // (After other removals in this round it waits for
                        // the next, which sees what they freed.)
                        int blocked = 0;
                        members.Without(freeMembers).ForEach([&](int t) { blocked = t; });
                        int kept = -1;
                        freeMembers.ForEach([&](int a) {
                            if (kept < 0 && Inert(a, present) && !(bans[c] >> PairingOf(c, a, blocked) & 1)) kept = a;
                        });
                        if (kept < 0) continue;
                        int others[2], n = 0;
                        freeMembers.ForEach([&](int t) {
                            if (t != kept) others[n++] = t;
                        });
                        Remove(present, nowFree, others[0], others[1]);
                        changed = true;
                    }
                    continue;
                }
                if (freeMembers != members) continue;
                int pending = -1;
                members.ForEach([&](int t) {
                    if (pending < 0) {
                        pending = t;
                    } else {
                        Remove(present, nowFree, pending, t);
                        pending = -1;
                    }
                });
                changed = true;
            }
        }
        return true;
    }
    // The cheap form of Hopeless for deep in the search, where positions are
    // many and small: only tiles lying on each other, and no pair events.
    // Pairs leave every class's count as even or odd as it began, so an odd
    // class is found once, at the start.
    bool Stacked(const TileSet& present, const Bans& bans) {
        if (oddClass) return true;
        // Only the tiles under others wait for anything, and only their
        // classes can fail to pair; every other tile waits for nothing.
        TileSet under;
        for (int l = 1; l < kLevels; ++l) (present & onLevel[l]).ForEach([&](int u) { under = under | below[u]; });
        under = under & present;
        std::uint64_t underneath = 0;
        for (int l = kLevels - 2; l >= 0; --l)
            (under & onLevel[l]).ForEach([&](int t) {
                TileSet a;
                (solver.cover_[t] & present).ForEach([&](int u) {
                    if (under.Has(u)) a = a | before[u];
                    a.Add(u);
                });
                before[t] = a;
                underneath |= std::uint64_t{1} << classOf[t];
            });
        for (std::uint64_t m = underneath; m; m &= m - 1)
            (present & family[__builtin_ctzll(m)]).Without(under).ForEach([&](int t) { before[t] = TileSet{}; });
        return PairingsFail(present, bans, true, underneath);
    }

    // The events the given tiles wait for, and theirs.
    TileSet Needs(const TileSet& tiles) const {
        TileSet result;
        tiles.ForEach([&](int w) {
            result.Add(event[w]);
            result = result | before[event[w]];
        });
        return result;
    }

    // What must happen before side test k of tile u opens, u still being
    // there: the tiles the test needs, and for each of them what it needs
    // to go on a side of its own that u does not close. In a row that
    // reaches out to the row's end, where the plain test sees only the
    // neighbour. False when the side cannot open while u remains. Worked
    // out once per round of Hopeless.
    bool SideNeeds(int u, int k, const TileSet& present, TileSet& out) {
        if (sideRound[u][k] == sidePass) {
            out = sideReq[u][k];
            return sideOpens[u][k];
        }
        const TileSet side = solver.sideNeeds_[u][k] & present;
        TileSet result = Needs(side);
        // Until it is known, a loop back here in an odd layout reads the plain test.
        sideRound[u][k] = sidePass;
        sideReq[u][k] = result;
        sideOpens[u][k] = true;
        bool opens = true;
        side.ForEach([&](int w) {
            if (!opens || solver.atEdge_[w]) return;
            bool open = false, any = false;
            TileSet common;
            for (int j = 0; j < solver.sideTests_[w] && !open; ++j) {
                if (solver.sideNeeds_[w][j].Has(u)) continue;  // closed while u is there
                if (!solver.sideNeeds_[w][j].Intersects(present)) {
                    open = true;
                    break;
                }
                TileSet further;
                if (!SideNeeds(w, j, present, further) || further.Has(event[w])) continue;
                common = any ? common & further : further;
                any = true;
            }
            if (open) return;
            if (!any) opens = false;
            result = result | common;
        });
        sideReq[u][k] = result;
        sideOpens[u][k] = opens;
        out = result;
        return opens;
    }

    // True when the remaining tiles can be shown never to clear. Each
    // removal is an event: a family down to its last two tiles is one event
    // (they go together), any other tile its own. before[e] collects the
    // events that must happen before e: a tile needs the tiles on it gone,
    // and on one of its sides the tiles its side tests need empty, and
    // what those need to go first (SideNeeds), so it needs what every side
    // it could open on needs. A side that needs the tile's own event first
    // can never open. Each round only adds what the rounds before proved,
    // so the sets only grow and every fact in them holds in any clearing
    // sequence; an event needed before itself means there is none.
    bool Hopeless(const TileSet& present, const Bans& bans) {
        for (int i = 0; i < familyCount; ++i) {
            const int c = families[i];
            const TileSet members = present & family[c];
            if (members.Count() % 2 != 0) return true;
            int first = -1;
            members.ForEach([&](int t) {
                before[t] = TileSet{};
                event[t] = members.Count() == 2 && first >= 0 ? first : t;
                if (first < 0) first = t;
            });
            // A class left with one pairing: each of its pairs is one event.
            const int allowed = 7 & ~bans[c];
            if (QuadOpen(c, present) && allowed != 0 && (allowed & (allowed - 1)) == 0) {
                int q[4];
                PairingTiles(c, __builtin_ctz(allowed), q);
                event[q[1]] = q[0];
                event[q[3]] = q[2];
            }
        }
        int order[kTileCount], count = 0;  // the remaining tiles, from the top level down
        for (int l = kLevels - 1; l >= 0; --l) (present & onLevel[l]).ForEach([&](int t) { order[count++] = t; });
        for (bool changed = true; changed;) {
            changed = false;
            ++sidePass;
            for (int i = 0; i < count; ++i) {
                const int t = order[i];
                const int e = event[t];
                TileSet req = Needs(solver.cover_[t] & present);
                if (!solver.atEdge_[t]) {
                    bool open = false, any = false;
                    TileSet common;
                    for (int k = 0; k < solver.sideTests_[t] && !open; ++k) {
                        const TileSet side = solver.sideNeeds_[t][k] & present;
                        if (side.Empty()) {
                            open = true;
                            break;
                        }
                        TileSet sideReq;
                        if (!SideNeeds(t, k, present, sideReq)) continue;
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
        return PairingsFail(present, bans, false);
    }

    // True when the four tiles left of some family (and with lastPairs, the
    // two left of some family) cannot be paired so that each pair comes free
    // together, by the order in before.
    // Only the classes in the mask `classes` are looked at.
    bool PairingsFail(const TileSet& present, const Bans& bans, bool lastPairs, std::uint64_t classes = ~0ULL) {
        auto pairable = [&](int x, int y) { return !before[x].Has(y) && !before[y].Has(x); };
        auto first = [&](int x, int y, int z, int w) {
            const TileSet later = before[z] | before[w];
            return later.Has(x) || later.Has(y);
        };
        for (int i = 0; i < familyCount; ++i) {
            const int c = families[i];
            if (!(classes >> c & 1)) continue;
            const TileSet members = present & family[c];
            if (lastPairs && members.Count() == 2) {
                int m[2], n = 0;
                members.ForEach([&](int t) { m[n++] = t; });
                if (!pairable(m[0], m[1])) return true;
            }
            if (members.Count() != 4) continue;
            int m[4], n = 0;
            members.ForEach([&](int t) { m[n++] = t; });
            const int banned = hasQuad[c] ? bans[c] : 0;
            bool any = false;
            int pairing = 0;
            for (const auto& [x, y, z, w] : {std::array<int, 4>{m[0], m[1], m[2], m[3]},
                                             std::array<int, 4>{m[0], m[2], m[1], m[3]},
                                             std::array<int, 4>{m[0], m[3], m[1], m[2]}})
                any = any || (!(banned >> pairing++ & 1) && pairable(x, y) && pairable(z, w) &&
                              !(first(x, y, z, w) && first(z, w, x, y)));
            if (!any) return true;
        }
        return false;
    }

    // Goes over every pairing of every class of four still whole, while it
    // has another one allowed, and rules it out where ruledOut(c, p) says
    // so, until nothing changes. After each one ruled out, afterBan may
    // look at the position again: false from it (lost) ends the round.
    template <class RuledOut, class AfterBan>
    bool RuleOutPairings(const TileSet& present, Bans& bans, RuledOut ruledOut, AfterBan afterBan) {
        for (bool changed = true; changed && !stopped;) {
            changed = false;
            for (int i = 0; i < familyCount && !stopped; ++i) {
                const int c = families[i];
                if (!QuadOpen(c, present)) continue;
                for (int p = 0; p < 3 && !stopped; ++p) {
                    const int allowed = 7 & ~bans[c];
                    if (!(allowed >> p & 1) || (allowed & (allowed - 1)) == 0 || !ruledOut(c, p)) continue;
                    bans[c] |= static_cast<std::uint8_t>(1 << p);
                    changed = true;
                    if (!afterBan()) return false;
                }
            }
        }
        return true;
    }

    // Rules out every pairing of a class of four under which Hopeless finds
    // the position lost, until nothing changes. False when the position is
    // lost outright; true when the budget ran out first.
    bool Probe(const TileSet& present, Bans& bans) {
        RuleOutPairings(
            present, bans,
            [&](int c, int p) {
                Bans trial = bans;
                trial[c] = static_cast<std::uint8_t>(7 & ~(1 << p));
                return !OutOfBudget(kHopelessWork) && Hopeless(present, trial);
            },
            [] { return true; });
        return stopped || !Hopeless(present, bans);
    }

    // Probe for two classes at once: pairing p of class c is ruled out when
    // every pairing still allowed for some other class d, with p, makes the
    // position hopeless. Only classes d with a tile within two steps of c's
    // tiles are tried (a step: lying on or beside each other, or one tile's
    // free rule reading the other): on twenty-two hard lost deals, trying
    // every class decided no deal more, at twice the cost. False when the
    // position is lost outright.
    bool ProbePairs(const TileSet& present, Bans& bans) {
        if (!Probe(present, bans)) return false;
        TileSet link[kTileCount];
        present.ForEach([&](int t) {
            link[t] = affects[t] | below[t] | solver.cover_[t];
            for (int k = 0; k < solver.sideTests_[t]; ++k) link[t] = link[t] | solver.sideNeeds_[t][k];
        });
        TileSet near[kFaceClasses];
        for (int i = 0; i < familyCount; ++i) {
            const int c = families[i];
            TileSet reach = present & family[c];
            for (int step = 0; step < 2; ++step) {
                TileSet next = reach;
                reach.ForEach([&](int t) { next = next | link[t]; });
                reach = next & present;
            }
            near[c] = reach;
        }
        return RuleOutPairings(
            present, bans,
            [&](int c, int p) {
                for (int j = 0; j < familyCount; ++j) {
                    const int d = families[j];
                    const int allowedD = 7 & ~bans[d];
                    if (d == c || !QuadOpen(d, present) || (allowedD & (allowedD - 1)) == 0 ||
                        !near[c].Intersects(family[d]))
                        continue;
                    bool all = true;
                    for (int q = 0; q < 3 && all; ++q) {
                        if (!(allowedD >> q & 1)) continue;
                        Bans trial = bans;
                        trial[c] = static_cast<std::uint8_t>(7 & ~(1 << p));
                        trial[d] = static_cast<std::uint8_t>(7 & ~(1 << q));
                        all = !OutOfBudget(kHopelessWork) && Hopeless(present, trial);
                    }
                    if (all) return true;
                }
                return false;
            },
            [&] { return Probe(present, bans); });
    }

    // With the pairing of every class fixed, a removal never blocks
    // another pair, so taking each pair as soon as both its tiles are free
    // clears the board if any order does. Settle does that from the root
    // and returns the number of tiles it leaves (in left), adding the pairs
    // it takes to order when given one.
    int Settle(TileSet& left, std::vector<SolverMove>* order) {
        TileSet present = root, free = rootFree;
        int waiting[kTileCount];  // tiles come free, to be looked at
        int count = 0;
        free.ForEach([&](int t) { waiting[count++] = t; });
        while (count > 0) {
            const int t = waiting[--count];
            const int u = partner[t];
            if (!present.Has(t) || !free.Has(u)) continue;
            present.Remove(t);
            present.Remove(u);
            free.Remove(t);
            free.Remove(u);
            if (order) order->push_back(SolverMove{static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(u)});
            ((affects[t] | affects[u]) & present).Without(free).ForEach([&](int v) {
                if (!solver.IsFree(v, present)) return;
                free.Add(v);
                waiting[count++] = v;
            });
        }
        left = present;
        return present.Count();
    }

    void SetPairing(int c, int p) {
        pairing[c] = static_cast<std::uint8_t>(p);
        int q[4];
        PairingTiles(c, p, q);
        partner[q[0]] = q[1];
        partner[q[1]] = q[0];
        partner[q[2]] = q[3];
        partner[q[3]] = q[2];
    }

    // Sets the walk up at the root with the pairings rootBans allows. False
    // when it cannot run there (a class left with no pairing, or a count of
    // tiles other than two or four).
    bool StartWalk() {
        choiceCount = 0;
        rootFree = solver.FreeTiles(root);
        for (int i = 0; i < familyCount; ++i) {
            const int c = families[i];
            const TileSet members = root & family[c];
            allowedPairings[c] = 0;
            if (members.Count() == 2) {
                int m[2], n = 0;
                members.ForEach([&](int t) { m[n++] = t; });
                partner[m[0]] = m[1];
                partner[m[1]] = m[0];
                continue;
            }
            if (members.Empty()) continue;
            const int allowed = 7 & ~rootBans[c];
            if (!QuadOpen(c, root) || allowed == 0) return false;
            allowedPairings[c] = static_cast<std::uint8_t>(allowed);
            if ((allowed & (allowed - 1)) != 0) choices[choiceCount++] = c;
        }
        FreshWalk();
        return true;
    }

    // A random allowed pairing for every class of four.
    void FreshWalk() {
        for (int i = 0; i < familyCount; ++i) {
            const int c = families[i];
            if (allowedPairings[c] == 0) continue;
            int options[3], n = 0;
            for (int p = 0; p < 3; ++p)
                if (allowedPairings[c] >> p & 1) options[n++] = p;
            SetPairing(c, options[NextRandom() % n]);
        }
        std::fill(changedAt, changedAt + kFaceClasses, -kWalkTabuSteps);
        walkScore = walkBest = Settle(walkLeft, nullptr);
        walkFreshAt = walkStep + kWalkFreshStart;
    }

    // A local search over pairings, for finding a way through a deal that
    // the depth-first search is slow to clear: each step changes the
    // pairing of one class that still has tiles left, to the change that
    // leaves the fewest tiles (ties drawn at random), or now and then to a
    // random one; a class just changed waits a few steps. Runs for about
    // the given number of closures and goes on where it stopped at the next
    // call. True, with path set, once a choice of pairings clears the board.
    bool Walk(long closures) {
        if (walkImpossible) return false;
        if (walkScore < 0 && !StartWalk()) {
            walkImpossible = true;
            return false;
        }
        const long until = nodes + closures;
        while (walkScore > 0 && nodes < until) {
            if (walkStep >= walkFreshAt) FreshWalk();
            const long step = walkStep++;
            struct Change {
                int c, p;
            };
            Change changes[kFaceClasses * 2], best{-1, -1};
            int changeCount = 0, bestLeft = kTileCount + 1, ties = 0;
            for (int i = 0; i < choiceCount; ++i) {
                const int c = choices[i];
                if (!walkLeft.Intersects(family[c])) continue;
                const int current = pairing[c];
                for (int p = 0; p < 3; ++p) {
                    if (p == current || !(allowedPairings[c] >> p & 1)) continue;
                    changes[changeCount++] = Change{c, p};
                    if (OutOfBudget()) return false;
                    SetPairing(c, p);
                    TileSet left;
                    const int leftCount = Settle(left, nullptr);
                    SetPairing(c, current);
                    if (step - changedAt[c] < kWalkTabuSteps && leftCount >= walkBest) continue;
                    if (leftCount < bestLeft) {
                        bestLeft = leftCount;
                        best = Change{c, p};
                        ties = 1;
                    } else if (leftCount == bestLeft && NextRandom() % ++ties == 0) {
                        best = Change{c, p};
                    }
                }
            }
            if (changeCount == 0) {
                // Every class with tiles left has a single pairing: no
                // choice of pairings clears the board.
                walkImpossible = true;
                return false;
            }
            if (best.c < 0 || NextRandom() % 100 < kWalkNoisePercent) best = changes[NextRandom() % changeCount];
            SetPairing(best.c, best.p);
            changedAt[best.c] = step;
            walkScore = Settle(walkLeft, nullptr);
            walkBest = std::min(walkBest, walkScore);
        }
        if (walkScore != 0) return false;
        path = rootPath;
        Settle(walkLeft, &path);
        return true;
    }

    // Depth-first: the safe moves, then every removable pair in turn. A
    // pair a, b that is free now but leads nowhere can never be removed
    // together in a clearing sequence from here, since such a sequence
    // could take it first; for a class of four that rules out one of its
    // three pairings for the rest of this position and everything below it.
    // When a single pairing is left, its pairs become safe moves and the
    // position is looked at afresh.
    bool Clears(TileSet present, TileSet free, Bans bans, bool atRoot) {
        const std::size_t mark = path.size();
        const TileSet entry = present;
        auto fail = [&] {
            dead.Add(entry);
            if (present != entry) dead.Add(present);
            path.resize(mark);
            return false;
        };
        for (;;) {
            if (!TakeSafeMoves(present, free, bans)) return fail();
            if (present.Empty()) return true;
            if (MustLeave()) return false;
            if (dead.Contains(present)) return fail();
            if (atRoot && rootProbed) {
                atRoot = false;
                for (int c = 0; c < kFaceClasses; ++c) bans[c] |= rootBans[c];
                const TileSet probed = present;
                if (!TakeSafeMoves(present, free, bans)) return fail();
                if (present != probed) continue;
            } else if (path.size() <= kFullCheckDepth ? Hopeless(present, bans) : Stacked(present, bans)) {
                return fail();
            }

            struct Candidate {
                int a, b, score;
            };
            Candidate moves[kTileCount];
            int count = 0;
            for (int i = 0; i < familyCount; ++i) {
                const int c = families[i];
                const bool open = QuadOpen(c, present);
                int f[kTileCount], n = 0;
                (present & family[c] & free).ForEach([&](int t) { f[n++] = t; });
                for (int x = 0; x < n; ++x)
                    for (int y = x + 1; y < n && count < kTileCount; ++y)
                        if (!open || !(bans[c] >> PairingOf(c, f[x], f[y]) & 1)) moves[count++] = Candidate{f[x], f[y], 0};
            }
            // Moves that free the most blocked tiles go first, then those
            // that many tiles wait on, then those higher up. A pair that
            // leaves the two blocked tiles of its class to each other comes
            // later: that is the choice most often wrong. So does one that
            // leaves them in one row with one of them blocked (on two
            // thousand fresh deals this decided 1.2 % more of them within
            // 100 ms and took a fifth less time). Attempts after the
            // first shake the order up: a random bonus worth up to four
            // freed tiles (on a thousand fresh deals this decided more of
            // them within 100 ms than a bonus worth one or two).
            for (int i = 0; i < count; ++i) {
                const int a = moves[i].a, b = moves[i].b;
                TileSet child = present;
                child.Remove(a);
                child.Remove(b);
                // Only the tiles whose rule reads a or b can change.
                TileSet freed;
                ((affects[a] | affects[b]) & child).Without(free).ForEach([&](int t) {
                    if (solver.IsFree(t, child)) freed.Add(t);
                });
                int& score = moves[i].score;
                score = 16 * freed.Count() + 4 * ((affects[a] | affects[b]) & present).Count() + solver.level_[a] +
                        solver.level_[b];
                if (QuadOpen(classOf[a], present)) {
                    if ((family[classOf[a]] & free).Count() == 2) score -= 24;
                    if (LeavesRowPair(classOf[a], a, b, free)) score -= 48;
                }
                if (attempt > 0) score += static_cast<int>(NextRandom() % 64);
            }
            std::stable_sort(moves, moves + count,
                             [](const Candidate& x, const Candidate& y) { return x.score > y.score; });

            const std::size_t afterSafeMoves = path.size();
            bool lookAgain = false;
            for (int i = 0; i < count && !lookAgain; ++i) {
                TileSet child = present, childFree = free;
                Remove(child, childFree, moves[i].a, moves[i].b);
                if (Clears(child, childFree, bans, false)) return true;
                path.resize(afterSafeMoves);
                if (stopped || restarting) return false;
                const int c = classOf[moves[i].a];
                if (!QuadOpen(c, present)) continue;
                bans[c] |= static_cast<std::uint8_t>(1 << PairingOf(c, moves[i].a, moves[i].b));
                const int allowed = 7 & ~bans[c];
                if (allowed == 0) return fail();
                lookAgain = (allowed & (allowed - 1)) == 0;
            }
            if (!lookAgain) return fail();
        }
    }
};

SolverResult Solver::Solve(const SolverLimits& limits) {
    SolverResult result;
    if (!readable_) return result;
    auto search = std::make_unique<Search>(*this, limits);
    auto verdict = [&](SolverVerdict v) {
        result.verdict = v;
        result.nodes = search->nodes;
        if (v == SolverVerdict::Winnable) result.moves = std::move(search->path);
        return result;
    };
    // A depth-first search that takes a wrong turn early can spend ages
    // below it, so it starts over now and then with other tie-breaks and
    // by the Luby schedule more room. What it proved lost stays in the
    // table, and an attempt that finishes within its room without a way
    // through is the proof. A deal the first attempt does not decide is
    // worth more: the root is probed, and between attempts the walk over
    // pairings looks for a way through.
    for (int attempt = 1;; ++attempt) {
        if (attempt > 1) {
            if (!search->rootProbed) {
                search->root = present_;
                TileSet free = FreeTiles(present_);
                search->path.clear();
                const bool lost = !search->TakeSafeMoves(search->root, free, Search::Bans{}) ||
                                  !search->Probe(search->root, search->rootBans);
                search->rootPath = search->path;
                search->rootProbed = true;
                if (search->stopped) return verdict(SolverVerdict::Unknown);
                if (lost) return verdict(SolverVerdict::Lost);
            }
            if (!search->pairsProbed && search->nodes >= limits.pairProbeWork) {
                search->pairsProbed = true;
                const bool lost = !search->ProbePairs(search->root, search->rootBans);
                if (search->stopped) return verdict(SolverVerdict::Unknown);
                if (lost) return verdict(SolverVerdict::Lost);
                search->walkScore = -1;  // starts again with what is ruled out now
            }
            if (search->Walk(kWalkClosures)) return verdict(SolverVerdict::Winnable);
            if (search->stopped) return verdict(SolverVerdict::Unknown);
        }
        search->attemptEnd = search->nodes + std::max(1L, limits.firstAttemptNodes) * Luby(attempt);
        search->restarting = false;
        search->path.clear();
        const bool clears = search->Clears(present_, FreeTiles(present_), Search::Bans{}, true);
        if (clears) return verdict(SolverVerdict::Winnable);
        if (search->stopped) return verdict(SolverVerdict::Unknown);
        if (!search->restarting) return verdict(SolverVerdict::Lost);
        ++search->attempt;
    }
}
