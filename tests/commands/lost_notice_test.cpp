// "Can this game still be won?" in the real window: the solver's verdict
// reaches the frame through the event queue, a lost position shows the
// notice above the board, its buttons act, the option switches it off, and
// "Show a winning move" points at the solver's next move.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <utility>
#include <vector>

#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "board/solver.h"
#include "game_window.h"
#include "link/command_ids.h"

// Failed comparisons print the verdict's name.
void PrintTo(SolverVerdict verdict, std::ostream* out) {
    *out << (verdict == SolverVerdict::Winnable ? "winnable" : verdict == SolverVerdict::Lost ? "lost" : "unknown");
}

namespace {

using Line = std::vector<std::pair<int, int>>;

SolverVerdict VerdictOf(const Board& board) {
    SolverLimits limits;
    limits.maxTime = std::chrono::milliseconds(500);
    return Solver(board).Solve(limits).verdict;
}

// Removals from a winnable position that end in one the solver proves lost,
// every position before the last removal being winnable.
bool FindLosingLine(const Board& from, int depth, Line& line) {
    Board board = from;
    board.sound = nullptr;
    board.FindPairs(false);
    const std::vector<TilePair> pairs(board.pairs, board.pairs + board.pairCount);
    for (const TilePair& pair : pairs) {
        Board next = board;
        next.RemovePair(pair.a, pair.b);
        line.emplace_back(pair.a, pair.b);
        const SolverVerdict verdict = VerdictOf(next);
        if (verdict == SolverVerdict::Lost) return true;
        if (verdict == SolverVerdict::Winnable && depth > 1 && FindLosingLine(next, depth - 1, line)) return true;
        line.pop_back();
    }
    return false;
}

bool WaitForVerdict() {
    return GameWindow::WaitFor([] { return !zorvek.SolverBusy(); }, 10000);
}

bool Checked(MyFrame* frame, int id) {
    const wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
    return item != nullptr && item->IsChecked();
}

void PressNoticeButton(wxInfoBar* bar, int id) {
    wxCommandEvent press(wxEVT_BUTTON, id);
    press.SetEventObject(bar);
    bar->HandleWindowEvent(press);
}

class LostNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.WriteSettings(1000, 760);
        ASSERT_TRUE(window.Start());
        zorvek.preferences.lostNotice = true;
        zorvek.UpdateMenuChecks();
    }

    // A deal needs every tile back in its cells, as a new game makes sure.
    static void Deal(std::uint32_t number) {
        zorvek.board.EasyMode = true;
        while (zorvek.board.undoCount > 0 && zorvek.board.Undo()) {
        }
        zorvek.StartNewGame(number);
    }

    // Deals numbered games until one can be played into a lost position
    // within two removals, and plays them; they are in line. Easy game 6 of
    // the default layout is one (searching from 1 takes a minute).
    void PlayIntoALostPosition() {
        line.clear();
        for (std::uint32_t number = 6; number < 40 && line.empty(); ++number) {
            Deal(number);
            Line found;
            if (FindLosingLine(zorvek.board, 2, found)) line = found;
        }
        ASSERT_FALSE(line.empty()) << "no numbered deal loses within two moves";
        for (const auto& [a, b] : line) ASSERT_TRUE(window.RemovePair(a, b));
        ASSERT_TRUE(WaitForVerdict());
        ASSERT_EQ(zorvek.PositionVerdict().verdict, SolverVerdict::Lost);
    }

    // The notice once it shows; empty when it does not come.
    wxInfoBar* ShownNotice() {
        MyFrame* frame = window.Frame();
        const bool shown =
            GameWindow::WaitFor([frame] { return frame->LostNotice() && frame->LostNotice()->IsShown(); });
        return shown ? frame->LostNotice() : nullptr;
    }

    GameWindow window;
    Line line;
};

TEST_F(LostNoticeTest, LostPositionShowsTheNoticeAndItsUndoButtonReachesAWinnablePosition) {
    // Made when first needed: not for a fresh deal.
    EXPECT_EQ(window.Frame()->LostNotice(), nullptr);
    PlayIntoALostPosition();
    wxInfoBar* notice = ShownNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(GameWindow::Screenshot("lost-notice"));
    const int tilesLeft = zorvek.board.TilesLeft;
    const int back = zorvek.PositionVerdict().undoToWinnable;
    EXPECT_GE(back, 1);
    EXPECT_TRUE(notice->HasButtonId(Cmd::UNDO_TO_WINNABLE));
    EXPECT_TRUE(notice->HasButtonId(Cmd::SHUFFLE));
    // The notice sits above the board and pushes it down.
    EXPECT_LT(notice->GetPosition().y + notice->GetSize().y - 1, window.Canvas()->GetPosition().y + 1);

    PressNoticeButton(notice, Cmd::UNDO_TO_WINNABLE);
    EXPECT_EQ(zorvek.board.TilesLeft, tilesLeft + 2 * back);
    ASSERT_TRUE(WaitForVerdict());
    EXPECT_EQ(zorvek.PositionVerdict().verdict, SolverVerdict::Winnable);
    EXPECT_TRUE(GameWindow::WaitFor([notice] { return !notice->IsShown(); }));

    // Redo goes back into the lost position: the notice comes again, and the
    // next game action (here its own Shuffle button) takes it away.
    while (zorvek.board.redoCount > 0) window.Frame()->ProcessCommand(Cmd::REDO);
    ASSERT_TRUE(WaitForVerdict());
    ASSERT_TRUE(GameWindow::WaitFor([notice] { return notice->IsShown(); }));
    const int shuffles = zorvek.board.ShufflesUsed;
    PressNoticeButton(notice, Cmd::SHUFFLE);
    if (zorvek.board.ShufflesUsed > shuffles) {
        EXPECT_TRUE(GameWindow::WaitFor([notice] { return !notice->IsShown(); }));
    }
}

