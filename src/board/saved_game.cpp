/*
 * Writes a game to one binary file and restores it, replacing the board's state only when the
 * whole file holds together. The file has a fixed part with tiles, grid, mask and undo history,
 * then ten score entries of varying length, then a short tail of counters. Loading goes through
 * Parse, which fills a separate SavedGame, and Validate, which checks it, before the board is
 * changed. The order in which SaveGame appends and the offsets Parse reads must change together.
 */
#include <cstring>
#include <memory>

#include "base/atomic_file.h"
#include "base/paths.h"
#include "board/board.h"
#include "board/score_codec.h"

namespace {

constexpr int kSavedScores = 10;
constexpr std::size_t kTilesBytes = kTileCount * sizeof(TileRecord);  // 4032
// Each offset is the end of the block before it, so a changed struct size or grid size moves all
// later blocks and trips the assertion below.
constexpr std::size_t kGridOffset = kTilesBytes;
constexpr std::size_t kMaskOffset = kGridOffset + kGridCells;
constexpr std::size_t kUndoOffset = kMaskOffset + kGridCells;
constexpr std::size_t kScoresOffset = kUndoOffset + kUndoEntries * sizeof(UndoEntry);  // 11124
constexpr std::size_t kTailBytes = 18;
// The largest size, reached when all ten score entries have their full length; LoadGame passes it
// as the read limit.
constexpr std::size_t kMaxSavedGameBytes = kScoresOffset + kSavedScores * kMaxScoreEntryBytes + kTailBytes;
static_assert(kScoresOffset == 11124, "the hall of fame starts at byte 11124");

// Lowest byte first, whatever the machine's own order: 0x1234 in two bytes becomes 34 12.
void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The caller must ensure that pos + bytes lies within the string.
std::uint32_t GetLE(const std::string& in, std::size_t pos, int bytes) {
    std::uint32_t value = 0;
    // Starts at the highest byte and shifts it up. The cast keeps a byte of 0x80 or more from
    // being sign-extended over the bits already gathered.
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[pos + i]);
    return value;
}

// Everything a saved game holds, parsed but not yet trusted.
struct SavedGame {
    TileRecord tiles[kTileCount];
    std::uint8_t grid[kGridCells];
    std::uint8_t mask[kGridCells];
    UndoEntry undo[kUndoEntries];
    ScoreEntry scores[kSavedScores];
    std::uint16_t tilesLeft;
    std::uint16_t undoCount;
    // A tile number, or EmptyCell when no tile is selected.
    std::uint16_t selectedTile;
    std::uint32_t elapsedSeconds;
    std::int32_t hintsUsed;
    std::int32_t shufflesUsed;
};

bool Parse(const std::string& bytes, SavedGame& game) {
    // At least 11124 + 18 = 11142 bytes; this one test covers every fixed-offset read below.
    if (bytes.size() < kScoresOffset + kTailBytes) return false;
    for (int t = 0; t < kTileCount; ++t) {
        TileRecord& record = game.tiles[t];
        const std::size_t at = t * sizeof(TileRecord);
        for (int w = 0; w < 5; ++w) record.view[w] = static_cast<std::int32_t>(GetLE(bytes, at + 4 * w, 4));
        // The eight bytes from face onward are copied as they lie in memory, so the order of those
        // fields is part of the file format.
        std::memcpy(&record.face, bytes.data() + at + 20, 8);
    }
    std::memcpy(game.grid, bytes.data() + kGridOffset, kGridCells);
    std::memcpy(game.mask, bytes.data() + kMaskOffset, kGridCells);
    std::memcpy(game.undo, bytes.data() + kUndoOffset, sizeof game.undo);

    // The entries must fill the space between the fixed part and the tail
    // exactly; otherwise their lengths do not belong to this file.
    const std::size_t tail = bytes.size() - kTailBytes;
    // Cut off before the tail, so that a score entry with a wrong length cannot take the counters
    // for its own data.
    const std::string entries = bytes.substr(0, tail);
    std::size_t pos = kScoresOffset;
    for (int i = 0; i < kSavedScores; ++i) {
        if (!ReadScoreEntry(entries, pos, game.scores[i])) return false;
    }
    if (pos != tail) return false;

    // The tail is found from the end of the file because the entries before it vary in length. Its
    // fields take 2 + 2 + 2 + 4 + 4 + 4 = 18 bytes.
    game.tilesLeft = static_cast<std::uint16_t>(GetLE(bytes, tail, 2));
    game.undoCount = static_cast<std::uint16_t>(GetLE(bytes, tail + 2, 2));
    game.selectedTile = static_cast<std::uint16_t>(GetLE(bytes, tail + 4, 2));
    game.elapsedSeconds = GetLE(bytes, tail + 6, 4);
    game.hintsUsed = static_cast<std::int32_t>(GetLE(bytes, tail + 10, 4));
    game.shufflesUsed = static_cast<std::int32_t>(GetLE(bytes, tail + 14, 4));
    return true;
}

