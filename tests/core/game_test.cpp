// Play through the game core without a canvas: clicks, removal, win, loss.

#include <signal.h>
#include <sys/resource.h>

#include <wx/frame.h>
#include <wx/statusbr.h>

#include "core_fixture.h"
#include "message_hook.h"
#include "link/command_ids.h"

namespace {

// Tiles side by side on level 0, row 0; every other tile is gone.
void PlaceRow(Board& b, const std::vector<int>& faces) {
    b.ResetGameState();
    std::fill(std::begin(b.grid), std::end(b.grid), EmptyCell);
    std::fill(std::begin(b.mask), std::end(b.mask), 0);
    for (int t = 0; t < kTileCount; ++t) {
        b.tiles[t] = TileRecord{};
        b.tiles[t].face = EmptyCell;
    }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // A tile is two cells wide and two rows high. Tile 3 starts at column 6 and its index goes
        // into columns 6 and 7 of rows 0 and 1, which leaves no gap to tile 2 in columns 4 and 5.
        const int t = static_cast<int>(i), column = 2 * t;
        b.tiles[t].face = static_cast<std::uint8_t>(faces[i]);
        b.tiles[t].column = static_cast<std::uint8_t>(column);
        // The mask marks just the cell where the tile starts, unlike the grid, which holds the
        // tile's index in all four cells it covers.
        b.mask[CellIndex(0, 0, column)] = 1;
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc) b.grid[CellIndex(0, dr, column + dc)] = static_cast<std::uint8_t>(t);
    }
    b.TilesLeft = static_cast<std::uint16_t>(faces.size());
    b.ComputeFreeTiles();
    b.ComputeShadows();
    b.FindPairs(false);
}

// Holds a core whose surroundings are replaced by recorders: a sound player that keeps the names
// of played files, callbacks that count the name prompt and the hall of fame, and, after AddFrame,
// a real frame whose menu commands are collected. Tests click through OnTileClicked, then read the
// board and these recorders.
class GameTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        auto player = std::make_unique<RecordingSound>();
        // The core takes over the player, so this plain pointer must be fetched before the move.
        // It is good until the core is given another player or shut down.
        sound = player.get();
        core->SetSoundPlayer(std::move(player));
        Board& b = core->board;
        b.SoundEffects = true;
        b.selectSound = "S.wav";
        b.removeSound = "R.wav";
        b.besideSound = "B.wav";
        b.layoutFile = "Row.zvl";
        for (int i = 0; i < kScoreEntries; ++i) b.scores[i] = ScoreEntry{};
        // Each message text is its own key, so a test can compare what a message box or the status
        // bar shows with a key such as MesWinLoad, whatever the language files say.
        for (int i = 0; i < kMessageTextCount; ++i) core->MessageTexts[i] = kMessageKeys[i];
        core->LabelTexts[Label::Tiles] = "Tiles";
        core->askWinnerName = [this] {
            ++namesAsked;
            core->playerName = "Ann";
        };
        core->showHallOfFame = [this] { ++hallsShown; };
    }
    void TearDown() override {
        // The core goes down while the frame it was given in AddFrame still exists. Without
        // AddFrame the pointer is null and the delete does nothing.
        core->Shutdown();
        delete frame;
        CoreFixture::TearDown();
    }

    // The default layout, dealt.
    void DealDefaultLayout() {
        std::filesystem::copy_file(ZORVEK_LAYOUTS_DIR "/Default.zvl", app / "Layouts/Default.zvl");
        core->board.layoutFile = "Default.zvl";
        // A failed assertion leaves just this helper, and the calling test goes on after it.
        ASSERT_TRUE(core->board.LoadLayout());
        core->StartNewGame();
    }

    // A frame with a status bar, as the main frame has once it is running.
    void AddFrame() {
        frame = new wxFrame(nullptr, wxID_ANY, "test");
        frame->CreateStatusBar(1);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { commands.push_back(e.GetId()); });
        core->link.SetFrame(frame);
        core->ready = true;
    }
    std::string Status() const { return std::string(frame->GetStatusBar()->GetStatusText(0).utf8_str()); }

    // The last sound played, by file name.
    std::string LastSound() const {
        if (sound->waves.empty()) return "";
        const std::string& p = sound->waves.back();
        // The recorded names can carry a folder, so /a/S.wav becomes S.wav. With no slash rfind
        // gives npos, and adding 1 wraps to 0, which keeps the whole name.
        return p.substr(p.rfind('/') + 1);
    }

    RecordingSound* sound = nullptr;
    wxFrame* frame = nullptr;
    std::vector<int> commands;
    int namesAsked = 0, hallsShown = 0;
};

