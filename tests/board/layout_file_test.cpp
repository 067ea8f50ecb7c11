/*
 * Checks how Board reads and writes layout files, in both the text form of one "row column level"
 * line per tile and the 308-byte compact form. Each test gets a fresh Board and a temporary
 * folder, writes bytes there, loads them and then inspects the mask, the grid, the tile records
 * and EasyMode. A load succeeds only when exactly 144 tiles can be placed, and a refused one
 * switches EasyMode off. The last tests go the other way, from the mask to a file on disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "board/board.h"
#include "layout_helpers.h"

namespace fs = std::filesystem;

namespace {

class LayoutFileTest : public testing::Test {
protected:
    // mkdtemp replaces the X's inside the string itself, so the folder name can be taken from
    // pattern only after the call. If it fails, the assertion ends SetUp and the test body does
    // not run.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorvek-layout-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        folder = pattern;
        board = std::make_unique<Board>();
        board->layoutFolder = folder.string() + "/";
        board->layoutFile = "Test.zvl";
    }
    void TearDown() override { fs::remove_all(folder); }

    void Write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before a load opens it. Binary mode keeps "\r\n" and "\n" as the test wrote them.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Works only while layoutFolder and layoutFile still have their SetUp values; tests that
    // change either one call LoadLayout directly.
    bool Load(const std::string& bytes) {
        Write("Test.zvl", bytes);
        return board->LoadLayout();
    }

    fs::path folder;
    std::unique_ptr<Board> board;
};

// The flat layout with its first line taken away, so that one more line
// decides whether the file holds 144 positions.
std::string FlatText143() {
    std::set<Anchor> anchors = FlatLayout144();
    // The set is sorted, so this drops the anchor at level 0, row 0, column 0, which cases below
    // put back with a "0 0 0" line.
    anchors.erase(anchors.begin());
    return LayoutText(anchors);
}

}  // namespace

TEST_F(LayoutFileTest, TextFormLines) {
    const std::string full = LayoutText(FlatLayout144());
    // Lines are read in pieces of 254 characters. Exactly 254 spaces fill one piece, so "0 0 0"
    // starts the next and counts. After 250 spaces the piece ends behind "0 0 ", the third number
    // falls into the next piece and the file stays at 143 positions.
    const std::string spaces254(254, ' ');
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"144 positions", full, true},
        {"145 lines, one position twice", full + "4 6 0\r\n", true},
        {"LF line ends, tabs and text after the third number", FlatText143() + "0\t0  0 tail\n", true},
        {"last line without line end", FlatText143() + "0 0 0", true},
        {"comment naming a 145th position", full + ";2 32 1\r\n", true},
        {"two numbers only", full + "2 32\r\n", true},
        {"short lines", "\r\n1\n" + full + "\n", true},
        {"out of bounds and negative", full + "20 0 0\r\n0 34 0\r\n0 0 5\r\n-1 0 0\r\n0 -1 0\r\n0 0 -1\r\n99999999999 0 0\r\n",
         true},
        {"not numbers", full + "a b c\r\n1,2,3\r\n", true},
        {"143 positions", FlatText143(), false},
        {"145 positions", full + "0 0 1\r\n", false},
        {"empty file", "", false},
        {"position after 254 characters is its own line", FlatText143() + spaces254 + "0 0 0\r\n", true},
        {"position cut by the 254-character piece", FlatText143() + std::string(250, ' ') + "0 0 0\r\n", false},
        {"anchor in row 19 carries no tile", FlatText143() + "19 0 1\r\n", false},
        {"anchor in column 33 carries no tile", FlatText143() + "0 33 1\r\n", false},
        {"tiles overlapping on one level", FlatText143() + "1 1 0\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, because a refused case before it has switched it off.
        board->EasyMode = true;
        EXPECT_EQ(c.accepted, Load(c.text));
        EXPECT_EQ(c.accepted, board->EasyMode);
    }
}

TEST_F(LayoutFileTest, AcceptedLayoutHoldsItsPositionsNumbered) {
    ASSERT_TRUE(Load("; flat layout\r\n" + LayoutText(FlatLayout144())));
    EXPECT_EQ(FlatLayout144(), MaskAnchors(*board));
    for (int t = 0; t < kTileCount; ++t) {
        const TileRecord& tile = board->tiles[t];
        // A tile covers two rows by two columns, so the cell diagonally across from its anchor
        // must carry the same number.
        EXPECT_EQ(t, board->grid[CellIndex(tile.level, tile.row + 1, tile.column + 1)]);
    }
}

TEST_F(LayoutFileTest, MissingFileEmptiesTheBoardAndSwitchesEasyModeOff) {
    // A full board first, so that the checks below prove the failed load cleared it.
    ASSERT_TRUE(Load(LayoutText(FlatLayout144())));
    board->layoutFile = "Absent.zvl";
    EXPECT_FALSE(board->LoadLayout());
    EXPECT_FALSE(board->EasyMode);
    EXPECT_TRUE(MaskAnchors(*board).empty());
    for (std::uint8_t cell : board->grid) ASSERT_EQ(EmptyCell, cell);
    // The search for pairs must also cope with a board that has no tiles.
    board->ComputeFreeTiles();
    board->FindPairs(false);
    EXPECT_EQ(0, board->pairCount);
}

// Without care these would block on open (a pipe) or never reach an end.
TEST_F(LayoutFileTest, PipesDevicesAndFoldersAreRefused) {
    ASSERT_EQ(0, mkfifo((folder / "Pipe.zvl").c_str(), 0600));
    fs::create_directory(folder / "Folder.zvl");
    const std::pair<std::string, std::string> places[] = {
        {folder.string(), "Pipe.zvl"}, {"/dev", "zero"}, {folder.string(), "Folder.zvl"}};
    for (const auto& [where, name] : places) {
        SCOPED_TRACE(name);
        board->layoutFolder = where;
        board->layoutFile = name;
        EXPECT_FALSE(board->LoadLayout());
    }
}

// A text file that happens to be 308 bytes long is read as a compact layout:
// as text it would name the single position (2, 4, 0).
TEST_F(LayoutFileTest, FileOf308BytesIsCompactNotText) {
    // The line is 7 bytes long and 44 of them make exactly 308.
    std::string text;
    while (text.size() < 308) text += "2 4 0\r\n";
    ASSERT_EQ(308u, text.size());
    EXPECT_FALSE(Load(text));
    // First bytes of the entries: '2', '4', '0', '\n', ' ', ' ', '\r' repeat.
    const std::set<Anchor> expected = {{0, 1, 16}, {0, 1, 18}, {0, 1, 14}, {0, 0, 10}, {0, 0, 32}, {0, 0, 13}};
    // The refused positions stay in the mask, unlike after a missing file. For example '2' is byte
    // 50, which is row 1, column 16 of a 34-column grid.
    EXPECT_EQ(expected, MaskAnchors(*board));
    EXPECT_FALSE(board->EasyMode);
}

TEST_F(LayoutFileTest, CompactEntryPlacesItsFirstByteOnLevelZero) {
    // Were the filler read as an entry, 127 would give 34 + 63 = 97, an extra anchor at row 2,
    // column 29.
    std::string bytes(308, '\x7f');  // trailing bytes and second bytes are ignored
    const unsigned char firsts[] = {0, 63, 64, 200, 255};
    // Five values repeat over 144 entries, so only five positions result and the load is refused.
    // Byte 255 gives 3 * 34 + 63 = 165, which is row 4, column 29.
    for (int i = 0; i < kTileCount; ++i) bytes[2 * i] = static_cast<char>(firsts[i % 5]);
    EXPECT_FALSE(Load(bytes));
    // b / 64 rows of 34 plus b % 64: columns past 33 run on into the next row.
    const std::set<Anchor> expected = {{0, 0, 0}, {0, 1, 29}, {0, 1, 0}, {0, 3, 8}, {0, 4, 29}};
    EXPECT_EQ(expected, MaskAnchors(*board));
}

TEST_F(LayoutFileTest, SaveThenLoadGivesSameMaskAndNumbering) {
    board->layoutFolder = ZORVEK_LAYOUTS_DIR;
    board->layoutFile = "Default.zvl";
    ASSERT_TRUE(board->LoadLayout());
    const std::string original = Read(fs::path(ZORVEK_LAYOUTS_DIR) / "Default.zvl");

    board->layoutFolder = folder.string();  // no trailing separator
    board->layoutFile = "Copy.zvl";
    ASSERT_TRUE(board->SaveLayout());
    // Compared byte for byte, so the order of lines and the line ends must match the shipped file
    // too.
    EXPECT_EQ(original, Read(folder / "Copy.zvl"));

    // A new Board, so nothing left from the first load can make the comparison pass.
    auto reloaded = std::make_unique<Board>();
    reloaded->layoutFolder = folder.string();
    reloaded->layoutFile = "Copy.zvl";
    ASSERT_TRUE(reloaded->LoadLayout());
    EXPECT_EQ(0, std::memcmp(board->mask, reloaded->mask, sizeof board->mask));
    EXPECT_EQ(0, std::memcmp(board->grid, reloaded->grid, sizeof board->grid));
    for (int t = 0; t < kTileCount; ++t) {
        EXPECT_EQ(board->tiles[t].level, reloaded->tiles[t].level);
        EXPECT_EQ(board->tiles[t].row, reloaded->tiles[t].row);
        EXPECT_EQ(board->tiles[t].column, reloaded->tiles[t].column);
    }
}

TEST_F(LayoutFileTest, SavedTextIsRowColumnLevelInLevelOrder) {
    // Only the mask is filled here: saving takes positions from it, not from the tile records, and
    // does not ask for 144 of them.
    std::memset(board->mask, 0, sizeof board->mask);
    board->mask[CellIndex(2, 6, 10)] = 1;
    board->mask[CellIndex(0, 18, 3)] = 1;
    board->mask[CellIndex(0, 2, 30)] = 1;
    board->mask[CellIndex(0, 2, 31)] = 2;  // editor body mark: not a position
    ASSERT_TRUE(board->SaveLayout());
    // Level 0 comes first with row 2 before row 18, then level 2.
    EXPECT_EQ("2 30 0\r\n18 3 0\r\n6 10 2\r\n", Read(folder / "Test.zvl"));
}

TEST_F(LayoutFileTest, SaveReplacesTheFileAndFailsCleanly) {
    Write("Test.zvl", "old contents\n");
    std::memset(board->mask, 0, sizeof board->mask);
    board->mask[CellIndex(1, 2, 3)] = 1;
    ASSERT_TRUE(board->SaveLayout());
    EXPECT_EQ("2 3 1\r\n", Read(folder / "Test.zvl"));
    // One entry in the folder means the save left no second file beside the layout.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));

    board->layoutFolder = (folder / "missing").string();
    EXPECT_FALSE(board->SaveLayout());
    board->layoutFolder = folder.string();
    board->layoutFile.clear();
    EXPECT_FALSE(board->SaveLayout());
    // Still one entry: the failed saves neither created the missing folder nor left a partial
    // file.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}
