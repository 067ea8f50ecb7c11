/*
 * Checks the game's one-line status text and the seconds counter behind its clock. The fixture
 * fills the labels, messages and board with known values, a table of cases then alters that shared
 * state and compares the whole string, spaces included. The last test calls the timer by hand to
 * show which flags stop the count.
 */
#include "core_fixture.h"

namespace {

const std::string k20(20, ' ');

class StatusTextTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        core->LabelTexts[Label::Tiles] = "Tiles";
        core->LabelTexts[Label::Chrono] = "Chrono";
        core->LabelTexts[Label::Sol] = "Sol";
        core->LabelTexts[Label::HALLFAMEHINT] = "Hints";
        core->LabelTexts[Label::HALLFAMESHUFFLE] = "Shuffles";
        core->MessageTexts[Message::MesChronoPaused] = "Paused";
        core->MessageTexts[Message::MesStatusWin] = "Won!";
        core->MessageTexts[Message::MesStatusLose] = "Lost";
        Board& b = core->board;
        b.TilesLeft = 144;
        // 3725 seconds is 3600 + 2 * 60 + 5, which the cases below expect as 01:02:05.
        b.ElapsedSeconds = 3725;
        b.HintsUsed = 2;
        b.ShufflesUsed = 1;
        b.pairCount = 7;
    }
};

TEST_F(StatusTextTest, Composition) {
    struct Case {
        const char* what;
        std::function<void(TestView&)> setup;
        std::string expected;
    };
    const std::string counts = k20 + "2 Hints 1 Shuffles";
    const Case cases[] = {
        {"chrono shown", [](TestView&) {}, "144 Tiles" + k20 + "Chrono : 01:02:05" + counts},
        {"chrono hidden", [](TestView& c) { c.showChrono = false; }, "144 Tiles" + counts},
        {"paused", [](TestView& c) { c.board.Paused = true; }, "144 Tiles" + k20 + "Chrono : Paused" + counts},
        {"hint",
         [](TestView& c) {
             c.showChrono = false;
             c.board.HintShown = true;
             // The index counts from 0, so index 2 of 7 pairs reads "3 / 7".
             c.board.HintIndex = 2;
         },
         "144 Tiles" + k20 + "Sol 3 / 7" + counts},
        {"hint past the last pair",
         [](TestView& c) {
             c.showChrono = false;
             c.board.HintShown = true;
             // Index 7 is one past the last of 7 pairs: the Sol text goes but its separator stays,
             // which leaves 40 spaces before the counts.
             c.board.HintIndex = 7;
         },
         "144 Tiles" + k20 + counts},
        {"won",
         [](TestView& c) {
             c.board.TilesLeft = 0;
             // With no pairs left the result stands where the hint would; 0 tiles is a win, the 4
             // tiles of the next case a loss.
             c.board.pairCount = 0;
             c.board.HintShown = true;
         },
         "0 Tiles" + k20 + "Chrono : 01:02:05" + k20 + "Won!" + counts},
        {"lost",
         [](TestView& c) {
             c.showChrono = false;
             c.board.TilesLeft = 4;
             c.board.pairCount = 0;
             c.board.HintShown = true;
         },
         "4 Tiles" + k20 + "Lost" + counts},
        {"layout editor",
         [](TestView& c) {
             c.editorMode = true;
             c.editor.count = 17;
         },
         "17 Tiles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestView& z = *core;
        // The cases share one core, so these values are reset before each setup. HintIndex is not,
        // and stays 7 from the fifth case on.
        z.showChrono = true;
        z.editorMode = false;
        z.board.Paused = z.board.HintShown = false;
        z.board.TilesLeft = 144;
        z.board.pairCount = 7;
        c.setup(z);
        EXPECT_EQ(z.StatusText(), c.expected);
    }
}

TEST_F(StatusTextTest, ChronoCountsOnlyWhileRunning) {
    Board& b = core->board;
    b.ElapsedSeconds = 0;
    core->showChrono = false;
    core->OnTimerTick();
    EXPECT_EQ(b.ElapsedSeconds, 1u) << "hidden, the chrono still counts";
    b.Paused = true;
    core->OnTimerTick();
    // Lifting the pause leaves GameOver alone to hold back the next tick.
    b.Paused = false;
    b.GameOver = true;
    core->OnTimerTick();
    EXPECT_EQ(b.ElapsedSeconds, 1u);
}

}  // namespace
