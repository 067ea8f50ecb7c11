// Sound in the real game: which effects and tunes the player is asked for,
// with a recording player in place of the device; a start without any audio
// device, and what is heard through SDL's disk driver, with the real player.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/eventfilter.h>
#include <wx/menu.h>

#include "game_window.h"
#include "link/command_ids.h"
#include "sound/sound.h"
#include "view2d/my2d_canvas.h"

namespace {

// What a player was asked to do, in order: "wave <path>",
// "music <folder>|<name>", "pause", "resume".
using CallLog = std::vector<std::string>;

class RecordingPlayer : public Sound {
public:
    RecordingPlayer(std::shared_ptr<CallLog> log, bool canPlayMusic)
        : log_(std::move(log)), canPlayMusic_(canPlayMusic) {}

    bool CanPlaySounds() override { return true; }
    bool CanPlayMusic() override { return canPlayMusic_; }
    void PlayWave(const std::string& path) override { log_->push_back("wave " + path); }
    void PlayMusic(const std::string& folder, const std::string& name) override {
        log_->push_back("music " + folder + "|" + name);
    }
    void PauseMusic() override { log_->push_back("pause"); }
    void ResumeMusic() override { log_->push_back("resume"); }

private:
    std::shared_ptr<CallLog> log_;
    bool canPlayMusic_;
};

// The real frame, whose sound player records instead of playing.
class RecordedGame {
public:
    explicit RecordedGame(bool canPlayMusic = true) : saved_(MyFrame::makeSoundPlayer) {
        MyFrame::makeSoundPlayer = [log = log_, canPlayMusic](const std::string&) -> std::unique_ptr<Sound> {
            return std::make_unique<RecordingPlayer>(log, canPlayMusic);
        };
    }
    ~RecordedGame() { MyFrame::makeSoundPlayer = saved_; }

    // The calls since the last look whose text starts with prefix.
    CallLog Take(const std::string& prefix) {
        CallLog taken;
        for (const std::string& call : *log_)
            if (call.rfind(prefix, 0) == 0) taken.push_back(call);
        log_->clear();
        return taken;
    }

    void Command(int id) { window.Frame()->ProcessCommand(id); }

    GameWindow window;

private:
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    MyFrame::SoundPlayerFactory saved_;
};

// The tile whose face is on top at a canvas point, or -1: what a click there
// hits.
int TopTileAt(int x, int y) {
    const int w = zorvek.tileImages.FaceWidth();
    const int h = zorvek.tileImages.FaceHeight();
    for (int i = kTileCount - 1; i >= 0; --i) {
        if (zorvek.board.tiles[i].face == EmptyCell) continue;
        const int left = zorvek.TileX(i) + zorvek.tileImages.borderSize;
        const int top = zorvek.TileY(i);
        if (x >= left && x < left + w && y >= top && y < top + h) return i;
    }
    return -1;
}

bool HitAtItsMiddle(int tile) {
    return TopTileAt(zorvek.TileX(tile) + zorvek.tileImages.borderSize + zorvek.tileImages.FaceWidth() / 2,
                     zorvek.TileY(tile) + zorvek.tileImages.FaceHeight() / 2) == tile;
}

// A tile on the board for which pick is true and that a click at its middle
// reaches, or -1.
int FindTile(const std::function<bool(int)>& pick) {
    for (int i = 0; i < kTileCount; ++i)
        if (zorvek.board.tiles[i].face != EmptyCell && pick(i) && HitAtItsMiddle(i)) return i;
    return -1;
}

// A pair whose faces a click at their middle reaches (a free tile may be
// half under a tile of the level above).
std::pair<int, int> RemovablePair() {
    zorvek.board.FindPairs(false);
    EXPECT_GT(zorvek.board.pairCount, 0);
    for (int k = 0; k < zorvek.board.pairCount; ++k) {
        const TilePair& pair = zorvek.board.pairs[k];
        if (HitAtItsMiddle(pair.a) && HitAtItsMiddle(pair.b)) return {pair.a, pair.b};
    }
    return {zorvek.board.pairs[0].a, zorvek.board.pairs[0].b};
}

// A settings file of this version names every sound it wants: a name it
// leaves out counts as none.
const std::string kEffectSettings =
    "\nSound1             = \"Select.wav\"\nSound2             = \"Remove.wav\""
    "\nSound3             = \"Beside.wav\"\n";

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The menu id of a file in one of the sound lists.
int EntryId(const FileList& list, int firstId, const std::string& name) {
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i].name == name) return firstId + static_cast<int>(i);
    ADD_FAILURE() << name << " is not listed";
    return -1;
}