// Checks the values against their ranges and against each other, so that
// a game taken from the file keeps the board's invariants and nothing in it
// can make the board index outside its arrays.
bool Validate(const SavedGame& game) {
    int anchors = 0;
    for (int cell = 0; cell < kGridCells; ++cell) {
        // Only 0 and 1 may occur, which also lets the sum below count the anchors; the 2 that the
        // layout editor writes in tile bodies is refused.
        if (game.mask[cell] > 1) return false;
        anchors += game.mask[cell];
    }
    if (anchors != kTileCount) return false;

    int present = 0;
    bool bodyTaken[kGridCells] = {};
    for (int t = 0; t < kTileCount; ++t) {
        const TileRecord& r = game.tiles[t];
        if (!IsFace(r.face) && r.face != EmptyCell) return false;
        // Stopping two short of the edge keeps all four half-cells on the tile's own level, so the
        // indexes below need no further test.
        if (r.level >= kLevels || r.row > kRows - 2 || r.column > kColumns - 2) return false;
        // Every tile, removed or not, must own one anchor of the mask:
        // undo and restart put removed tiles back at their anchors.
        const int anchor = CellIndex(r.level, r.row, r.column);
        if (game.mask[anchor] != 1) return false;
        // Tiles on one level may not share a half-cell, or undoing one
        // would overwrite the other's number.
        for (const int cell : {anchor, anchor + 1, anchor + kColumns, anchor + kColumns + 1}) {
            // Since no two blocks overlap, the 144 tiles have 144 different anchors and so use up
            // every anchor of the mask.
            if (bodyTaken[cell]) return false;
            bodyTaken[cell] = true;
        }
        if (r.face != EmptyCell) ++present;
    }

    for (int cell = 0; cell < kGridCells; ++cell) {
        const std::uint8_t t = game.grid[cell];
        if (t == EmptyCell) continue;
        if (t >= kTileCount) return false;
        const TileRecord& r = game.tiles[t];
        // A removed tile must have left the grid, so no half-cell may still carry its number.
        if (r.face == EmptyCell) return false;
        const int level = cell / kCellsPerLevel;
        // Splits the index back into its parts: with 34 columns, cell 75 is level 0, row 2, column
        // 7.
        const int row = cell % kCellsPerLevel / kColumns;
        const int column = cell % kColumns;
        if (level != r.level || row < r.row || row > r.row + 1 || column < r.column || column > r.column + 1)
            return false;
    }
    // A tile on the board fills its four half-cells; together with the
    // check above the grid is then exactly the one the tiles describe.
    for (int t = 0; t < kTileCount; ++t) {
        const TileRecord& r = game.tiles[t];
        if (r.face == EmptyCell) continue;
        const int anchor = CellIndex(r.level, r.row, r.column);
        for (const int cell : {anchor, anchor + 1, anchor + kColumns, anchor + kColumns + 1})
            if (game.grid[cell] != t) return false;
    }

    // Tiles leave in pairs, so the number left is even.
    if (game.tilesLeft > kTileCount || game.tilesLeft % 2 != 0 || game.tilesLeft != present) return false;
    // Every removal is recorded, so the history names exactly the removed tiles.
    if (game.undoCount > kTileCount / 2 || game.undoCount * 2 != kTileCount - game.tilesLeft) return false;
    bool named[kTileCount] = {};
    for (int i = 0; i < game.undoCount; ++i) {
        const UndoEntry& e = game.undo[i];
        if (e.tileA >= kTileCount || e.tileB >= kTileCount || e.tileA == e.tileB) return false;
        // No tile may be named twice. As the entries name as many tiles as are missing, and each
        // named one is missing, none is left out.
        if (named[e.tileA] || named[e.tileB]) return false;
        named[e.tileA] = named[e.tileB] = true;
        if (game.tiles[e.tileA].face != EmptyCell || game.tiles[e.tileB].face != EmptyCell) return false;
        // Undo needs the faces from the entry, because the tile record of a removed tile holds
        // only EmptyCell.
        if (!IsFace(e.faceA) || !IsFace(e.faceB) || !FacesMatch(e.faceA, e.faceB)) return false;
    }

    if (game.selectedTile != EmptyCell &&
        (game.selectedTile >= kTileCount || game.tiles[game.selectedTile].face == EmptyCell))
        return false;
    if (game.hintsUsed < 0 || game.hintsUsed > kMaxGameCounter) return false;
    if (game.shufflesUsed < 0 || game.shufflesUsed > kMaxGameCounter) return false;
    return true;
}

}  // namespace

