// Layout files: any bytes must load or be refused without harm, and an
// accepted layout must hold 144 tiles that each own exactly their cells.
#include <cstdlib>
#include <memory>

#include "board/board.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static Board* board = [] {
        auto* b = new Board();
        b->layoutFolder = fuzz::Folder();
        b->layoutFile = "input.zvl";
        b->scoresFolder = fuzz::Folder() + "no-scores/";
        b->SoundEffects = false;
        return b;
    }();
    fuzz::WriteInput("input.zvl", data, size);
    if (!board->LoadLayout()) return 0;
    int cells[kTileCount] = {};
    for (int cell = 0; cell < kGridCells; ++cell) {
        if (board->grid[cell] == EmptyCell) continue;
        if (board->grid[cell] >= kTileCount) std::abort();
        ++cells[board->grid[cell]];
    }
    for (int t = 0; t < kTileCount; ++t) {
        const TileRecord& r = board->tiles[t];
        if (cells[t] != 4 || board->grid[CellIndex(r.level, r.row, r.column)] != t) std::abort();
    }
    board->ComputeFreeTiles();
    board->ComputeShadows();
    board->FindPairs(false);
    return 0;
}