TEST_F(LostNoticeTest, TheOptionSwitchesTheNoticeOffAndOn) {
    EXPECT_TRUE(Checked(window.Frame(), Cmd::LOST_NOTICE));
    PlayIntoALostPosition();
    wxInfoBar* notice = ShownNotice();
    ASSERT_NE(notice, nullptr);

    window.Frame()->ProcessCommand(Cmd::LOST_NOTICE);
    EXPECT_FALSE(zorvek.preferences.lostNotice);
    EXPECT_FALSE(Checked(window.Frame(), Cmd::LOST_NOTICE));
    EXPECT_TRUE(GameWindow::WaitFor([notice] { return !notice->IsShown(); }));

    // Off: a lost position says nothing.
    window.Frame()->ProcessCommand(Cmd::UNDO);
    window.Frame()->ProcessCommand(Cmd::REDO);
    ASSERT_TRUE(WaitForVerdict());
    EXPECT_EQ(zorvek.PositionVerdict().verdict, SolverVerdict::Lost);
    GameWindow::Pump(200);
    EXPECT_FALSE(notice->IsShown());

    window.Frame()->ProcessCommand(Cmd::LOST_NOTICE);
    EXPECT_TRUE(zorvek.preferences.lostNotice);
    EXPECT_TRUE(Checked(window.Frame(), Cmd::LOST_NOTICE));
    EXPECT_TRUE(GameWindow::WaitFor([notice] { return notice->IsShown(); }));
}

// A verdict that was on its way when the position changed is for a position
// the board has left: it must not stand for the new one. Here the new one
// is the layout editor's, which has none.
TEST_F(LostNoticeTest, AVerdictForAPositionTheBoardLeftIsDropped) {
    PlayIntoALostPosition();
    window.Frame()->ProcessCommand(Cmd::UNDO);
    // The worker decides the winnable position and queues its verdict, which
    // waits in the queue while no events are handled.
    wxMilliSleep(1000);
    window.Frame()->ProcessCommand(Cmd::EDIT_LAYOUT);
    ASSERT_TRUE(zorvek.editorMode);
    GameWindow::Pump(300);
    EXPECT_FALSE(zorvek.SolverBusy());
    EXPECT_EQ(zorvek.PositionVerdict().verdict, SolverVerdict::Unknown);
    window.Frame()->ProcessCommand(Cmd::EDIT_LAYOUT);
    ASSERT_FALSE(zorvek.editorMode);
    ASSERT_TRUE(WaitForVerdict());
    EXPECT_NE(zorvek.PositionVerdict().verdict, SolverVerdict::Unknown) << "play has its verdicts again";
}

// The answer depends on what is known: the move itself when the position is
// winnable, and a message while the solver is still at work or when it is lost.
TEST_F(LostNoticeTest, ShowAWinningMoveHighlightsAFreeMatchingPairOfTheLine) {
    Deal(7);
    window.dialogs.boxes.clear();
    window.Frame()->ProcessCommand(Cmd::SHOW_WINNING_MOVE);
    ASSERT_EQ(window.dialogs.boxes.size(), 1u) << "asked before the verdict came";
    EXPECT_EQ(window.dialogs.boxes[0].text, zorvek.ExtraTexts[Extra::MesSolverBusy]);
    EXPECT_FALSE(zorvek.board.HintShown);

    ASSERT_TRUE(WaitForVerdict());
    ASSERT_EQ(zorvek.PositionVerdict().verdict, SolverVerdict::Winnable);
    const SolverMove next = zorvek.PositionVerdict().moves.front();
    const int hints = zorvek.board.HintsUsed;
    window.Frame()->ProcessCommand(Cmd::SHOW_WINNING_MOVE);
    EXPECT_EQ(window.dialogs.boxes.size(), 1u);
    ASSERT_TRUE(zorvek.board.HintShown);
    EXPECT_EQ(zorvek.board.HintsUsed, hints + 1) << "a winning move counts as a hint";
    const TilePair pair = zorvek.board.pairs[zorvek.board.HintIndex];
    EXPECT_TRUE(zorvek.board.tiles[pair.a].free);
    EXPECT_TRUE(zorvek.board.tiles[pair.b].free);
    EXPECT_TRUE(zorvek.board.CanMatch(pair.a, pair.b));
    EXPECT_TRUE((pair.a == next.a && pair.b == next.b) || (pair.a == next.b && pair.b == next.a));
    EXPECT_TRUE(zorvek.board.IsHinted(next.a));
    EXPECT_TRUE(zorvek.board.IsHinted(next.b));
    EXPECT_TRUE(GameWindow::Screenshot("winning-move"));

    // Along the line the rest of it stays known: no wait for the solver.
    ASSERT_TRUE(window.RemovePair(next.a, next.b));
    EXPECT_FALSE(zorvek.SolverBusy());
    ASSERT_EQ(zorvek.PositionVerdict().verdict, SolverVerdict::Winnable);
    window.Frame()->ProcessCommand(Cmd::SHOW_WINNING_MOVE);
    EXPECT_EQ(window.dialogs.boxes.size(), 1u);
    EXPECT_TRUE(zorvek.board.HintShown);

    PlayIntoALostPosition();
    const std::size_t before = window.dialogs.boxes.size();
    window.Frame()->ProcessCommand(Cmd::SHOW_WINNING_MOVE);
    ASSERT_EQ(window.dialogs.boxes.size(), before + 1);
    EXPECT_EQ(window.dialogs.boxes.back().text, zorvek.ExtraTexts[Extra::MesSolverLost]);
}

}  // namespace