bool Checked(int id) {
    const wxMenuItem* item = zorvek.link.MainBar()->FindItem(id);
    return item != nullptr && item->IsChecked();
}

}  // namespace

// Every kind of click asks for its own effect while effects are on, and for
// nothing once the sound button turned them off; an effect chosen as none is
// asked for with an empty path.
TEST(SoundInGame, ClicksAskForTheirEffectsOnlyWhileEffectsAreOn) {
    RecordedGame game;
    GameWindow& window = game.window;
    window.WriteSettings(1000, 760, kEffectSettings + "SoundEffects       = 1\n");
    ASSERT_TRUE(window.Start());
    const std::string folder = zorvek.board.soundsFolder;
    const std::string select = "wave " + folder + "Select.wav";
    const std::string remove = "wave " + folder + "Remove.wav";
    const std::string beside = "wave " + folder + "Beside.wav";

    const auto [a, b] = RemovablePair();
    ASSERT_TRUE(HitAtItsMiddle(a) && HitAtItsMiddle(b));
    const int other = FindTile([a = a](int i) {
        return zorvek.board.tiles[i].free == 1 && i != a && !zorvek.board.CanMatch(a, i);
    });
    const int blocked = FindTile([](int i) { return zorvek.board.tiles[i].free == 0; });
    ASSERT_GE(other, 0);
    ASSERT_GE(blocked, 0);
    ASSERT_EQ(TopTileAt(2, 2), -1) << "the canvas corner should be empty";
    const wxPoint corner = window.Canvas()->ClientToScreen(wxPoint(2, 2));
    game.Take("");

    struct Step {
        const char* what;
        std::function<void()> act;
        CallLog waves;
    };
    const Step steps[] = {
        {"a free tile is selected", [&] { window.Click(window.TileOnScreen(a)); }, {select}},
        {"the selected tile again clears the selection", [&] { window.Click(window.TileOnScreen(a)); }, {select}},
        {"a tile that is not free", [&] { window.Click(window.TileOnScreen(blocked)); }, {beside}},
        {"a free tile that does not match becomes the selection",
         [&] {
             window.Click(window.TileOnScreen(a));
             window.Click(window.TileOnScreen(other));
         },
         {select, select}},
        {"a tile that is not free as the second tile clears the selection",
         [&] { window.Click(window.TileOnScreen(blocked)); },
         {beside}},
        {"a pair is removed", [&] { ASSERT_TRUE(window.RemovePair(a, b)); }, {select, remove}},
        // Beside every tile: the selection is dropped with the beside sound.
        {"no tile under the pointer", [&] {
             window.Click(window.TileOnScreen(other));
             window.Click(corner);
             EXPECT_EQ(zorvek.board.SelectedTile, EmptyCell);
         },
         {select, beside}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(game.Take("wave"), step.waves);
    }
    EXPECT_TRUE(window.dialogs.boxes.empty());

    // The removed pair may have freed the blocked tile.
    const int stillBlocked = FindTile([](int i) { return zorvek.board.tiles[i].free == 0; });
    ASSERT_GE(stillBlocked, 0);
    const auto [c, d] = RemovablePair();
    game.Command(Cmd::USE_SOUNDS);
    ASSERT_FALSE(zorvek.board.SoundEffects);
    window.Click(window.TileOnScreen(c));
    window.Click(window.TileOnScreen(c));
    window.Click(window.TileOnScreen(stillBlocked));
    ASSERT_TRUE(window.RemovePair(c, d));
    EXPECT_EQ(game.Take("wave"), CallLog{}) << "effects off";

    game.Command(Cmd::USE_SOUNDS);
    game.Command(Cmd::SOUND1_ADD + 1);  // NONE
    EXPECT_TRUE(zorvek.board.selectSound.empty());
    EXPECT_TRUE(Checked(Cmd::SOUND1_ADD + 1));
    const auto [e, f] = RemovablePair();
    window.Click(window.TileOnScreen(e));
    EXPECT_EQ(game.Take("wave"), CallLog{"wave "}) << "select sound none";
    window.Click(window.TileOnScreen(f));
    EXPECT_TRUE(window.WaitFor([&] { return zorvek.board.tiles[f].face == EmptyCell; }));
    EXPECT_EQ(game.Take("wave"), CallLog{remove});
}

// The SOUNDS menu holds the three effect lists, the effects switch and,
// when the player can play music, the music list; without a synthesiser only
// the music list is left out.
TEST(SoundInGame, SoundsMenuHasTheMusicListOnlyWhenThePlayerCanPlayMusic) {
    for (const bool canPlayMusic : {true, false}) {
        SCOPED_TRACE(canPlayMusic ? "music" : "effects only");
        RecordedGame game(canPlayMusic);
        game.window.WriteSettings(900, 700, kEffectSettings + "Music              = \"Still_Water.mid\"\n");
        ASSERT_TRUE(game.window.Start());
        wxMenuBar* bar = zorvek.link.MainBar();
        ASSERT_EQ(bar, game.window.Frame()->GetMenuBar());
        EXPECT_NE(bar->FindMenu(wxString::FromUTF8(zorvek.MenuTexts[Menu::SOUNDS].c_str())), wxNOT_FOUND);
        for (const int id : std::initializer_list<int>{Cmd::SOUND1_ADD, Cmd::SOUND1_ADD + 1, Cmd::SOUND2_ADD, Cmd::SOUND2_ADD + 1,
                             Cmd::SOUND3_ADD, Cmd::SOUND3_ADD + 1, Cmd::USE_SOUNDS})
            EXPECT_NE(bar->FindItem(id), nullptr) << id;
        EXPECT_TRUE(Checked(EntryId(zorvek.sound1Files, Cmd::SOUND1_ADD + 2, "Select.wav")));
        EXPECT_TRUE(Checked(EntryId(zorvek.sound3Files, Cmd::SOUND3_ADD + 2, "Beside.wav")));
        EXPECT_EQ(bar->FindItem(Cmd::MUSIC_ADD) != nullptr, canPlayMusic);
        EXPECT_EQ(bar->FindItem(Cmd::MUSIC_ADD + 1) != nullptr, canPlayMusic);
    }
}

// Loading the sound libraries and opening the device would hold the window
// back: the player is made only once the board has been painted.
TEST(SoundInGame, ThePlayerIsMadeOnceTheBoardIsOnScreen) {
    struct PaintSeen : wxEventFilter {
        std::atomic<bool> painted{false};
        PaintSeen() { wxEvtHandler::AddFilter(this); }
        ~PaintSeen() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() == wxEVT_PAINT && dynamic_cast<My2DCanvas*>(event.GetEventObject()))
                painted = true;
            return Event_Skip;
        }
    } paint;
    auto paintedFirst = std::make_shared<std::atomic<int>>(-1);
    const MyFrame::SoundPlayerFactory saved = MyFrame::makeSoundPlayer;
    MyFrame::makeSoundPlayer = [&paint, paintedFirst](const std::string&) -> std::unique_ptr<Sound> {
        *paintedFirst = paint.painted ? 1 : 0;
        return std::make_unique<RecordingPlayer>(std::make_shared<CallLog>(), true);
    };
    GameWindow window;
    window.WriteSettings(900, 700);
    const bool started = window.Start();
    MyFrame::makeSoundPlayer = saved;
    ASSERT_TRUE(started);
    EXPECT_EQ(*paintedFirst, 1);
    ASSERT_NE(zorvek.SoundPlayer(), nullptr);
}