bool Board::SaveGame() const { return SaveGame(JoinPath(saveFolder, saveFile)); }

bool Board::LoadGame() { return LoadGame(JoinPath(saveFolder, saveFile)); }

// Appends the blocks in the order Parse expects and returns whether the file was written.
bool Board::SaveGame(const std::string& path) const {
    std::string bytes;
    bytes.reserve(kScoresOffset + 1024);
    for (const TileRecord& record : tiles) {
        for (std::int32_t word : record.view) PutLE(bytes, static_cast<std::uint32_t>(word), 4);
        bytes.append(reinterpret_cast<const char*>(&record.face), 8);
    }
    bytes.append(reinterpret_cast<const char*>(grid), kGridCells);
    bytes.append(reinterpret_cast<const char*>(mask), kGridCells);
    bytes.append(reinterpret_cast<const char*>(undo), sizeof undo);
    for (int i = 0; i < kSavedScores; ++i) AppendScoreEntry(bytes, scores[i]);
    PutLE(bytes, TilesLeft, 2);
    PutLE(bytes, undoCount, 2);
    PutLE(bytes, SelectedTile, 2);
    PutLE(bytes, ElapsedSeconds, 4);
    PutLE(bytes, static_cast<std::uint32_t>(HintsUsed), 4);
    PutLE(bytes, static_cast<std::uint32_t>(ShufflesUsed), 4);
    return WriteFileAtomically(path, bytes);
}

bool Board::LoadGame(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kMaxSavedGameBytes)) return false;
    // Filled apart from the board, so that a refused file leaves the running game as it was.
    auto game = std::make_unique<SavedGame>();
    if (!Parse(bytes, *game) || !Validate(*game)) return false;

    // Must come before the copies, so that the loaded values are the ones that remain.
    ResetGameState();
    std::memcpy(tiles, game->tiles, sizeof tiles);
    std::memcpy(grid, game->grid, sizeof grid);
    std::memcpy(mask, game->mask, sizeof mask);
    std::memcpy(undo, game->undo, sizeof undo);
    for (int i = 0; i < kSavedScores; ++i) scores[i] = std::move(game->scores[i]);
    TilesLeft = game->tilesLeft;
    undoCount = game->undoCount;
    SelectedTile = game->selectedTile;
    ElapsedSeconds = game->elapsedSeconds;
    HintsUsed = game->hintsUsed;
    ShufflesUsed = game->shufflesUsed;
    LoadedFromSave = true;
    GameNumber = 0;  // saved games do not carry it
    // Free tiles and shadows are not stored in the file; they are computed once the loaded tiles,
    // grid and mask are in place.
    ComputeFreeTiles();
    ComputeShadows();
    return true;
}
