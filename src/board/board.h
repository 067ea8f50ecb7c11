#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/layout_grid.h"
#include "board/tile_set.h"

class Sound;

// The three sound effects of play: a tile selected, a pair removed, and a
// click on a tile that cannot be taken or beside every tile.
enum SoundEffect : int { kSelectEffect = 0, kRemoveEffect = 1, kBesideEffect = 2 };

// The tiles of the current game and the rules that act on them. The game
// core owns one; the commands and the views read its fields directly.
class Board : public LayoutGrid {
public:
    Board();

    TilePair pairs[kMaxPairs];
    UndoEntry undo[kUndoEntries];
    std::uint8_t dealOrder[kTileCount];
    ShadowFlags shadows[kTileCount];
    std::uint16_t SelectedTile;
    std::uint16_t SecondTile;
    std::uint16_t TilesLeft;
    ScoreEntry scores[kScoreEntries];
    std::string scoresFolder, scoresFile;
    std::string saveFolder, saveFile;
    std::string soundsFolder;
    std::string playerSoundsFolder;  // looked in first, see FindDataFile
    std::string selectSound, removeSound, besideSound;  // empty = none
    std::int32_t HintIndex;
    std::int32_t pairCount;
    std::uint16_t undoCount;
    // Moves taken back by Undo, the most recent last; any other change of
    // the tiles empties it. Not part of saved games.
    UndoEntry redo[kUndoEntries];
    std::uint16_t redoCount;
    // The number the current deal was made from, 0 when unknown (a loaded game).
    std::uint32_t GameNumber;
    bool HintShown;
    std::uint32_t ElapsedSeconds;
    bool Paused;
    std::int32_t HintsUsed;
    std::int32_t ShufflesUsed;
    std::int32_t PairListLimit;
    bool EasyMode;
    bool GameOver;
    bool LoadedFromSave;
    // The last full deal was asked for in easy mode, but no order of removals
    // clears the layout, so it was dealt at random.
    bool EasyDealtAtRandom = false;
    bool SoundEffects;
    Sound* sound;  // not owned; may be null

    // Rules
    void ComputeFreeTiles();
    bool CanMatch(int a, int b) const;
    void FindPairs(bool limited);
    void RemovePair(int a, int b);
    void RejectPair(int selected, int clicked);
    void ComputeShadows();
    void ResetGameState();
    void PlayEffect(int kind);  // one of the SoundEffect kinds

    // Layout files
    bool LoadLayout();
    bool CheckLayout();

    // Dealing, shuffling, hints and undo
    // Deals a game with a number drawn at random.
    void NewGame();
    // The deal is a function of the layout, EasyMode and the number alone.
    void NewGame(std::uint32_t number);
    bool Deal(int count, const std::uint8_t faces[kTileCount]);
    bool Shuffle(int count);
    // The last easy-mode shuffle search ran out of steps and gave up: the
    // shuffle was refused without an answer, rather than left to run on.
    bool ShuffleSearchGaveUp() const { return solverGaveUp_; }
    bool SolveFrom(int remaining, int position);
    void Restart();
    bool Undo();
    // Removes again the pair the last Undo put back; false when there is none.
    bool Redo();
    void StepHint();  // one press of the Hint command
    bool IsHinted(int tile);

    // Saved games
    bool SaveGame() const;  // saveFile in saveFolder
    bool LoadGame();
    bool SaveGame(const std::string& path) const;
    bool LoadGame(const std::string& path);

    // Hall of fame
    void LoadScores();
    bool SaveScores();
    void SortScores(int first, int last);
    static std::string FormatTime(std::int64_t seconds);

    // Randomness: one generator, seeded from the clock once per deal or
    // shuffle unless a test fixed the seed.
    void SetRandomSeed(std::uint32_t seed);

private:
    std::mt19937 random_;
    bool randomSeedFixed_ = false;
    void SeedFromClockUnlessFixed();
    // Empties the tile's half-cells and its face, as a removal does.
    void LiftTile(int t);
    // Dealing/solver private state goes below.
    int Draw(int n);  // uniform in 0 .. n-1
    void AssignFaces(int count, std::uint8_t work[kTileCount]);
    void DealAtRandom(int count, std::uint8_t work[kTileCount]);
    bool SimulateDeal(int count, const std::uint8_t faces[kTileCount]);
    bool SolveStep(int remaining, int position, TileSet& set);
    // Remaining-tile sets that the shuffle search has proven cannot be cleared.
    DeadSetTable deadSets_;
    long solverSteps_ = 0;
    bool solverGaveUp_ = false;
};