// Until the player touches the game, the sound libraries stay unloaded,
// unless a tune is to play. A click on a free tile makes the player, and
// the click's effect, asked for while the player was being made, is heard.
TEST(SoundInGame, ThePlayerWaitsForTheFirstMoveUnlessATunePlays) {
    struct Case {
        const char* name;
        const char* settings;
        bool madeAtStart;
    };
    for (const Case& c : {Case{"effects only", "SoundEffects       = 1\n", false},
                          Case{"a tune", "SoundEffects       = 1\nMusic              = \"Still_Water.mid\"\n", true}}) {
        SCOPED_TRACE(c.name);
        RecordedGame game;
        GameWindow& window = game.window;
        window.soundAtOnce = false;
        window.WriteSettings(1000, 760, kEffectSettings + c.settings);
        ASSERT_TRUE(window.Start());
        GameWindow::WaitFor([] { return !zorvek.soundPending; }, 600);
        EXPECT_EQ(zorvek.SoundPlayer() != nullptr, c.madeAtStart);
        if (c.madeAtStart) continue;

        const int a = FindTile([](int i) { return zorvek.board.tiles[i].free == 1; });
        ASSERT_GE(a, 0);
        ASSERT_TRUE(HitAtItsMiddle(a));
        window.Click(window.TileOnScreen(a));
        ASSERT_TRUE(GameWindow::WaitFor([] { return !zorvek.soundPending; }));
        ASSERT_NE(zorvek.SoundPlayer(), nullptr);
        EXPECT_EQ(game.Take("wave"), CallLog{"wave " + zorvek.board.soundsFolder + "Select.wav"});
    }
}

