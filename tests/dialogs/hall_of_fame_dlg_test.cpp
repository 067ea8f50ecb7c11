// The winner's name prompt and the hall of fame table, alone and after a win.

#include <wx/textdlg.h>

#include "dialog_fixture.h"
#include "dialogs/hall_of_fame_dlg.h"

namespace {

using HallOfFame = DialogFixture;

void SetEntry(ScoreEntry& entry, const std::string& name, int seconds, int hints, int shuffles) {
    entry.name = name;
    entry.seconds = seconds;
    entry.timeText = Board::FormatTime(seconds);
    entry.hints = hints;
    entry.shuffles = shuffles;
}

TEST_F(HallOfFame, TenRowsAlwaysWithBlankCellsForNothingUsed) {
    for (ScoreEntry& entry : game.board.scores) entry = ScoreEntry{};
    SetEntry(game.board.scores[0], "Ann\xC3\xA9", 65, 0, 0);
    SetEntry(game.board.scores[1], "Bob", 3700, 3, 0);
    SetEntry(game.board.scores[2], "", 4000, 0, 12);
    SetEntry(game.board.scores[3], std::string(5000, 'W'), 4100, 0, 0);
    HallOfFameDlg dialog(frame, wxEmptyString, game);
    EXPECT_EQ(dialog.GetTitle(), "Hall of fame");

    const wxString expected[HallOfFameDlg::kRows][4] = {
        {wxString::FromUTF8("Ann\xC3\xA9"), "00:01:05", "", ""},
        {"Bob", "01:01:40", "3", ""},
        {"", "01:06:40", "", "12"},
        {wxString('W', 39) + L"\u2026", "01:08:20", "", ""},  // a huge name is cut in the table
    };  // rows 4-9: empty entries, blank in every column
    for (int row = 0; row < HallOfFameDlg::kRows; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(dialog.Cell(row, column), expected[row][column]) << "row " << row << " column " << column;

    // Blank cells keep their line, so the rows of the columns line up.
    dialog.Show();
    Flush();
    for (int row = 0; row < HallOfFameDlg::kRows; ++row)
        EXPECT_EQ(dialog.CellWindow(row, 0)->GetPosition().y, dialog.CellWindow(row, 3)->GetPosition().y) << row;
    dialog.Hide();
}

struct Prompt {
    wxString message, caption, initial;
    long style = 0;
};

// Answers the name prompt with `answer` typed in and `result`.
DialogHook NamePrompt(const wxString& answer, int result, Prompt* seen) {
    return DialogHook([=](wxDialog* dialog) {
        auto* prompt = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (!prompt) return int(wxID_CANCEL);
        // The message stands in one static text per line.
        wxString message;
        for (const wxString& line : StaticTexts(prompt)) message += (message.empty() ? "" : "\n") + line;
        *seen = Prompt{message, prompt->GetTitle(), prompt->GetValue(), prompt->GetWindowStyleFlag()};
        prompt->SetValue(answer);
        return result;
    });
}

TEST_F(HallOfFame, NamePromptOffersThePreviousNameAndStoresTheAnswer) {
    game.board.scores[kScoreEntries - 1].timeText = "00:12:34";
    struct Case {
        const char* answer;
        int result;
        const char* stored;
    } const cases[] = {
        {"Zoe", wxID_OK, "Zoe"},
        {"", wxID_OK, ""},                // an empty answer is a name too
        {"Zoe", wxID_CANCEL, "Kim"},      // closed some other way: nothing changes
        {"Li\nne\tX", wxID_OK, "Li ne X"},  // a pasted line break cannot split the settings line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        game.playerName = "Kim";
        Prompt seen;
        DialogHook hook = NamePrompt(wxString::FromUTF8(c.answer), c.result, &seen);
        AskWinnerName(frame, game);
        EXPECT_EQ(game.playerName, c.stored);
        EXPECT_EQ(seen.initial, "Kim");
        EXPECT_EQ(seen.caption, "Congratulations!");
        EXPECT_EQ(seen.message, "Time : 00:12:34\nPlease enter your name:");
        EXPECT_FALSE(seen.style & wxCANCEL);
    }
}

// The whole end of a fast game: the core asks the name through the installed
// dialogs, lists the entry and writes the file.
TEST_F(HallOfFame, WinAsksTheNameListsTheEntryAndWritesTheFile) {
    const std::string scores = testing::TempDir() + "zorvek-dialog-scores/";
    std::filesystem::remove_all(scores);
    std::filesystem::create_directories(scores);
    game.board.scoresFolder = scores;
    for (ScoreEntry& entry : game.board.scores) entry = ScoreEntry{};
    SetEntry(game.board.scores[0], "Ann", 100, 0, 0);
    game.board.LoadedFromSave = false;
    game.board.GameOver = false;
    game.board.TilesLeft = 0;
    game.board.ElapsedSeconds = 200;
    game.board.HintsUsed = 2;
    game.board.ShufflesUsed = 0;
    game.playerName = "Kim";
    InstallHallOfFameDialogs(frame, game);

    wxString listed[2][4];
    DialogHook hook([&](wxDialog* dialog) {
        if (auto* prompt = dynamic_cast<wxTextEntryDialog*>(dialog)) {
            prompt->SetValue("Zoe");
            return int(wxID_OK);
        }
        if (auto* table = dynamic_cast<HallOfFameDlg*>(dialog)) {
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 4; ++column) listed[row][column] = table->Cell(row, column);
            return int(wxID_OK);
        }
        return int(wxID_CANCEL);
    });
    game.CheckWin();

    EXPECT_EQ(hook.entered, 2) << "a message box came instead";
    EXPECT_EQ(game.playerName, "Zoe");
    EXPECT_EQ(listed[0][0], "Ann");
    EXPECT_EQ(listed[1][0], "Zoe");
    EXPECT_EQ(listed[1][1], "00:03:20");
    EXPECT_EQ(listed[1][2], "2");
    EXPECT_EQ(listed[1][3], "");
    EXPECT_TRUE(std::filesystem::exists(scores + "Default.zvc"));

    // The file reads back with the new entry in second place.
    game.board.scores[1] = ScoreEntry{};
    game.board.LoadScores();
    EXPECT_EQ(game.board.scores[1].name, "Zoe");
    std::filesystem::remove_all(scores);
}

}  // namespace
