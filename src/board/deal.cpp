// Dealing, shuffling, the solver behind easy mode, hints and undo.
#include <chrono>
#include <cstring>

#include "board/board.h"

namespace {

// The search is cut off after this many positions. No position reached in a
// real game comes near it (see the deal benchmark); it only keeps a
// hand-made or hostile position from freezing the game, and such a shuffle
// is then refused like one that cannot be cleared.
constexpr long kSolverStepLimit = 60000;

// A new solvable deal replays random games until one clears the layout. A
// layout that random play cannot clear would repeat forever, so after this
// many stuck games the deal asks the solver instead.
constexpr int kMaxSimulatedGames = 2000;

// The solver's candidate list holds at most PairListLimit + 1 pairs.
constexpr int kMaxCandidates = 51;

constexpr std::uint8_t kPlaceholderFace = 1;

void BuildFaceList(std::uint8_t faces[kTileCount]) {
    int k = 0;
    for (int half = 0; half < 2; ++half) {
        for (int face = 0; face <= 26; ++face) faces[k++] = face, faces[k++] = face;
        // One half of the game gets flowers 27 and 28, the other 29 and 30;
        // likewise 35, 36 and 37, 38 for the seasons.
        faces[k++] = half == 0 ? 27 : 29;
        faces[k++] = half == 0 ? 28 : 30;
        for (int face = 31; face <= 34; ++face) faces[k++] = face, faces[k++] = face;
        faces[k++] = half == 0 ? 35 : 37;
        faces[k++] = half == 0 ? 36 : 38;
        for (int face = 39; face <= 41; ++face) faces[k++] = face, faces[k++] = face;
    }
}

}  // namespace

void Board::SetRandomSeed(std::uint32_t seed) {
    random_.seed(seed);
    randomSeedFixed_ = true;
}

void Board::SeedFromClockUnlessFixed() {
    if (randomSeedFixed_) return;
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // The counter keeps two deals within one clock tick apart.
    static std::uint32_t counter = 0;
    std::seed_seq seed{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32), ++counter};
    random_.seed(seed);
}

// Our own bounded draw: std::uniform_int_distribution differs between
// standard libraries, and a game number must give the same deal everywhere.
// Rejecting the top of the 32-bit range leaves every result equally likely.
int Board::Draw(int n) {
    const std::uint32_t bound = static_cast<std::uint32_t>(n);
    const std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % bound + 1) % bound;
    std::uint32_t x;
    do x = static_cast<std::uint32_t>(random_());
    while (x > limit);
    return static_cast<int>(x % bound);
}

void Board::NewGame() {
    SeedFromClockUnlessFixed();
    NewGame(static_cast<std::uint32_t>(Draw(kLargestGameNumber)) + 1);
}

void Board::NewGame(std::uint32_t number) {
    if (number < 1 || number > kLargestGameNumber) number = 1;
    std::uint8_t faces[kTileCount];
    BuildFaceList(faces);
    if (LoadedFromSave) {
        LoadLayout();
        LoadedFromSave = false;
    }
    random_.seed(number);
    Deal(kTileCount, faces);
    ComputeShadows();
    ResetGameState();
    GameNumber = number;
}

bool Board::Shuffle(int count) {
    std::uint8_t faces[kTileCount];
    for (int t = 0; t < kTileCount; ++t) faces[t] = tiles[t].face;
    SeedFromClockUnlessFixed();
    return Deal(count, faces);
}