// The tune starts with the first game, a menu entry changes it from its
// start and NONE stops it at once; leaving the window pauses it and coming
// back resumes it. The choice is kept at exit.
TEST(SoundInGame, MusicStartsWithTheGameFollowsTheMenuAndPausesWithTheWindow) {
    RecordedGame game;
    GameWindow& window = game.window;
    window.WriteSettings(900, 700, "\nMusic              = \"Still_Water.mid\"\n");
    ASSERT_TRUE(window.Start());
    const std::string folder = zorvek.board.soundsFolder;
    ASSERT_EQ(folder.back(), '/');
    EXPECT_EQ(game.Take("music"), CallLog{"music " + folder + "|Still_Water.mid"});
    const int firstTune = Cmd::MUSIC_ADD + 2;
    EXPECT_TRUE(Checked(EntryId(zorvek.musicFiles, firstTune, "Still_Water.mid")));
    EXPECT_FALSE(Checked(Cmd::MUSIC_ADD + 1));

    struct Choice {
        int id;
        std::string name;  // empty: none
    };
    const int bamboo = EntryId(zorvek.musicFiles, firstTune, "Bamboo_Garden.mid");
    const int lanterns = EntryId(zorvek.musicFiles, firstTune, "Evening_Lanterns.mid");
    const Choice choices[] = {
        {bamboo, "Bamboo_Garden.mid"},
        {Cmd::MUSIC_ADD + 1, ""},
        {lanterns, "Evening_Lanterns.mid"},
        {lanterns, "Evening_Lanterns.mid"},  // the same again starts from the beginning
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.id);
        game.Command(choice.id);
        // Straight from the command, without waiting for the event loop.
        EXPECT_EQ(game.Take(""), CallLog{"music " + folder + "|" + choice.name});
        EXPECT_EQ(zorvek.musicFile, choice.name);
        EXPECT_EQ(Checked(Cmd::MUSIC_ADD + 1), choice.name.empty());
        EXPECT_TRUE(choice.name.empty() || Checked(choice.id));
    }

    MyFrame* frame = window.Frame();
    for (const bool active : {false, true, false, true}) {
        wxActivateEvent event(wxEVT_ACTIVATE, active, frame->GetId());
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        EXPECT_EQ(game.Take(""), CallLog{active ? "resume" : "pause"});
        EXPECT_EQ(zorvek.board.Paused, !active);
    }

    ASSERT_TRUE(window.Close());
    EXPECT_NE(ReadFile(window.SettingsPath()).find("\nMusic              = \"Evening_Lanterns.mid\""),
              std::string::npos);
}

