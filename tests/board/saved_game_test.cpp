/*
 * Checks that a game survives being written to disk and read back, and that a bad file is refused
 * without touching the game in play. The fixture deals a seeded game on a temporary layout; tests
 * then save it, change the board or the file's bytes, load, and compare GameState snapshots.
 * Offsets into the file are written out as numbers, so a change of the saved format has to be
 * followed here. The last test covers the file functions by themselves: replacing a file whole and
 * reading one up to a size limit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "base/atomic_file.h"
#include "deal_test_support.h"
#include "fifo_reader.h"

using namespace dealtest;

namespace {

// The file starts with 144 tile records of 28 bytes, 4032 in all. The grid follows, then the mask
// kGridCells further on, the undo entries from 10832, and the hall of fame from here.
constexpr std::size_t kScoresOffset = 11124;
// An entry without a name takes 18 bytes: six characters "0", then 12 bytes that begin with the
// seconds. A name makes its entry longer, so the tail has to be found from the end of the file.
constexpr std::size_t kEmptyEntryBytes = 4 + 2 + 12;

// Everything a saved game stores, to tell whether a refused load changed it.
struct GameState {
    std::vector<std::uint8_t> tiles, grid, mask, undo;
    std::vector<std::string> names;
    int tilesLeft, undoCount, selected, hints, shuffles;
    std::uint32_t elapsed;
    bool loadedFromSave;

    // Copies tiles and undo entries as raw bytes, so view words and free flags are compared too.
    // Of the hall of fame only the names are kept; a change in its seconds alone would go
    // unnoticed.
    explicit GameState(const Board& b)
        : tiles(reinterpret_cast<const std::uint8_t*>(b.tiles), reinterpret_cast<const std::uint8_t*>(b.tiles + kTileCount)),
          grid(b.grid, b.grid + kGridCells),
          mask(b.mask, b.mask + kGridCells),
          undo(reinterpret_cast<const std::uint8_t*>(b.undo), reinterpret_cast<const std::uint8_t*>(b.undo + kUndoEntries)),
          tilesLeft(b.TilesLeft), undoCount(b.undoCount), selected(b.SelectedTile), hints(b.HintsUsed),
          shuffles(b.ShufflesUsed), elapsed(b.ElapsedSeconds), loadedFromSave(b.LoadedFromSave) {
        for (int i = 0; i < 10; ++i) names.push_back(b.scores[i].name);
    }
    bool operator==(const GameState& o) const {
        return tiles == o.tiles && grid == o.grid && mask == o.mask && undo == o.undo && names == o.names &&
               tilesLeft == o.tilesLeft && undoCount == o.undoCount && selected == o.selected &&
               hints == o.hints && shuffles == o.shuffles && elapsed == o.elapsed &&
               loadedFromSave == o.loadedFromSave;
    }
};

class SavedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLayout(folder.File("Towers.zvl"), TowerLayout());
        board = MakeBoard(folder.Folder(), "Towers.zvl", folder.Folder());
        board->saveFolder = folder.Folder();
        board->saveFile = "game.zvv";
        ASSERT_TRUE(board->LoadLayout());
        // The fixed seed gives the same deal on each run, so a failing case can be repeated.
        board->SetRandomSeed(21);
        board->NewGame();
    }
    std::string SavePath() const { return folder.File("game.zvv"); }

    TempFolder folder;
    std::unique_ptr<Board> board;
};

// Reads a little-endian number of width bytes, starting from the highest: fe ff becomes 0xfffe.
// The cast to unsigned char keeps a byte above 0x7f from being sign-extended over the others.
std::uint32_t LE(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Overwrites in place and never changes the length, so an edit made with it tests the value and
// not the file size.
void PutLE(std::string& bytes, std::size_t at, std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

TEST_F(SavedGameTest, RightAfterADealRoundTripsWithTheExactLayout) {
    board->tiles[3].view[1] = -2;  // view words travel as they are
    ASSERT_TRUE(board->SaveGame());
    const std::string bytes = ReadBytes(SavePath());
    // 11124 bytes, ten empty entries of 18 and a tail of 18 make 11322.
    ASSERT_EQ(bytes.size(), kScoresOffset + 10 * kEmptyEntryBytes + 18);
    EXPECT_EQ(LE(bytes, 3 * 28 + 4, 4), 0xfffffffeu);
    // Within a record the face is byte 20, followed by level, row and column at 22, 23 and 24.
    EXPECT_EQ(static_cast<unsigned char>(bytes[7 * 28 + 20]), board->tiles[7].face);
    EXPECT_EQ(static_cast<unsigned char>(bytes[7 * 28 + 22]), board->tiles[7].level);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4032 + CellIndex(board->tiles[7].level, board->tiles[7].row,
                                                                board->tiles[7].column)]),
              7);
    EXPECT_EQ(bytes.substr(kScoresOffset, 6), "000000");
    EXPECT_EQ(LE(bytes, kScoresOffset + 6, 4), 360000u);
    const std::size_t tail = bytes.size() - 18;
    // The tail begins with TilesLeft, the undo count and the selected tile, two bytes each; hints
    // stand at 10 and shuffles at 14.
    EXPECT_EQ(LE(bytes, tail, 2), 144u);
    EXPECT_EQ(LE(bytes, tail + 2, 2), 0u);
    EXPECT_EQ(LE(bytes, tail + 4, 2), EmptyCell);

    const GameState saved(*board);
    std::uint8_t freeFlags[kTileCount];
    for (int t = 0; t < kTileCount; ++t) freeFlags[t] = board->tiles[t].free;
    // The board is moved away from the saved position first, so that a load which restored nothing
    // would be caught.
    board->Restart();
    RemoveFirstPair(*board);
    board->ElapsedSeconds = 50;

    ASSERT_TRUE(board->LoadGame());
    EXPECT_TRUE(board->LoadedFromSave);
    // Loading sets this flag, but the snapshot was taken before the load, so it has to be cleared
    // before they can be equal.
    board->LoadedFromSave = false;
    EXPECT_TRUE(GameState(*board) == saved);
    for (int t = 0; t < kTileCount; ++t) EXPECT_EQ(board->tiles[t].free, freeFlags[t]);
    EXPECT_EQ(board->ElapsedSeconds, 0u);
    EXPECT_EQ(board->undoCount, 0);
}

TEST_F(SavedGameTest, TenRemovalsCanBeUndoneAfterLoading) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(RemoveFirstPair(*board));
    board->ElapsedSeconds = 321;
    board->HintsUsed = 2;
    board->ShufflesUsed = 1;
    board->scores[0].name = "Zoë";
    board->scores[0].seconds = 100;
    // The selection must be a tile still on the board, since a saved game that selects a removed
    // one is refused.
    const std::uint16_t selected = board->pairs[0].a;
    board->SelectedTile = selected;
    ASSERT_TRUE(board->SaveGame());

    board->Restart();
    // Wipes the entry in memory, so the name checked below can come only from the file.
    board->scores[0] = ScoreEntry{};
    ASSERT_TRUE(board->LoadGame());
    // Ten pairs take 20 of the 144 tiles.
    EXPECT_EQ(board->TilesLeft, 124);
    EXPECT_EQ(board->ElapsedSeconds, 321u);
    EXPECT_EQ(board->HintsUsed, 2);
    EXPECT_EQ(board->ShufflesUsed, 1);
    EXPECT_EQ(board->scores[0].name, "Zoë");
    EXPECT_EQ(board->SelectedTile, selected);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(board->Undo()) << i;
    // The eleventh undo fails, so the loaded undo list holds exactly the ten moves.
    EXPECT_FALSE(board->Undo());
    EXPECT_EQ(board->TilesLeft, 144);
}

TEST_F(SavedGameTest, NewGameAfterLoadingUsesTheLayoutOfTheSettings) {
    ASSERT_TRUE(board->SaveGame());
    // Nine rows of sixteen tiles, all on level 0, given as row, column, level. The saved layout
    // has a tile at level 2, row 0, column 0 and this one has none, so that mask cell tells which
    // of the two is in use.
    std::vector<Anchor> other;
    for (int row = 0; row <= 16; row += 2)
        for (int column = 0; column <= 30; column += 2) other.push_back({row, column, 0});
    WriteLayout(folder.File("Flat.zvl"), other);
    board->layoutFile = "Flat.zvl";
    ASSERT_TRUE(board->LoadGame());
    EXPECT_EQ(board->mask[CellIndex(2, 0, 0)], 1) << "the saved game plays on its own mask";
    // Loading ignored the changed layoutFile; only this deal reads Flat.zvl and drops the mask of
    // the saved game.
    board->NewGame();
    EXPECT_FALSE(board->LoadedFromSave);
    EXPECT_EQ(board->mask[CellIndex(2, 0, 0)], 0);
    EXPECT_EQ(board->mask[CellIndex(0, 16, 30)], 1);
}

TEST_F(SavedGameTest, MissingFileIsRefused) {
    board->saveFile = "nothing-here.zvv";
    const GameState before(*board);
    EXPECT_FALSE(board->LoadGame());
    EXPECT_TRUE(GameState(*board) == before);
}

// Every damaged form is refused as a whole and the game stays as it was.
TEST_F(SavedGameTest, DamagedFilesAreRefusedAndTheGameIsKept) {
    // Three removals give the file undo entries and tiles without a face for the edits below to
    // contradict; TilesLeft is 138.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(RemoveFirstPair(*board));
    // The three letters make the hall of fame three bytes longer, which is the 3 in the case that
    // inserts a byte between the last entry and the tail.
    board->scores[1].name = "Ann";
    ASSERT_TRUE(board->SaveGame());
    const std::string good = ReadBytes(SavePath());
    const std::size_t tail = good.size() - 18;
    const int removed = board->undo[0].tileA;
    const int present = board->pairs[0].a;
    const std::size_t presentCell = 4032 + CellIndex(board->tiles[present].level, board->tiles[present].row,
                                                     board->tiles[present].column);
    // The mask has to be 0 as well, because a removed tile leaves its grid cells empty but keeps
    // its anchor in the mask. Such a cell would not give the 145th anchor that one case needs.
    std::size_t emptyCell = 4032;
    while (good[emptyCell] != static_cast<char>(EmptyCell) || good[emptyCell + kGridCells] != 0) ++emptyCell;

    // Makes the game in play differ from the saved one, so that even a partly applied load shows
    // up.
    board->Restart();
    RemoveFirstPair(*board);
    const GameState before(*board);

    using Edit = std::function<void(std::string&)>;
    // Range cases use values just past the limit: faces end at 41, levels at 4, rows at 18,
    // columns at 32, tile numbers at 143. Others are in range but contradict the rest: TilesLeft
    // 140 is even and below 144, yet 138 tiles have a face, and an undo count of 2 does not fit
    // three removed pairs. An undo entry holds two faces and then two tile numbers; the edit to
    // its first face picks 40 or 41, whichever differs from the second.
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }},
        {"cut inside the tiles", [](std::string& b) { b.resize(100); }},
        {"cut before the hall of fame", [](std::string& b) { b.resize(kScoresOffset - 1); }},
        {"cut inside the tail", [](std::string& b) { b.pop_back(); }},
        {"one byte too many", [](std::string& b) { b.push_back('\0'); }},
        {"face 42", [](std::string& b) { b[5 * 28 + 20] = 42; }},
        {"level 5", [](std::string& b) { b[5 * 28 + 22] = 5; }},
        {"row 19", [](std::string& b) { b[5 * 28 + 23] = 19; }},
        {"column 33", [](std::string& b) { b[5 * 28 + 24] = 33; }},
        {"two tiles on one anchor", [](std::string& b) { std::memcpy(&b[6 * 28 + 22], &b[5 * 28 + 22], 3); }},
        {"grid names tile 144", [&](std::string& b) { b[presentCell] = static_cast<char>(144); }},
        {"grid names another tile", [&](std::string& b) { b[presentCell] = static_cast<char>(present == 0 ? 1 : 0); }},
        {"grid names a removed tile", [&](std::string& b) { b[presentCell] = static_cast<char>(removed); }},
        {"grid cell outside every tile", [&](std::string& b) { b[emptyCell] = static_cast<char>(present); }},
        {"mask value 2", [&](std::string& b) { b[emptyCell + kGridCells] = 2; }},
        {"mask with 145 anchors", [&](std::string& b) { b[emptyCell + kGridCells] = 1; }},
        {"removed tile given a face", [&](std::string& b) { b[removed * 28 + 20] = 3; }},
        {"TilesLeft odd", [&](std::string& b) { PutLE(b, tail, 137, 2); }},
        {"TilesLeft above 144", [&](std::string& b) { PutLE(b, tail, 146, 2); }},
        {"TilesLeft not the tiles with a face", [&](std::string& b) { PutLE(b, tail, 140, 2); }},
        {"undo count 73", [&](std::string& b) { PutLE(b, tail + 2, 73, 2); }},
        {"undo count not the removed pairs", [&](std::string& b) { PutLE(b, tail + 2, 2, 2); }},
        {"undo entry names tile 200", [](std::string& b) { b[10832 + 2] = static_cast<char>(200); }},
        {"undo entry names a tile on the board", [&](std::string& b) { b[10832 + 2] = static_cast<char>(present); }},
        {"undo entry of faces that do not match", [](std::string& b) { b[10832] = static_cast<char>(b[10832 + 1] == 40 ? 41 : 40); }},
        {"selected tile 144", [&](std::string& b) { PutLE(b, tail + 4, 144, 2); }},
        {"selected tile removed", [&](std::string& b) { PutLE(b, tail + 4, static_cast<std::uint32_t>(removed), 2); }},
        {"negative hints", [&](std::string& b) { PutLE(b, tail + 10, 0xffffffffu, 4); }},
        // Once loaded, the next hint or shuffle overflowed the counter.
        {"hints at the 32-bit limit", [&](std::string& b) { PutLE(b, tail + 10, 0x7fffffffu, 4); }},
        {"shuffles at the 32-bit limit", [&](std::string& b) { PutLE(b, tail + 14, 0x7fffffffu, 4); }},
        {"hints one above the maximum", [&](std::string& b) { PutLE(b, tail + 10, kMaxGameCounter + 1, 4); }},
        {"shuffles one above the maximum", [&](std::string& b) { PutLE(b, tail + 14, kMaxGameCounter + 1, 4); }},
        {"name length not hexadecimal", [](std::string& b) { b[kScoresOffset] = 'g'; }},
        {"name length past the end", [](std::string& b) { b.replace(kScoresOffset, 4, "ffff"); }},
        {"entries shorter than their space", [](std::string& b) { b.insert(kScoresOffset + 10 * kEmptyEntryBytes + 3, "x"); }},
        {"negative seconds", [](std::string& b) { PutLE(b, kScoresOffset + 6, 0x80000000u, 4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.edit(bytes);
        // Guards the case itself: an edit that changed nothing would leave a file that ought to
        // load.
        ASSERT_NE(bytes, good);
        WriteBytes(SavePath(), bytes);
        EXPECT_FALSE(board->LoadGame());
        EXPECT_TRUE(GameState(*board) == before);
    }
    // The untouched file still loads: the cases above fail for their edit.
    WriteBytes(SavePath(), good);
    EXPECT_TRUE(board->LoadGame());
}

// Random damage must never crash or break the board; a file that loads
// anyway holds a game the rules can play.
TEST_F(SavedGameTest, RandomDamageNeverBreaksTheBoard) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(RemoveFirstPair(*board));
    ASSERT_TRUE(board->SaveGame());
    const std::string good = ReadBytes(SavePath());
    // A fixed seed repeats the same damage on each run, so the round number in a failure is enough
    // to find it again.
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        // One to four edits, each of which overwrites a byte, cuts the file at a random length or
        // inserts a byte.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 3) {
            case 0: bytes[random() % bytes.size()] = static_cast<char>(random()); break;
            case 1: bytes.resize(random() % (bytes.size() + 1)); break;
            default: bytes.insert(random() % (bytes.size() + 1), 1, static_cast<char>(random())); break;
            }
            // Leaves the edit loop, not only the switch: a cut can empty the file, and the next
            // overwrite would then take a remainder by zero.
            if (bytes.empty()) break;
        }
        if (round % 50 == 0) {  // and whole files of noise
            bytes.resize(random() % 12000);
            for (char& c : bytes) c = static_cast<char>(random());
        }
        WriteBytes(SavePath(), bytes);
        // A refusal is a good result here; the next round goes on with the board as it stands.
        if (!board->LoadGame()) continue;
        int withFace = 0;
        for (int t = 0; t < kTileCount; ++t) withFace += board->tiles[t].face != EmptyCell;
        ASSERT_EQ(board->TilesLeft, withFace) << "round " << round;
        // Undoing to the start plays through the whole loaded undo list, which must bring back all
        // 144 tiles.
        while (board->Undo()) {
        }
        ASSERT_EQ(board->TilesLeft, 144) << "round " << round;
    }
}

// Counters stop at their maximum in play, and a game saved there loads.
TEST_F(SavedGameTest, CountersSaturateAndStillLoad) {
    // One below the maximum: the first pass of the loop reaches it, and the second and third must
    // leave it there while the shuffle itself still succeeds.
    board->HintsUsed = kMaxGameCounter - 1;
    board->ShufflesUsed = kMaxGameCounter - 1;
    for (int i = 0; i < 3; ++i) {
        board->StepHint();
        ASSERT_TRUE(board->Shuffle(board->TilesLeft));
    }
    EXPECT_EQ(board->HintsUsed, kMaxGameCounter);
    EXPECT_EQ(board->ShufflesUsed, kMaxGameCounter);
    ASSERT_TRUE(board->SaveGame());
    // A new deal comes between saving and loading, so the counters checked after it are those of
    // the file. The maximum itself must be accepted, while the damaged cases refuse one more.
    board->NewGame();
    ASSERT_TRUE(board->LoadGame());
    EXPECT_EQ(board->HintsUsed, kMaxGameCounter);
    EXPECT_EQ(board->ShufflesUsed, kMaxGameCounter);
}

// A pipe chosen as a saved game once blocked the game in open().
TEST_F(SavedGameTest, APipeIsRefusedAtOnceAndTheGameIsKept) {
    const GameState before(*board);
    ExpectFifoRefusedPromptly(SavePath(), [&] { return board->LoadGame(); });
    EXPECT_TRUE(GameState(*board) == before);
}

TEST_F(SavedGameTest, SavingIntoAMissingFolderFails) {
    board->saveFolder = folder.File("no/such/folder/");
    // The failure has to come back as the return value, since the path leads through folders that
    // do not exist.
    EXPECT_FALSE(board->SaveGame());
}

// The file is replaced whole: a failed write keeps the old one and leaves
// no temporary behind; a good one leaves only the file.
TEST(AtomicFile, ReplacesWholeOrNotAtAll) {
    TempFolder folder;
    const std::string path = folder.File("data.bin");
    WriteBytes(path, "old contents");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("new")));
    EXPECT_EQ(ReadBytes(path), "new");

    // A folder in the file's place cannot be renamed over.
    const std::string blocked = folder.File("blocked");
    std::filesystem::create_directory(blocked);
    // The folder gets something inside, so the check after the failed write can tell that its
    // contents were left alone.
    std::filesystem::create_directory(blocked + "/keep");
    EXPECT_FALSE(WriteFileAtomically(blocked, std::string("x")));
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/keep"));

    // Counts what lies directly in the folder: data.bin and "blocked". A temporary left there by
    // either write would make it three.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Folder())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2) << "only data.bin and the folder";

    std::string bytes;
    // The limit is inclusive: three bytes pass with a limit of 3 and are refused with 2.
    EXPECT_TRUE(ReadWholeFile(path, bytes, 3));
    EXPECT_EQ(bytes, "new");
    EXPECT_FALSE(ReadWholeFile(path, bytes, 2)) << "longer than allowed";
    EXPECT_FALSE(ReadWholeFile(folder.File("missing"), bytes, 10));
}
