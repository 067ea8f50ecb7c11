#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "board/board_types.h"
#include "board/tile_set.h"

class Board;

enum class SolverVerdict {
    Winnable,  // moves holds a sequence that clears the board
    Lost,      // the search went through every sequence and none clears it
    Unknown,   // out of budget, cancelled, or a position the solver cannot read
};

struct SolverMove {
    std::uint8_t a, b;
};

struct SolverLimits {
    long maxNodes = 0;                     // 0 = no limit
    std::chrono::milliseconds maxTime{0};  // 0 = no limit
    bool processorTime = false;            // maxTime counts this thread's processor time, not wall time
    const std::atomic<bool>* cancel = nullptr;
    // Positions the first attempt may visit before the search starts over
    // (see Solve); a test makes it small to reach the restarts at once. Of
    // 100, 200, 400 and 1000, 400 decided the most random deals within
    // 100 ms on two samples of 2,000. Since the walk over pairings came in,
    // 200, 400 and 800 decide as many within the noise (on 4,000 deals).
    long firstAttemptNodes = 400;
    // Work after which pairs of classes are probed at the root (see Solve);
    // a test makes it 0 to probe them on every deal past its first attempt.
    long pairProbeWork = 60000;
};

struct SolverResult {
    SolverVerdict verdict = SolverVerdict::Unknown;
    std::vector<SolverMove> moves;  // when winnable: the pairs to remove, in order
    long nodes = 0;
};

// Decides whether a position can still be cleared. It copies what it needs
// from the board when it is made, so it can then run on another thread while
// the game goes on; the board itself is never touched.
//
// The free rule is compiled per tile into sets of tiles that must be gone:
// the tiles above that overlap it, and for each side test the tiles holding
// the half-cells that test needs empty. Tiles never move, so whether a tile
// is free depends only on which tiles remain.
class Solver {
public:
    explicit Solver(const Board& board);

    // Puts back a pair as Undo does, for looking at earlier positions.
    // False when the entry does not fit (tiles present or out of range).
    bool TakeBack(const UndoEntry& entry);

    SolverResult Solve(const SolverLimits& limits);

    // False when the board's grid disagreed with its tile records; such a
    // position always gets the verdict Unknown.
    bool Readable() const { return readable_; }
    const TileSet& Remaining() const { return present_; }
    // The free tiles of a set of remaining tiles, by the board's rule.
    TileSet FreeTiles(const TileSet& present) const;

private:
    struct Search;

    void Compile(const std::uint8_t fullGrid[kGridCells]);
    bool IsFree(int t, const TileSet& present) const;

    TileSet cover_[kTileCount];
    TileSet sideNeeds_[kTileCount][4];
    std::uint8_t sideTests_[kTileCount] = {};
    bool atEdge_[kTileCount] = {};
    std::uint8_t level_[kTileCount] = {};
    std::uint8_t row_[kTileCount] = {};
    std::uint8_t face_[kTileCount];
    TileSet present_;
    bool readable_ = true;
};