// The real player under a driver that opens no device: the game starts
// without a word about sound, has no SOUNDS menu, and records effects off
// and no music at exit, whatever the settings said before.
TEST(SoundWithoutAudio, GameStartsSilentlyWithoutSoundsMenuAndSavesSoundOff) {
    struct Case {
        const char* name;
        bool settingsFile;
    };
    for (const Case& c : {Case{"first start", false}, Case{"effects and music were on", true}}) {
        SCOPED_TRACE(c.name);
        GameWindow window;
        if (c.settingsFile)
            window.WriteSettings(900, 700, "\nSoundEffects       = 1\nMusic              = \"Still_Water.mid\"\n");
        ASSERT_TRUE(window.Start());
        ASSERT_NE(zorvek.SoundPlayer(), nullptr);
        ASSERT_FALSE(zorvek.SoundPlayer()->CanPlaySounds()) << "the tests run with SDL_AUDIODRIVER=dummy";

        if (c.settingsFile) {
            EXPECT_TRUE(window.dialogs.order.empty());
        } else {
            EXPECT_EQ(window.dialogs.order, (std::vector<std::string>{"wxSingleChoiceDialog", "message"}));
            ASSERT_EQ(window.dialogs.boxes.size(), 1u);
            EXPECT_EQ(window.dialogs.boxes[0].text, zorvek.MessageTexts[Message::MesInternetUpdate]);
        }
        wxMenuBar* bar = window.Frame()->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetMenuCount(), 5u);
        EXPECT_EQ(bar->FindMenu(wxString::FromUTF8(zorvek.MenuTexts[Menu::SOUNDS].c_str())), wxNOT_FOUND);
        for (const int id : std::initializer_list<int>{Cmd::USE_SOUNDS, Cmd::MUSIC_ADD + 1, Cmd::SOUND1_ADD + 1})
            EXPECT_EQ(bar->FindItem(id), nullptr) << id;

        // Play goes on without sound.
        const auto [a, b] = RemovablePair();
        ASSERT_TRUE(window.RemovePair(a, b));
        ASSERT_TRUE(window.Close());
        const std::string settings = ReadFile(window.SettingsPath());
        EXPECT_NE(settings.find("\nSoundEffects       = 0"), std::string::npos) << settings;
        EXPECT_NE(settings.find("\nMusic              = none"), std::string::npos) << settings;
        EXPECT_EQ(window.dialogs.boxes.size(), c.settingsFile ? 0u : 1u);
    }
}

