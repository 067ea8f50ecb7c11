/*
 * Checks the table of fastest wins: the time format, the bytes of one entry, the sort, and the
 * round trip through the scores file. The fixture gives each test its own folder with a layout and
 * a scores folder, and loading the layout also loads the table that belongs to it. Slots 0 to 9
 * hold the table and slot 10 holds a candidate, which SortScores moves into place before
 * SaveScores writes the file. Several tests build file bytes by hand and check what LoadScores
 * makes of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "board/score_codec.h"
#include "fifo_reader.h"
#include "deal_test_support.h"

using namespace dealtest;

namespace {

// Gives the four bytes of v, lowest first, whatever the byte order of the machine: 360000 is
// 0x57E40 and becomes 40 7E 05 00. The cast to unsigned keeps the shifts well defined for negative
// values.
std::string Int32(std::int32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return out;
}

class ScoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        scores = folder.Folder() + "Scores/";
        std::filesystem::create_directory(scores);
        WriteLayout(folder.File("Towers.zvl"), TowerLayout());
        board = MakeBoard(folder.Folder(), "Towers.zvl", scores);
        ASSERT_TRUE(board->LoadLayout());
    }
    // Checks slots first to 9 and leaves out the candidate slot, so first = 10 is true for a full
    // table. An empty entry carries 360000 seconds (100 hours), which sorts it behind real wins.
    bool AllEmptyFrom(int first) const {
        for (int i = first; i < 10; ++i) {
            const ScoreEntry& e = board->scores[i];
            if (!e.name.empty() || !e.timeText.empty() || e.seconds != 360000 || e.hints || e.shuffles) return false;
        }
        return true;
    }
    // Enters a won game the way the game core does once it qualified.
    void Enter(const std::string& name, int seconds) {
        // Slot 10 is overwritten on each call, so whatever the previous sort pushed there is
        // dropped.
        board->scores[10] = ScoreEntry{name, Board::FormatTime(seconds), seconds, 1, 2};
        board->SortScores(0, 10);
    }

    // Declared first and so destroyed last, after the board that was given paths inside it.
    TempFolder folder;
    std::string scores;
    std::unique_ptr<Board> board;
};

}  // namespace

TEST(FormatTime, HoursMinutesSeconds) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},     {59, "00:00:59"},      {3599, "00:59:59"},
                 {3725, "01:02:05"},  {360000, "100:00:00"}, {360000 + 61, "100:01:01"}};
    for (const auto& c : cases) EXPECT_EQ(Board::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(ScoreEntryCodec, WritesTheDocumentedBytes) {
    std::string bytes;
    AppendScoreEntry(bytes, ScoreEntry{});
    AppendScoreEntry(bytes, ScoreEntry{"Ann", "00:01:40", 100, 2, 1});
    // Each text follows its length in hexadecimal, four digits for the name and two for the time,
    // so "0800:01:40" is length 08 and then 00:01:40. Seconds, hints and shuffles follow as 32-bit
    // numbers.
    EXPECT_EQ(bytes, "0000" "00" + Int32(360000) + Int32(0) + Int32(0) + "0003Ann" "0800:01:40" + Int32(100) +
                         Int32(2) + Int32(1));
}

TEST(ScoreEntryCodec, CutsOverlongTextsAtACharacterBoundary) {
    std::string name(kMaxScoreNameBytes - 1, 'a');
    name += "é";  // two bytes: only the first would fit
    std::string bytes;
    AppendScoreEntry(bytes, ScoreEntry{name, "00:00:01", 1, 0, 0});
    // 0xfffe is 65534, one below the limit: the whole two-byte character is dropped, not split.
    EXPECT_EQ(bytes.substr(0, 4), "fffe");
    std::size_t pos = 0;
    ScoreEntry back;
    ASSERT_TRUE(ReadScoreEntry(bytes, pos, back));
    EXPECT_EQ(back.name, name.substr(0, kMaxScoreNameBytes - 1));
    EXPECT_EQ(pos, bytes.size());
}

TEST(SortScores, OrdersBySecondsMovingWholeEntries) {
    auto board = std::make_unique<Board>();
    std::mt19937 random(4);
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < kScoreEntries; ++i) {
            const int seconds = static_cast<int>(random() % 8);  // many ties
            // Name and hints are derived from the seconds, so a sort that moved only some of the
            // fields would show up below.
            board->scores[i] = ScoreEntry{"p" + std::to_string(seconds), "", seconds, seconds * 10, 0};
        }
        board->SortScores(0, 10);
        for (int i = 0; i < kScoreEntries; ++i) {
            EXPECT_EQ(board->scores[i].name, "p" + std::to_string(board->scores[i].seconds));
            EXPECT_EQ(board->scores[i].hints, board->scores[i].seconds * 10);
            if (i > 0) {
                EXPECT_LE(board->scores[i - 1].seconds, board->scores[i].seconds);
            }
        }
    }
}

TEST_F(ScoresTest, FirstWinQualifiesAndCreatesTheFile) {
    EXPECT_TRUE(AllEmptyFrom(0));
    EXPECT_EQ(board->scoresFile, "Towers.zvc");
    ASSERT_LT(500, board->scores[9].seconds) << "an empty table lets any win in";
    Enter("Zoë 李", 500);
    ASSERT_TRUE(board->SaveScores());
    EXPECT_TRUE(std::filesystem::exists(scores + "Towers.zvc"));

    // Wipes the entry in memory, so that what is checked next can only come from the file.
    board->scores[0] = ScoreEntry{};
    board->LoadScores();
    EXPECT_EQ(board->scores[0].name, "Zoë 李");
    EXPECT_EQ(board->scores[0].timeText, "00:08:20");
    EXPECT_EQ(board->scores[0].seconds, 500);
    EXPECT_EQ(board->scores[0].hints, 1);
    EXPECT_EQ(board->scores[0].shuffles, 2);
    EXPECT_TRUE(AllEmptyFrom(1));
}

TEST_F(ScoresTest, FullTableKeepsTheTenFastest) {
    for (int i = 0; i < 10; ++i) Enter("p" + std::to_string(i), 100 + 10 * i);
    ASSERT_EQ(board->scores[9].seconds, 190);
    // A faster win pushes the slowest out when the table is written.
    Enter("fast", 105);
    ASSERT_TRUE(board->SaveScores());
    board->LoadScores();
    // 105 sorts between 100 and 110, which moves 180 to slot 9 and 190 to the candidate slot.
    EXPECT_EQ(board->scores[1].name, "fast");
    EXPECT_EQ(board->scores[9].seconds, 180);
}

TEST_F(ScoresTest, FileNameFollowsTheLayoutName) {
    const struct {
        const char* layout;
        const char* scores;
    } cases[] = {{"Default.zvl", "Default.zvc"}, {"noext", "noext.zvc"}, {"a.b.zvl", "a.b.zvc"}, {".hidden", ".hidden.zvc"}};
    for (const auto& c : cases) {
        board->layoutFile = c.layout;
        // LoadScores sets scoresFile even when no such file exists. Only the last extension is
        // replaced, and a leading dot does not start one.
        board->LoadScores();
        EXPECT_EQ(board->scoresFile, c.scores);
    }
}

TEST_F(ScoresTest, RenamedLayoutHasAnEmptyTable) {
    Enter("Ann", 300);
    ASSERT_TRUE(board->SaveScores());
    std::filesystem::rename(folder.File("Towers.zvl"), folder.File("Renamed.zvl"));
    board->layoutFile = "Renamed.zvl";
    // Loading the layout must also replace the table in memory, where Ann still stands.
    ASSERT_TRUE(board->LoadLayout());
    EXPECT_TRUE(AllEmptyFrom(0));
}

TEST_F(ScoresTest, DamagedFileKeepsTheEntriesBeforeTheDamage) {
    std::string good;
    for (int i = 0; i < 10; ++i)
        AppendScoreEntry(good, ScoreEntry{"p" + std::to_string(i), Board::FormatTime(60 + i), 60 + i, i, 0});
    // 28 bytes for each entry, so the third starts at byte 56. Counted back from an entry's end,
    // seconds start at 12, hints at 8 and shuffles at 4.
    const std::size_t entry = 4 + 2 + 2 + 8 + 12;  // "p0" and "00:01:00"
    const std::size_t third = 2 * entry;
    const struct {
        const char* what;
        std::string bytes;
        int valid;  // entries read before the damage
    } cases[] = {
        {"intact", good, 10},
        {"cut inside the third entry", good.substr(0, third + 10), 2},
        {"cut after two entries", good.substr(0, third), 2},
        {"length not hexadecimal", std::string(good).replace(third, 1, "x"), 2},
        {"name length past the end", std::string(good).replace(third, 4, "ffff"), 2},
        {"time text not UTF-8", std::string(good).replace(third + 8 + 2, 1, "\xc3"), 2},
        {"negative seconds", std::string(good).replace(third + entry - 12, 4, Int32(-5)), 2},
        {"seconds beyond 100 hours", std::string(good).replace(third + entry - 12, 4, Int32(360001)), 2},
        {"negative shuffles", std::string(good).replace(third + entry - 4, 4, Int32(-1)), 2},
        {"empty file", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(scores + "Towers.zvc", c.bytes);
        board->LoadScores();
        for (int i = 0; i < c.valid; ++i) EXPECT_EQ(board->scores[i].name, "p" + std::to_string(i));
        // The board keeps its table from one case to the next, so this also shows that LoadScores
        // clears the slots it could not fill.
        EXPECT_TRUE(AllEmptyFrom(c.valid));
    }
}

// A pipe named like the layout's scores file once hung the start-up.
TEST_F(ScoresTest, APipeInPlaceOfTheFileGivesAnEmptyTableAtOnce) {
    // Entered but not saved, so the table is empty afterwards only if LoadScores clears it.
    Enter("Ann", 100);
    ExpectFifoRefusedPromptly(scores + "Towers.zvc", [&] {
        board->LoadScores();
        return !AllEmptyFrom(0);
    });
}

// One player's name with bytes that are not UTF-8 used to end the table
// there, and the next win wrote the file without the later entries.
TEST_F(ScoresTest, NameThatIsNotUtf8KeepsTheLaterEntries) {
    std::string bytes;
    for (int i = 0; i < 10; ++i)
        AppendScoreEntry(bytes, ScoreEntry{"p" + std::to_string(i), Board::FormatTime(60 + i), 60 + i, i, 0});
    const std::size_t entry = 4 + 2 + 2 + 8 + 12;
    // The name keeps its length of two bytes, so the entries behind it stay where they were.
    bytes.replace(2 * entry + 4 + 1, 1, "\xff");  // "p2" becomes "p\xff"
    WriteBytes(scores + "Towers.zvc", bytes);
    board->LoadScores();
    // The bad byte is read as U+FFFD, which takes three bytes in UTF-8.
    EXPECT_EQ(board->scores[2].name, "p\xef\xbf\xbd");
    EXPECT_EQ(board->scores[2].seconds, 62);
    for (int i = 3; i < 10; ++i) EXPECT_EQ(board->scores[i].name, "p" + std::to_string(i));
}

TEST_F(ScoresTest, NoiseIsReadWithoutHarm) {
    std::mt19937 random(8);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 600, '\0');
        // About three bytes in four are digits, so that many length fields parse and the reader
        // gets past the first check.
        for (char& c : bytes) c = static_cast<char>(random() % 4 ? '0' + random() % 10 : random());
        WriteBytes(scores + "Towers.zvc", bytes);
        board->LoadScores();
        for (int i = 0; i < 10; ++i) {
            EXPECT_GE(board->scores[i].seconds, 0);
            EXPECT_LE(board->scores[i].seconds, 360000);
        }
    }
}

TEST_F(ScoresTest, UnwritableFolderFailsAndTheCandidateSlotIsLeftAlone) {
    board->scores[10].name = "candidate";
    board->LoadScores();
    EXPECT_EQ(board->scores[10].name, "candidate");
    // This folder is never created, so the file cannot be opened for writing.
    board->scoresFolder = folder.File("missing/");
    EXPECT_FALSE(board->SaveScores());
}