TEST_F(GameTest, ClicksSelectAndReject) {
    // Only the two end tiles are free: 0 (face 5) and 4 (face 6).
    PlaceRow(core->board, {5, 6, 5, 7, 6});
    // The result is not simply whether the selection changed. With tile 4 selected, a click on the
    // covered tile 2 returns true and a click on empty space returns false, though both clear the
    // selection.
    struct Step {
        int tile;
        bool result;
        const char* sound;
        int selected;
    };
    const Step steps[] = {
        {EmptyCell, false, "B.wav", EmptyCell},  // nothing hit
        {2, false, "B.wav", EmptyCell},          // covered on both sides
        {0, true, "S.wav", 0},                   // selected
        {0, true, "S.wav", EmptyCell},           // the same tile again deselects
        {0, true, "S.wav", 0},
        {4, true, "S.wav", 4},  // free but no match: becomes the selection
        {2, true, "B.wav", EmptyCell},  // not free: selection cleared
        {4, true, "S.wav", 4},
        {EmptyCell, false, "B.wav", EmptyCell},  // empty space deselects
    };
    // The steps build on one another: a click starts from the selection left by the one before, so
    // their order matters.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "click on " << s.tile);
        sound->waves.clear();
        EXPECT_EQ(core->OnTileClicked(s.tile), s.result);
        EXPECT_EQ(LastSound(), s.sound);
        EXPECT_EQ(core->board.SelectedTile, s.selected);
        EXPECT_EQ(core->board.SecondTile, EmptyCell);
    }
    EXPECT_EQ(core->board.TilesLeft, 5);
    EXPECT_FALSE(core->effectRunning);
}

TEST_F(GameTest, MatchRemovesThePairAndStartsTheEffect) {
    PlaceRow(core->board, {5, 6, 6, 5});
    EXPECT_TRUE(core->OnTileClicked(0));
    EXPECT_TRUE(core->OnTileClicked(3));
    EXPECT_EQ(LastSound(), "R.wav");
    EXPECT_EQ(core->board.TilesLeft, 2);
    EXPECT_EQ(core->board.SelectedTile, EmptyCell);
    EXPECT_TRUE(core->effectRunning);
    // The removal effect works on tiles that no longer count as left on the board, so the core
    // keeps their indices and faces apart, in the order of the clicks.
    EXPECT_EQ(core->removedTile[0], 0);
    EXPECT_EQ(core->removedTile[1], 3);
    EXPECT_EQ(core->removedFace[0], 5);
    EXPECT_EQ(core->removedFace[1], 5);
    EXPECT_FALSE(core->board.HintShown) << "a pair is left: no end of game";

    // No effect without a time or with the option off.
    for (auto [on, time] : {std::pair{false, 500}, std::pair{true, 0}}) {
        // The match above has set the flag, so it is cleared to show that a refused start leaves
        // it off.
        core->effectRunning = false;
        core->removalEffect = on;
        core->removeTileTime = time;
        EXPECT_FALSE(core->StartRemovalEffect(1, 2));
        EXPECT_FALSE(core->effectRunning);
    }
}

