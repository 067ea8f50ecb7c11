// Hall of fame files: any bytes are read as far as they are valid; every
// entry ends valid or empty, and writing the table back reads back the same.
#include <cstdlib>

#include "board/board.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static Board* board = [] {
        auto* b = new Board();
        b->layoutFile = "input.zvl";
        b->scoresFolder = fuzz::Folder();
        return b;
    }();
    fuzz::WriteInput("input.zvc", data, size);
    board->LoadScores();
    ScoreEntry read[10];
    for (int i = 0; i < 10; ++i) {
        read[i] = board->scores[i];
        if (read[i].seconds < 0 || read[i].seconds > kEmptyScoreSeconds) std::abort();
    }
    board->SortScores(0, 10);
    for (int i = 0; i < 10; ++i) board->scores[i] = read[i];
    if (!board->SaveScores()) std::abort();
    board->LoadScores();
    for (int i = 0; i < 10; ++i) {
        const ScoreEntry& e = board->scores[i];
        if (e.name != read[i].name || e.timeText != read[i].timeText || e.seconds != read[i].seconds ||
            e.hints != read[i].hints || e.shuffles != read[i].shuffles)
            std::abort();
    }
    return 0;
}