bool Board::Deal(int count, const std::uint8_t faces[kTileCount]) {
    // The face list must name exactly count tiles in matching classes of
    // even size; anything else would make the draws below loop forever.
    int named = 0;
    int classSize[42] = {};
    for (int t = 0; t < kTileCount; ++t) {
        if (faces[t] == EmptyCell) continue;
        if (!IsFace(faces[t])) return false;
        ++named;
        ++classSize[FaceClass(faces[t])];
    }
    if (count < 2 || count > kTileCount || count % 2 != 0 || named != count) return false;
    // Each family must hold an even number of tiles or the face assignment
    // could never pair the last one.
    for (int size : classSize)
        if (size % 2 != 0) return false;

    if (count < kTileCount) {
        ComputeFreeTiles();
        int freeTiles = 0;
        for (const TileRecord& tile : tiles) freeTiles += tile.free;
        if (freeTiles < 2) return false;
    }

    std::uint8_t work[kTileCount];
    std::memcpy(work, faces, sizeof work);

    if (count == kTileCount) EasyDealtAtRandom = false;
    if (!EasyMode) {
        DealAtRandom(count, work);
    } else if (count == kTileCount) {
        EasyDealtAtRandom = !SimulateDeal(count, faces);
        if (!EasyDealtAtRandom) {
            AssignFaces(count, work);
        } else {
            // No order clears this layout: deal it as easy mode is off.
            DealAtRandom(count, work);
        }
    } else {
        TileRecord savedTiles[kTileCount];
        std::uint8_t savedGrid[kGridCells];
        std::uint8_t savedOrder[kTileCount];
        TilePair savedPairs[kMaxPairs];
        std::memcpy(savedTiles, tiles, sizeof tiles);
        std::memcpy(savedGrid, grid, sizeof grid);
        std::memcpy(savedOrder, dealOrder, sizeof dealOrder);
        // The solver lists pairs as it goes; the hints must go on from the
        // game's own list.
        std::memcpy(savedPairs, pairs, sizeof pairs);
        const std::int32_t savedPairCount = pairCount;
        const std::int32_t savedHintIndex = HintIndex;
        std::memset(dealOrder, EmptyCell, sizeof dealOrder);
        for (int t = 0; t < kTileCount; ++t)
            if (faces[t] != EmptyCell) tiles[t].face = kPlaceholderFace;
        const bool solved = SolveFrom(count, 0);
        std::memcpy(grid, savedGrid, sizeof grid);
        if (!solved) {
            // A refused shuffle leaves the game exactly as it was.
            std::memcpy(tiles, savedTiles, sizeof tiles);
            std::memcpy(dealOrder, savedOrder, sizeof dealOrder);
            std::memcpy(pairs, savedPairs, sizeof pairs);
            pairCount = savedPairCount;
            HintIndex = savedHintIndex;
            return false;
        }
        AssignFaces(count, work);
    }

    int left = 0;
    for (const TileRecord& tile : tiles) left += tile.face != EmptyCell;
    TilesLeft = static_cast<std::uint16_t>(left);
    ComputeFreeTiles();
    redoCount = 0;
    if (ShufflesUsed < kMaxGameCounter) ShufflesUsed += 1;
    return true;
}

void Board::DealAtRandom(int count, std::uint8_t work[kTileCount]) {
    for (TileRecord& tile : tiles) tile.face = EmptyCell;
    for (int k = 0; k < count; k += 2) {
        int a, b;
        do {
            a = Draw(kTileCount);
            b = Draw(kTileCount);
        } while (work[a] == EmptyCell || work[b] == EmptyCell || a == b);
        tiles[b].face = work[a];
        tiles[a].face = work[b];
        work[a] = work[b] = EmptyCell;
    }
}

// Plays random games with faces that all match until one clears the board;
// its removal order becomes the deal order. Leaves every tile face empty and
// the grid as it was.
bool Board::SimulateDeal(int count, const std::uint8_t faces[kTileCount]) {
    std::uint8_t savedGrid[kGridCells];
    std::memcpy(savedGrid, grid, sizeof grid);
    for (int game = 0; game < kMaxSimulatedGames; ++game) {
        for (int t = 0; t < kTileCount; ++t) tiles[t].face = faces[t] != EmptyCell ? kPlaceholderFace : EmptyCell;
        bool stuck = false;
        for (int k = 0; k < count; k += 2) {
            ComputeFreeTiles();
            FindPairs(true);
            const int n = pairCount;
            if (n == 0) {
                stuck = true;
                break;
            }
            // Never the last listed pair when there is a choice: the deals
            // this gives are the ones players know.
            const TilePair pair = pairs[n > 2 ? Draw(n - 1) : 0];
            dealOrder[k] = pair.a;
            dealOrder[k + 1] = pair.b;
            LiftTile(pair.a);
            LiftTile(pair.b);
        }
        std::memcpy(grid, savedGrid, sizeof grid);
        if (!stuck) return true;
    }

    for (int t = 0; t < kTileCount; ++t) tiles[t].face = faces[t] != EmptyCell ? kPlaceholderFace : EmptyCell;
    const bool solved = SolveFrom(count, 0);
    std::memcpy(grid, savedGrid, sizeof grid);
    for (TileRecord& tile : tiles) tile.face = EmptyCell;
    return solved;
}

void Board::AssignFaces(int count, std::uint8_t work[kTileCount]) {
    for (int k = 0; k < count; k += 2) {
        int a, partner;
        for (;;) {
            a = Draw(kTileCount);
            if (work[a] == EmptyCell) continue;
            partner = -1;
            for (int p = 0; p < kTileCount; ++p) {
                if (p != a && work[p] != EmptyCell && FacesMatch(work[a], work[p])) {
                    partner = p;
                    break;
                }
            }
            if (partner >= 0) break;
        }
        tiles[dealOrder[k]].face = work[a];
        tiles[dealOrder[k + 1]].face = work[partner];
        work[a] = work[partner] = EmptyCell;
    }
}