TEST_F(GameTest, WinOutcomes) {
    struct Case {
        const char* what;
        int slowestOfTen;
        bool loaded;
        std::vector<std::string> messages;
        int halls;
        bool written;
    };
    // The time must be lower than the tenth: 100 against 100 gives a message and no entry. A win
    // in a loaded game enters the list in memory and shows the hall, but writes no score file.
    const Case cases[] = {
        {"scores written", kEmptyScoreSeconds, false, {}, 1, true},
        {"time equal to the tenth", 100, false, {"MesWinNoHall"}, 0, false},
        {"loaded game", kEmptyScoreSeconds, true, {"MesWinLoad"}, 1, false},
    };
    AddFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageHook hook;
        std::filesystem::remove(user / "Scores/Row.zvc");
        namesAsked = hallsShown = 0;
        PlaceRow(core->board, {1, 2, 2, 1});
        for (int i = 0; i < kScoreEntries; ++i) core->board.scores[i] = ScoreEntry{};
        core->board.scores[9].seconds = c.slowestOfTen;
        // LoadedFromSave and the time are set after PlaceRow, so its ResetGameState cannot undo
        // them.
        core->board.LoadedFromSave = c.loaded;
        core->board.ElapsedSeconds = 100;
        core->playerName = "";

        core->OnTileClicked(0);
        core->OnTileClicked(3);
        EXPECT_FALSE(core->board.GameOver);
        core->OnTileClicked(1);
        core->OnTileClicked(2);

        EXPECT_EQ(core->board.TilesLeft, 0);
        EXPECT_TRUE(core->board.GameOver);
        EXPECT_NE(Status().find("MesStatusWin"), std::string::npos) << Status();
        EXPECT_EQ(hook.Texts(), c.messages);
        for (const auto& box : hook.boxes) {
            EXPECT_EQ(box.style, wxOK | wxICON_INFORMATION);
            EXPECT_EQ(box.caption, core->title);
        }
        EXPECT_EQ(hallsShown, c.halls);
        EXPECT_EQ(namesAsked, c.halls);
        EXPECT_EQ(std::filesystem::exists(user / "Scores/Row.zvc"), c.written);
        if (c.halls) {
            EXPECT_EQ(core->board.scores[0].name, "Ann");
            EXPECT_EQ(core->board.scores[0].seconds, 100);
            // 100 seconds are 1 minute and 40 seconds.
            EXPECT_EQ(core->board.scores[0].timeText, "00:01:40");
        }
        core->OnTimerTick();
        EXPECT_EQ(core->board.ElapsedSeconds, 100u) << "the chrono stops with the win";
        core->CheckWin();
        EXPECT_EQ(hook.boxes.size(), c.messages.size()) << "a win is handled once";
    }
}

TEST_F(GameTest, ScoresThatCannotBeWrittenAreReported) {
    MessageHook hook;
    core->board.scoresFolder = (root / "missing/").string();
    // A single pair wins in two clicks, and SetUp has emptied the scores, so the time earns an
    // entry and the write is tried.
    PlaceRow(core->board, {1, 1});
    core->OnTileClicked(0);
    core->OnTileClicked(1);
    ASSERT_EQ(hook.boxes.size(), 1u);
    EXPECT_EQ(hook.boxes[0].text, "Row.zvc : MesWriteError");
    EXPECT_EQ(hook.boxes[0].style, wxOK | wxICON_EXCLAMATION);
}

TEST_F(GameTest, LostGameOffersAShuffle) {
    AddFrame();
    struct Case {
        bool ask;
        int answer;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {true, wxID_YES, {Cmd::SHUFFLE}},
        {true, wxID_NO, {}},
        {false, wxID_YES, {}},
    };
    // The command layer fills the hook with its shuffle.
    core->shuffleRequested = [this] { commands.push_back(Cmd::SHUFFLE); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ask << " " << c.answer);
        MessageHook hook(c.answer);
        commands.clear();
        core->messageBoxWhenLose = c.ask;
        // After the 3s go, the free tiles are a 1 and a 2.
        PlaceRow(core->board, {3, 1, 2, 1, 2, 3});
        // The row left is 1, 2, 1, 2. Both free ends have their match still on the board, but shut
        // in between its neighbours, so no move is left.
        core->OnTileClicked(0);
        core->OnTileClicked(5);
        EXPECT_EQ(core->board.TilesLeft, 4);
        // A lost game is not marked as over, which leaves room for a shuffle to carry it on.
        EXPECT_FALSE(core->board.GameOver);
        EXPECT_NE(Status().find("MesStatusLose"), std::string::npos) << Status();
        if (c.ask) {
            ASSERT_EQ(hook.boxes.size(), 1u);
            EXPECT_EQ(hook.boxes[0].text, "MesEndGame");
            EXPECT_EQ(hook.boxes[0].style, wxYES_NO | wxICON_INFORMATION);
        } else {
            EXPECT_TRUE(hook.boxes.empty());
        }
        EXPECT_EQ(commands, c.commands);
    }
}