namespace {

// SDL's disk driver in place of a device: the real player writes what it
// mixes (16-bit stereo at 44.1 kHz) to a file, in real time.
class DiskAudio {
public:
    DiskAudio() {
        char pattern[] = "/tmp/zorvek-disk-audio-XXXXXX";
        dir_ = mkdtemp(pattern) ? pattern : "";
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) savedDriver_ = driver;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        Redirect("out.raw");
    }
    ~DiskAudio() {
        if (savedDriver_.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string Output() const { return dir_ + "/" + name_; }
    // A device opened from now on writes to another file of the folder,
    // which the calls below then read.
    void Redirect(const std::string& name) {
        name_ = name;
        setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
    }

    // Seconds of output written so far.
    double Mark() const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(Output(), error);
        return error ? 0.0 : bytes / kBytesPerSecond;
    }
    // Runs the event loop until this much more output is there: counting
    // output rather than wall time keeps a busy machine from failing it.
    void Play(double seconds) const {
        const double target = Mark() + seconds;
        GameWindow::WaitFor([&] { return Mark() >= target; }, 5000 + static_cast<int>(20000 * seconds));
    }
    // Of output already written (see Mark).
    double Rms(double from, double to) const {
        std::ifstream file(Output(), std::ios::binary);
        const auto first = static_cast<std::streamoff>(from * kBytesPerSecond) / 4 * 4;
        const auto last = static_cast<std::streamoff>(to * kBytesPerSecond) / 4 * 4;
        file.seekg(first);
        std::vector<char> bytes(static_cast<size_t>(std::max<std::streamoff>(last - first, 0)));
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        const size_t samples = static_cast<size_t>(file.gcount()) / 2;
        double sum = 0;
        for (size_t i = 0; i < samples; ++i) {
            const auto value = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                                         (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
            sum += double(value) * value;
        }
        return samples > 0 ? std::sqrt(sum / samples) : 0.0;
    }

    static constexpr double kBytesPerSecond = 44100.0 * 2 * 2;

private:
    std::string dir_, name_, savedDriver_;
};

}  // namespace

// The whole way from a click and a menu choice to the loudspeaker, with the
// real player: the removal chime and the chosen tune are heard, and nothing
// while the window is inactive.
TEST(SoundOnDisk, RemovedPairAndChosenTuneAreHeardAndPausedWithTheWindow) {
    DiskAudio audio;
    GameWindow window;
    window.WriteSettings(900, 700, kEffectSettings + "SoundEffects       = 1\n");
    ASSERT_TRUE(window.Start());
    if (!zorvek.SoundPlayer()->CanPlaySounds()) GTEST_SKIP() << "SDL has no disk audio driver";
    // The disk driver writes exact zeros while nothing plays.
    constexpr double kSilence = 5.0;
    // How far the mixer may be ahead of the file: a few buffers.
    constexpr double kSlack = 0.15;

    audio.Play(0.2);
    const double quietFrom = audio.Mark();
    audio.Play(0.3);
    const double click = audio.Mark();
    const auto [a, b] = RemovablePair();
    ASSERT_TRUE(window.RemovePair(a, b));
    audio.Play(0.4);
    const double effectEnd = audio.Mark();
    // Written in full by now.
    const double quiet = audio.Rms(quietFrom, click);
    const double effect = audio.Rms(click, effectEnd);

    const bool music = zorvek.SoundPlayer()->CanPlayMusic();
    double tune = 0, tuneEnd = 0, pause = 0, pauseEnd = 0;
    if (music) {
        // The first tune brings a player of its own, whose device writes
        // elsewhere; it plays the effects from then on.
        audio.Redirect("music.raw");
        window.Frame()->ProcessCommand(EntryId(zorvek.musicFiles, Cmd::MUSIC_ADD + 2, "Still_Water.mid"));
        tune = audio.Mark();
        audio.Play(1.5);
        tuneEnd = audio.Mark();
        wxActivateEvent leave(wxEVT_ACTIVATE, false, window.Frame()->GetId());
        window.Frame()->ProcessWindowEvent(leave);
        pause = audio.Mark();
        audio.Play(0.5);
        pauseEnd = audio.Mark();
    }
    ASSERT_TRUE(window.Close());

    std::printf("RMS before the click %.1f, select and remove %.0f", quiet, effect);
    EXPECT_LT(quiet, kSilence);
    EXPECT_GT(effect, 100.0);
    if (music) {
        const double playing = audio.Rms(tune + 0.5, tuneEnd);
        const double paused = audio.Rms(pause + kSlack, pauseEnd);
        std::printf(", tune %.0f, window inactive %.1f", playing, paused);
        EXPECT_GT(playing, 100.0);
        EXPECT_LT(paused, kSilence);
    }
    std::printf("\n");
}