bool Board::SolveFrom(int remaining, int position) {
    if (remaining < 0 || position < 0 || remaining % 2 != 0 || position + remaining > kTileCount) return false;
    TileSet set;
    for (int t = 0; t < kTileCount; ++t)
        if (tiles[t].face != EmptyCell) set.Add(t);
    deadSets_.Reset();
    solverSteps_ = 0;
    solverGaveUp_ = false;
    const bool solved = SolveStep(remaining, position, set);
    // The table can grow to megabytes; a board lives for the whole session.
    deadSets_.Release();
    return solved;
}

// Depth-first search with a random choice among the listed pairs. The list
// depends only on which tiles remain, so a set of remaining tiles that failed
// once fails again and is not searched twice.
bool Board::SolveStep(int remaining, int position, TileSet& set) {
    if (remaining <= 0) return true;
    if (deadSets_.Contains(set)) return false;
    if (++solverSteps_ > kSolverStepLimit) {
        solverGaveUp_ = true;
        return false;
    }
    ComputeFreeTiles();
    FindPairs(true);
    int n = pairCount;
    if (n == 0) {
        if (position >= 2) dealOrder[position - 2] = dealOrder[position - 1] = EmptyCell;
        deadSets_.Add(set);
        return false;
    }
    if (n > kMaxCandidates) n = kMaxCandidates;
    TilePair candidates[kMaxCandidates];
    for (int i = 0; i < n; ++i) candidates[i] = TilePair{pairs[i].a, pairs[i].b, 0};

    for (int untried = n; untried > 0; --untried) {
        int k;
        do k = Draw(n);
        while (candidates[k].tried);
        candidates[k].tried = 1;
        const int a = candidates[k].a;
        const int b = candidates[k].b;
        dealOrder[position] = static_cast<std::uint8_t>(a);
        dealOrder[position + 1] = static_cast<std::uint8_t>(b);
        for (const int t : {a, b}) {
            LiftTile(t);
            set.Remove(t);
        }
        if (SolveStep(remaining - 2, position + 2, set)) return true;
        for (const int t : {a, b}) {
            tiles[t].face = kPlaceholderFace;
            SetTileCells(tiles[t].level, tiles[t].row, tiles[t].column, static_cast<std::uint8_t>(t));
            set.Add(t);
        }
        if (solverGaveUp_) return false;
    }
    deadSets_.Add(set);
    return false;
}

bool Board::Undo() {
    bool undone = false;
    if (undoCount > 0 && undoCount <= kUndoEntries) {
        const UndoEntry entry = undo[undoCount - 1];
        if (entry.tileA < kTileCount && entry.tileB < kTileCount) {
            --undoCount;
            if (redoCount < kUndoEntries) redo[redoCount++] = entry;
            tiles[entry.tileA].face = entry.faceA;
            tiles[entry.tileB].face = entry.faceB;
            for (const int t : {entry.tileA, entry.tileB})
                SetTileCells(tiles[t].level, tiles[t].row, tiles[t].column, static_cast<std::uint8_t>(t));
            TilesLeft += 2;
            HintIndex = 0;
            pairCount = 0;
            undone = true;
        }
    }
    SelectedTile = EmptyCell;
    SecondTile = EmptyCell;
    return undone;
}

bool Board::Redo() {
    if (redoCount == 0) return false;
    const UndoEntry entry = redo[redoCount - 1];
    ComputeFreeTiles();
    // The entry is the pair Undo put back, so it is still there and free;
    // a stale entry (a caller changed the tiles behind our back) is dropped.
    if (!CanMatch(entry.tileA, entry.tileB) || tiles[entry.tileA].face != entry.faceA ||
        tiles[entry.tileB].face != entry.faceB) {
        redoCount = 0;
        return false;
    }
    const std::uint16_t left = redoCount - 1;
    RemovePair(entry.tileA, entry.tileB);
    redoCount = left;
    return true;
}

void Board::Restart() {
    while (undoCount > 0 && Undo()) {
    }
    // Undoing every move brings back the deal unless a shuffle gave the
    // tiles other faces; a numbered game is then dealt again.
    if (GameNumber != 0 && ShufflesUsed > 0) {
        NewGame(GameNumber);
        return;
    }
    ComputeFreeTiles();
    ComputeShadows();
    ResetGameState();
}

void Board::StepHint() {
    if (HintsUsed < kMaxGameCounter) HintsUsed += 1;
    HintIndex += 1;
    HintShown = true;
    // Wrapping as soon as the index passes the last pair keeps it a valid
    // position in the list for the status text, which shows HintIndex + 1.
    if (HintIndex >= pairCount || HintIndex < 0) HintIndex = 0;
    if (HintIndex == 0) FindPairs(false);
}

bool Board::IsHinted(int tile) {
    // With no list (none built since the last undo, or no pair left) there
    // is nothing to point at; pairs[0] may still hold an old pair.
    if (!HintShown || pairCount <= 0) return false;
    if (HintIndex >= pairCount || HintIndex < 0) HintIndex = 0;
    return pairs[HintIndex].a == tile || pairs[HintIndex].b == tile;
}