TEST_F(GameTest, StatusTextAppearsOnceReadyAndFollowsTheChrono) {
    AddFrame();
    core->ready = false;
    PlaceRow(core->board, {1, 2});
    core->UpdateStatusText();
    EXPECT_EQ(Status(), "");
    core->ready = true;
    core->UpdateStatusText();
    EXPECT_EQ(Status().substr(0, 7), "2 Tiles");

    frame->SetStatusText("unchanged");
    core->showChrono = false;
    core->OnTimerTick();
    EXPECT_EQ(Status(), "unchanged");
    core->showChrono = true;
    core->OnTimerTick();
    // Two seconds, not one: the tick made while the chrono was hidden still counted.
    EXPECT_NE(Status().find("00:00:02"), std::string::npos) << Status();
}

TEST_F(GameTest, NewGameRestartAndTitle) {
    AddFrame();
    DealDefaultLayout();
    EXPECT_EQ(core->board.TilesLeft, 144);
    EXPECT_EQ(core->rebuilds, 1);
    EXPECT_EQ(core->redraws, 1);
    EXPECT_EQ(std::string(frame->GetTitle().utf8_str()), core->title + " - Default.zvl");
    core->RestartGame();
    EXPECT_EQ(core->rebuilds, 2);
    EXPECT_EQ(core->redraws, 2);
    core->board.layoutFile.clear();
    core->UpdateTitle();
    EXPECT_EQ(std::string(frame->GetTitle().utf8_str()), core->title + " - ");
}

TEST_F(GameTest, SaveAndLoadDialogs) {
    AddFrame();
    MessageHook hook;
    DealDefaultLayout();
    core->board.ElapsedSeconds = 42;

    core->link.PresetFileChoice(std::nullopt);
    EXPECT_FALSE(core->SaveGameDialog()) << "cancelled";
    // The file goes where the player chose, with the game's extension; one
    // of the same name in the save folder is left alone.
    const auto elsewhere = root / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // A decoy with the same name in the save folder. It would be overwritten if the core kept the
    // chosen name and dropped the chosen folder.
    WriteFile(user / "Savegame/My game.zvv", "not this one");
    core->link.PresetFileChoice((elsewhere / "My game.txt").string());
    ASSERT_TRUE(core->SaveGameDialog());
    // saveFile holds the bare file name, with .txt replaced by .zvv, and not the folder.
    EXPECT_EQ(core->board.saveFile, "My game.zvv");
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "My game.zvv"));
    EXPECT_EQ(ReadFile(user / "Savegame/My game.zvv"), "not this one");

    core->board.ElapsedSeconds = 0;
    const int rebuilds = core->rebuilds, redraws = core->redraws;
    // A game picked in another folder is that file, not the save folder's
    // file of the same name.
    core->link.PresetFileChoice((elsewhere / "My game.zvv").string());
    ASSERT_TRUE(core->LoadGameDialog());
    EXPECT_EQ(core->board.ElapsedSeconds, 42u);
    EXPECT_TRUE(core->board.LoadedFromSave);
    EXPECT_EQ(core->rebuilds, rebuilds + 1);
    EXPECT_EQ(core->redraws, redraws + 1);
    EXPECT_EQ(std::string(frame->GetTitle().utf8_str()), core->title + " - Default.zvl");
    EXPECT_TRUE(hook.boxes.empty());

    core->link.PresetFileChoice("/x/Nope.zvv");
    EXPECT_FALSE(core->LoadGameDialog());
    // The name has no extension, so .zvv is added before the write fails; the message therefore
    // names Mine.zvv.
    core->link.PresetFileChoice((root / "missing/Mine").string());
    EXPECT_FALSE(core->SaveGameDialog());
    ASSERT_EQ(hook.boxes.size(), 2u);
    EXPECT_EQ(hook.boxes[0].text, "Nope.zvv : MesReadError");
    EXPECT_EQ(hook.boxes[1].text, "Mine.zvv : MesWriteError");
    for (const auto& box : hook.boxes) EXPECT_EQ(box.style, wxOK | wxICON_EXCLAMATION);
}

