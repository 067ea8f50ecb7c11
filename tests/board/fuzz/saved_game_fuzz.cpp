// Saved games: any bytes must load or be refused; a refused file leaves the
// game untouched, an accepted one keeps the board's invariants so that undo
// brings back a full board.
#include <cstdlib>
#include <cstring>

#include "board/board.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static Board* board = [] {
        auto* b = new Board();
        b->saveFolder = fuzz::Folder();
        b->saveFile = "input.zvv";
        b->SoundEffects = false;
        return b;
    }();
    fuzz::WriteInput("input.zvv", data, size);
    std::uint8_t gridBefore[kGridCells];
    std::memcpy(gridBefore, board->grid, sizeof gridBefore);
    const std::uint16_t leftBefore = board->TilesLeft;
    if (!board->LoadGame()) {
        if (std::memcmp(gridBefore, board->grid, sizeof gridBefore) != 0 || leftBefore != board->TilesLeft)
            std::abort();
        return 0;
    }
    int withFace = 0;
    for (const TileRecord& tile : board->tiles) withFace += tile.face != EmptyCell;
    if (withFace != board->TilesLeft) std::abort();
    board->FindPairs(false);
    board->StepHint();
    for (int t = 0; t < kTileCount; ++t) board->IsHinted(t);
    if (board->TilesLeft >= 2) board->Shuffle(board->TilesLeft);
    if (board->HintsUsed < 0 || board->HintsUsed > kMaxGameCounter || board->ShufflesUsed < 0 ||
        board->ShufflesUsed > kMaxGameCounter)
        std::abort();
    board->Restart();
    if (board->TilesLeft != kTileCount) std::abort();
    for (const TileRecord& tile : board->tiles)
        if (tile.face == EmptyCell) std::abort();
    return 0;
}
