// Writes starting inputs for the saved game and hall of fame fuzzers: real
// files as the game writes them. Usage: make_seeds <layouts folder> <out folder>
#include <cstdio>
#include <memory>
#include <string>

#include "board/board.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string out = std::string(argv[2]) + "/";
    auto board = std::make_unique<Board>();
    board->layoutFolder = std::string(argv[1]) + "/";
    board->layoutFile = "Default.zvl";
    board->scoresFolder = out;
    board->saveFolder = out;
    board->SoundEffects = false;
    if (!board->LoadLayout()) return 1;
    board->SetRandomSeed(1);
    board->NewGame();
    board->saveFile = "dealt.zvv";
    if (!board->SaveGame()) return 1;
    for (int i = 0; i < 10; ++i) {
        board->FindPairs(false);
        if (board->pairCount == 0) break;
        board->RemovePair(board->pairs[0].a, board->pairs[0].b);
    }
    board->scores[0] = ScoreEntry{"Zoë", Board::FormatTime(754), 754, 3, 1};
    board->scores[1] = ScoreEntry{"Ann", Board::FormatTime(1000), 1000, 0, 0};
    board->saveFile = "played.zvv";
    if (!board->SaveGame()) return 1;
    // Counters at the most a game may hold, and beyond: one step more once
    // overflowed a 32-bit counter.
    board->HintsUsed = kMaxGameCounter;
    board->ShufflesUsed = kMaxGameCounter;
    board->saveFile = "counters_at_most.zvv";
    if (!board->SaveGame()) return 1;
    board->HintsUsed = 2147483647;
    board->saveFile = "hints_at_32_bits.zvv";
    if (!board->SaveGame()) return 1;
    board->HintsUsed = 0;
    board->ShufflesUsed = 2147483647;
    board->saveFile = "shuffles_at_32_bits.zvv";
    if (!board->SaveGame()) return 1;
    board->scores[2] = ScoreEntry{"Max", Board::FormatTime(359999), 359999, 2147483647, 2147483647};
    board->layoutFile = "scores.zvl";
    if (!board->SaveScores()) return 1;
    return 0;
}