TEST_F(GameTest, SoundPlayerStartAndMusic) {
    core->musicFile = "Song.mid";
    EXPECT_TRUE(core->InitSound());
    EXPECT_TRUE(core->board.SoundEffects);
    core->PlayMusic();
    EXPECT_EQ(sound->music, (std::vector<std::string>{core->board.soundsFolder + "Song.mid"}));

    // The first player is gone after this, so the sound pointer must not be used in the rest of
    // the test. With this one InitSound fails, which also turns the effects off and clears the
    // music.
    core->SetSoundPlayer(std::make_unique<RecordingSound>(false, false));
    EXPECT_FALSE(core->InitSound());
    EXPECT_FALSE(core->board.SoundEffects);
    EXPECT_EQ(core->musicFile, "");

    core->board.SoundEffects = true;
    // TearDown calls Shutdown once more, so it has to work a second time with no player left.
    core->Shutdown();
    EXPECT_EQ(core->SoundPlayer(), nullptr);
    EXPECT_EQ(core->board.sound, nullptr);
    EXPECT_FALSE(core->InitSound()) << "no player at all";
    EXPECT_FALSE(core->board.SoundEffects);
}

// Start-up failures that end the game, each with its message.
class StartUpTest : public CoreFixture {};

TEST_F(StartUpTest, MissingDataEndsTheStartWithItsMessage) {
    struct Case {
        const char* removed;
        const char* message;
    };
    const Case cases[] = {
        {"Language/English.txt", "No language file found ! The game will stop. Please reinstall Zorvek"},
        {"Layouts/Default.zvl", "no layout"},
        {"Tilesets/Numbers.png", "no tile set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        AddDefaultData();
        // This file supplies the two short messages. In the first case it is the file removed, so
        // the sentence expected there cannot come from a language file.
        WriteFile(app / "Language/English.txt", "MesNoLayout \"no layout\"\nMesNoTileSet \"no tile set\"\n");
        std::filesystem::remove(app / c.removed);
        core->languageFile = "English.txt";
        MessageHook hook;
        EXPECT_FALSE(core->LoadSettings());
        ASSERT_EQ(hook.boxes.size(), 1u);
        EXPECT_EQ(hook.boxes[0].text, c.message);
        EXPECT_EQ(hook.boxes[0].style, wxOK | wxICON_ERROR);
        EXPECT_EQ(hook.boxes[0].caption, core->title);
    }
}

TEST_F(StartUpTest, SettingsThatCannotBeWrittenKeepTheOldFile) {
    AddDefaultData();
    core->languageFile = "English.txt";
    ASSERT_TRUE(core->LoadSettings());
    ASSERT_TRUE(core->SaveSettings());
    const std::string before = ReadFile(core->settingsPath);

    // A file size limit makes the write fail half-way, as a full disk would.
    MessageHook hook;
    // Makes the new content differ from the old; otherwise a file replaced by mistake would look
    // unchanged.
    core->board.EasyMode = false;
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    // 64 bytes is less than the settings need. The hard limit stays as it was, since a process
    // without privileges could not raise it again.
    struct rlimit small = {64, old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = core->SaveSettings();
    // Lifted before the first check, because the limit holds for the whole process and would cut
    // short other files it writes.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(core->settingsPath), before);
    ASSERT_EQ(hook.boxes.size(), 1u);
    EXPECT_EQ(hook.boxes[0].text, core->settingsPath + " : cannot be written");
    EXPECT_EQ(hook.boxes[0].style, wxOK | wxICON_EXCLAMATION);
}

}  // namespace
