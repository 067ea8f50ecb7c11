// The real game under a display: start-up order, play with the mouse, the
// frame's own handlers, and the settings written at exit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <wx/eventfilter.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include "game_window.h"
#include "screen_grab.h"
#include "shell/my_app.h"
#include "link/command_ids.h"
#include "view2d/image_preload.h"
#include "view2d/my2d_canvas.h"

namespace {

std::string Text(int messageKey) { return zorvek.MessageTexts[messageKey]; }

// The board as the window composes it now.
std::vector<std::uint8_t> Picture() {
    if (!zorvek.DrawBoard()) return {};
    const PixelImage& buffer = zorvek.backBuffer;
    return std::vector<std::uint8_t>(buffer.Pixels(), buffer.Pixels() + buffer.Size());
}

std::pair<int, int> RemovablePair() {
    zorvek.board.FindPairs(false);
    EXPECT_GT(zorvek.board.pairCount, 0);
    return {zorvek.board.pairs[0].a, zorvek.board.pairs[0].b};
}

bool MenuChecked(MyFrame* frame, int id) {
    const wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
    return item != nullptr && item->IsChecked();
}

// Every face sprite and shadow piece of the view, pixel by pixel.
std::vector<std::vector<std::uint8_t>> SpritePixels() {
    std::vector<std::vector<std::uint8_t>> all;
    for (int i = 0; i < TileImages::kFaceCount + TileImages::kShadowPieces; ++i) {
        const PixelImage* sprite = i < TileImages::kFaceCount ? zorvek.tileImages.Face(i)
                                                              : zorvek.tileImages.ShadowPiece(i - TileImages::kFaceCount);
        all.emplace_back();
        if (sprite && sprite->HasPixels()) all.back().assign(sprite->Pixels(), sprite->Pixels() + sprite->Size());
    }
    return all;
}

std::vector<std::uint8_t> BackgroundPixels() {
    const PixelImage& background = zorvek.scaledBackground;
    return std::vector<std::uint8_t>(background.Pixels(), background.Pixels() + background.Size());
}

void Screenshot(const std::string& name) {
    if (!GameWindow::Screenshot(name)) ADD_FAILURE() << "no screenshot " << name;
}

}  // namespace

// A first start asks for the language before anything is read, then shows
// the notice about the internet update in that language, both before the
// window appears. A settings file of another version counts as none.
TEST(GameStartUp, FirstStartAsksTheLanguageThenShowsTheUpdateNoticeBeforeTheWindow) {
    struct Case {
        const char* name;
        const char* settingsFirstLine;  // nullptr: no settings file
        bool firstStart;
    };
    const Case cases[] = {
        {"no settings file", nullptr, true},
        {"another version's file", "; Zorvek 4.0 2D INI File, do not edit", true},
        {"this version's file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWindow window;
        window.dialogs.language = "Deutsch";
        if (c.settingsFirstLine != nullptr) {
            window.WriteSettings(800, 600, "\nLanguage           = \"Italiano.txt\"\n");
            if (*c.settingsFirstLine) {
                std::ofstream file(window.SettingsPath(), std::ios::binary);
                file << c.settingsFirstLine << "\n";
            }
        }
        ASSERT_TRUE(window.Start());
        if (c.firstStart) {
            EXPECT_EQ(window.dialogs.order, (std::vector<std::string>{"wxSingleChoiceDialog", "message"}));
            ASSERT_EQ(window.dialogs.boxes.size(), 1u);
            const DialogAnswers::Box& box = window.dialogs.boxes[0];
            EXPECT_EQ(zorvek.languageFile, "Deutsch.txt");
            EXPECT_EQ(box.text, Text(Message::MesInternetUpdate));
            EXPECT_EQ(box.caption, zorvek.title);
            EXPECT_EQ(box.style & (wxOK | wxICON_INFORMATION), wxOK | wxICON_INFORMATION);
            EXPECT_FALSE(box.frameShown);
        } else {
            EXPECT_TRUE(window.dialogs.order.empty());
            EXPECT_EQ(zorvek.languageFile, "Italiano.txt");
        }
        EXPECT_EQ(zorvek.board.TilesLeft, 144);
    }
}

// Cancelling the choice keeps English.
TEST(GameStartUp, CancelledLanguageChoiceStartsInEnglish) {
    GameWindow window;
    ASSERT_TRUE(window.Start());
    EXPECT_EQ(window.dialogs.order, (std::vector<std::string>{"wxSingleChoiceDialog", "message"}));
    EXPECT_EQ(zorvek.languageFile, "English.txt");
}

TEST(GameStartUp, FrameHasOneStatusFieldTwelveToolsAndTheSecondTimer) {
    GameWindow window;
    window.WriteSettings(900, 700);
    ASSERT_TRUE(window.Start());
    MyFrame* frame = window.Frame();

    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 1);
    EXPECT_NE(window.StatusText().find("144"), std::string::npos) << window.StatusText();
    EXPECT_EQ(frame->GetTitle().ToStdString(),
              zorvek.title + " - " + zorvek.board.layoutFile + " #" + std::to_string(zorvek.board.GameNumber));
    EXPECT_TRUE(frame->GetIcons().GetIconCount() >= 3);

    wxToolBar* tools = frame->GetToolBar();
    ASSERT_NE(tools, nullptr);
    std::vector<int> ids;
    for (size_t i = 0; i < tools->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
        if (!tool->IsSeparator()) ids.push_back(tool->GetId());
    }
    const std::vector<int> expected = {Cmd::LOAD_LAYOUT, Cmd::NEW_GAME,   Cmd::PAUSE_CHRONO, Cmd::HINT,
                                       Cmd::UNDO,        Cmd::REDO,       Cmd::SHUFFLE,      Cmd::USE_SOUNDS,
                                       Cmd::HALL_OF_FAME, Cmd::HELP_FILE, Cmd::HELP_ABOUT,   Cmd::EXIT};
    EXPECT_EQ(ids, expected);

    ASSERT_NE(frame->Timer(), nullptr);
    EXPECT_EQ(frame->Timer()->GetId(), Cmd::TIMER);
    EXPECT_EQ(frame->Timer()->GetInterval(), 1000);
    EXPECT_TRUE(frame->Timer()->IsRunning());

    // The sound button is the menu entry: the setting and the entry's mark
    // both follow it.
    const bool before = zorvek.board.SoundEffects;
    wxCommandEvent click(wxEVT_TOOL, Cmd::USE_SOUNDS);
    click.SetEventObject(tools);
    tools->ProcessWindowEvent(click);
    EXPECT_EQ(zorvek.board.SoundEffects, !before);
    if (frame->GetMenuBar()->FindItem(Cmd::USE_SOUNDS)) {
        EXPECT_EQ(MenuChecked(frame, Cmd::USE_SOUNDS), !before);
    }
}

// The pictures are read while the window is built, and the canvas's first
// paint waits for them: the player never sees the board without its tiles
// or its background. Looked at right after that paint, at the next event of
// any kind.
TEST(GameStartUp, TheFirstPaintShowsTheWholeBoard) {
    struct AfterFirstPaint : wxEventFilter {
        bool painted = false, checked = false, tiles = false, background = false;
        AfterFirstPaint() { wxEvtHandler::AddFilter(this); }
        ~AfterFirstPaint() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            if (painted && !checked) {
                checked = true;
                tiles = zorvek.tileImages.FaceWidth() > 0;
                background = zorvek.scaledBackground.Width() == zorvek.canvasWidth &&
                             zorvek.scaledBackground.Height() == zorvek.canvasHeight;
            }
            if (event.GetEventType() == wxEVT_PAINT && dynamic_cast<My2DCanvas*>(event.GetEventObject()))
                painted = true;
            return Event_Skip;
        }
    } filter;
    GameWindow window;
    window.WriteSettings(900, 700, "Background         = \"Fujiyama.jpg\"\n");
    ASSERT_TRUE(window.Start());
    ASSERT_TRUE(filter.checked);
    EXPECT_TRUE(filter.tiles);
    EXPECT_TRUE(filter.background);
    // The screen shows the composed board pixel for pixel, and so it does
    // after a part of the window was covered and painted again.
    EXPECT_EQ(PixelsUnlikeTheBoard(window.Canvas()), 0);
    EXPECT_EQ(PixelsUnlikeTheBoardAfterUncovering(window.Canvas()), 0);

    // The readers made the sprites for the canvas the window got: the view
    // making them itself gives the very same ones.
    const auto fromReader = SpritePixels();
    const TileImages::SetSize readerSize = zorvek.tileImages.ScaledSize();
    ASSERT_TRUE(zorvek.RebuildSprites());
    EXPECT_EQ(zorvek.tileImages.ScaledSize(), readerSize);
    EXPECT_TRUE(fromReader == SpritePixels());
}

// What a start made of the tile set and the background for its canvas is
// kept, and the next start with the same files and window takes it instead
// of decoding the files: the very same sprites and background. Kept
// pictures that are damaged are made again and replaced.
TEST(GameStartUp, TheNextStartTakesThePicturesTheLastOneMade) {
    GameWindow window;
    window.WriteSettings(900, 700, "Background         = \"Fujiyama.jpg\"\n");
    ASSERT_TRUE(window.Start());
    const auto sprites = SpritePixels();
    const auto background = BackgroundPixels();
    ASSERT_FALSE(background.empty());
    ASSERT_TRUE(window.Close());
    const std::filesystem::path kept = window.Home() + "/.cache/Zorvek";
    const std::filesystem::path files[] = {kept / "tiles-2d.pictures", kept / "background-2d.pictures"};
    std::uintmax_t sizes[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(std::filesystem::is_regular_file(files[i])) << files[i];
        sizes[i] = std::filesystem::file_size(files[i]);
    }

    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "kept pictures cut short" : "kept pictures whole");
        if (damaged)
            for (const auto& file : files) std::filesystem::resize_file(file, 100);
        ASSERT_TRUE(window.Start());
        // Taken as kept, nothing was decoded; the decoded tile set would
        // stay with the view until a moment after the first paint.
        if (!damaged) {
            EXPECT_EQ(zorvek.tileImages.LoadedImage(), nullptr);
            EXPECT_FALSE(zorvek.loadedBackground.HasPixels());
        }
        EXPECT_TRUE(SpritePixels() == sprites);
        EXPECT_TRUE(BackgroundPixels() == background);
        ASSERT_TRUE(window.Close());
        for (int i = 0; i < 2; ++i) EXPECT_EQ(std::filesystem::file_size(files[i]), sizes[i]) << files[i];
    }

    // Kept for another window, they are read all the same before the window
    // knows its size, but not taken: they are made for this one, and kept
    // in place of the others.
    window.WriteSettings(800, 600, "Background         = \"Fujiyama.jpg\"\n");
    ASSERT_TRUE(window.Start());
    EXPECT_NE(zorvek.tileImages.LoadedImage(), nullptr);
    EXPECT_TRUE(zorvek.loadedBackground.HasPixels());
    EXPECT_EQ(zorvek.scaledBackground.Width(), zorvek.canvasWidth);
    EXPECT_EQ(zorvek.scaledBackground.Height(), zorvek.canvasHeight);
    EXPECT_FALSE(SpritePixels() == sprites);
    const std::uintmax_t background800 = 3u * zorvek.canvasWidth * zorvek.canvasHeight;
    ASSERT_TRUE(window.Close());
    EXPECT_LT(std::filesystem::file_size(files[1]), sizes[1]);
    EXPECT_GT(std::filesystem::file_size(files[1]), background800);
}

TEST(GamePlay, ClickingAFreePairRemovesItAndARightClickUndoes) {
    GameWindow window;
    window.WriteSettings(1000, 760);
    ASSERT_TRUE(window.Start());
    ASSERT_TRUE(window.WaitFor([&] { return !window.StatusText().empty(); }));
    const std::string statusBefore = window.StatusText();

    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < kTileCount; ++i) places.push_back({zorvek.TileX(i), zorvek.TileY(i)});

    const auto [a, b] = RemovablePair();
    ASSERT_TRUE(window.RemovePair(a, b));
    EXPECT_EQ(zorvek.board.TilesLeft, 142);
    for (int i = 0; i < kTileCount; ++i)
        EXPECT_EQ(places[i], std::make_pair(zorvek.TileX(i), zorvek.TileY(i))) << "tile " << i << " moved";
    EXPECT_TRUE(window.WaitFor([&] { return window.StatusText().find("142") != std::string::npos; }, 3000))
        << window.StatusText();
    EXPECT_NE(window.StatusText(), statusBefore);

    window.Click(window.TileOnScreen(a), wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(window.WaitFor([] { return zorvek.board.TilesLeft == 144; }));
    EXPECT_NE(zorvek.board.tiles[a].face, EmptyCell);
    EXPECT_NE(zorvek.board.tiles[b].face, EmptyCell);
    EXPECT_TRUE(window.dialogs.boxes.empty());
}

// The language files give Pause and Hint a plain letter; each press must
// run its command exactly once, also while the canvas has the keyboard.
TEST(GamePlay, PlainLetterShortcutsFireOnceWhileTheCanvasHasTheKeyboard) {
    GameWindow window;
    window.WriteSettings(900, 700);
    ASSERT_TRUE(window.Start());
    window.Canvas()->SetFocus();
    window.Pump(50);

    window.simulator.Char('h');
    window.Pump(200);
    EXPECT_EQ(zorvek.board.HintsUsed, 1);
    EXPECT_TRUE(zorvek.board.HintShown);

    const bool paused = zorvek.board.Paused;
    window.simulator.Char('p');
    window.Pump(200);
    EXPECT_EQ(zorvek.board.Paused, !paused);
}

TEST(GamePlay, PauseShowsTheBlankFaceOnEveryTileAndKeepsTheShadows) {
    GameWindow window;
    window.WriteSettings(900, 700);
    ASSERT_TRUE(window.Start());
    ASSERT_FALSE(zorvek.board.Paused);
    const std::vector<std::uint8_t> playing = Picture();

    window.Frame()->ProcessCommand(Cmd::PAUSE_CHRONO);
    window.Pump(50);
    ASSERT_TRUE(zorvek.board.Paused);
    const std::vector<std::uint8_t> paused = Picture();
    EXPECT_NE(paused, playing);

    // The same board with every face the blank one, drawn while playing.
    std::uint8_t faces[kTileCount];
    for (int i = 0; i < kTileCount; ++i) {
        faces[i] = zorvek.board.tiles[i].face;
        if (faces[i] != EmptyCell) zorvek.board.tiles[i].face = TileImages::kBlankFace;
    }
    zorvek.board.Paused = false;
    zorvek.DrawBoard();
    const std::vector<std::uint8_t> blank = Picture();
    for (int i = 0; i < kTileCount; ++i) zorvek.board.tiles[i].face = faces[i];
    zorvek.board.Paused = true;
    EXPECT_TRUE(paused == blank) << "the paused picture is not the board with blank faces";

    // A click while paused selects nothing.
    const auto [a, b] = RemovablePair();
    window.Click(window.TileOnScreen(a));
    EXPECT_EQ(zorvek.board.SelectedTile, EmptyCell);

    window.Frame()->ProcessCommand(Cmd::PAUSE_CHRONO);
    window.Pump(50);
    EXPECT_FALSE(zorvek.board.Paused);
    EXPECT_TRUE(Picture() == playing);
    (void)b;
}

TEST(GamePlay, EasyModeQuestionNoChangesNothingYesInvertsAndDeals) {
    GameWindow window;
    window.WriteSettings(900, 700);
    ASSERT_TRUE(window.Start());
    const auto [a, b] = RemovablePair();
    ASSERT_TRUE(window.RemovePair(a, b));
    const bool easy = zorvek.board.EasyMode;
    std::vector<std::uint8_t> faces;
    for (const TileRecord& tile : zorvek.board.tiles) faces.push_back(tile.face);

    window.dialogs.answer = wxID_NO;
    window.Frame()->ProcessCommand(Cmd::EASYMODE);  // as if chosen from the menu: the mark toggles first
    ASSERT_EQ(window.dialogs.boxes.size(), 1u);
    EXPECT_EQ(window.dialogs.boxes[0].text, Text(Message::MesEasyMode));
    EXPECT_EQ(window.dialogs.boxes[0].style & (wxYES_NO | wxICON_INFORMATION), wxYES_NO | wxICON_INFORMATION);
    EXPECT_EQ(zorvek.board.EasyMode, easy);
    EXPECT_EQ(MenuChecked(window.Frame(), Cmd::EASYMODE), easy);
    EXPECT_EQ(zorvek.board.TilesLeft, 142);
    for (int i = 0; i < kTileCount; ++i) EXPECT_EQ(zorvek.board.tiles[i].face, faces[i]);

    window.dialogs.answer = wxID_YES;
    window.Frame()->ProcessCommand(Cmd::EASYMODE);
    EXPECT_EQ(zorvek.board.EasyMode, !easy);
    EXPECT_EQ(MenuChecked(window.Frame(), Cmd::EASYMODE), !easy);
    EXPECT_EQ(zorvek.board.TilesLeft, 144);
    EXPECT_EQ(zorvek.board.undoCount, 0);
}

TEST(GamePlay, ResizingReCentresTheBoard) {
    GameWindow window;
    window.WriteSettings(800, 600);
    ASSERT_TRUE(window.Start());
    const int border = zorvek.tileImages.borderSize;

    auto expectCentred = [&] {
        int left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
        for (int i = 0; i < kTileCount; ++i) {
            left = std::min(left, zorvek.TileX(i) + border);
            right = std::max(right, zorvek.TileX(i) + border + zorvek.tileImages.FaceWidth());
            top = std::min(top, zorvek.TileY(i));
            bottom = std::max(bottom, zorvek.TileY(i) + zorvek.tileImages.FaceHeight());
        }
        const wxSize canvas = window.Canvas()->GetClientSize();
        EXPECT_EQ(zorvek.canvasWidth, canvas.x);
        EXPECT_EQ(zorvek.canvasHeight, canvas.y);
        // The sides and shadows stick out on one side only: allow for them.
        const double slack = zorvek.tileImages.borderSize * 5 + zorvek.tileImages.shadowSize + 2;
        EXPECT_NEAR((left + right) / 2.0, canvas.x / 2.0, slack);
        EXPECT_NEAR((top + bottom) / 2.0, canvas.y / 2.0, slack);
    };
    expectCentred();
    const int widthBefore = zorvek.canvasWidth;

    window.Frame()->SetSize(1200, 950);
    ASSERT_TRUE(window.WaitFor([&] { return zorvek.canvasWidth == window.Canvas()->GetClientSize().x; }));
    window.Pump(50);
    EXPECT_GT(zorvek.canvasWidth, widthBefore);
    expectCentred();
}

// A normal exit keeps the size the window had; the next start uses it and
// centres the window.
TEST(GameExit, ClosingTheFrameWritesTheSettingsWithTheWindowSize) {
    GameWindow window;
    window.WriteSettings(1000, 760);
    ASSERT_TRUE(window.Start());
    EXPECT_EQ(window.Frame()->GetSize(), wxSize(1000, 760));

    window.Frame()->SetSize(900, 700);
    ASSERT_TRUE(window.WaitFor([] { return zorvek.link.Width() == 900 && zorvek.link.Height() == 700; }));
    ASSERT_TRUE(window.Close());

    std::ifstream file(window.SettingsPath(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().rfind("; " + zorvek.title, 0), 0u) << text.str();
    EXPECT_NE(text.str().find("WindowXSize        = 900"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("WindowYSize        = 700"), std::string::npos) << text.str();

    ASSERT_TRUE(window.Start());
    EXPECT_TRUE(window.dialogs.boxes.empty());
    const wxRect screen = wxGetClientDisplayRect();
    const wxRect placed = window.Frame()->GetRect();
    EXPECT_EQ(placed.GetSize(), wxSize(900, 700));
    EXPECT_NEAR(placed.x, screen.x + (screen.width - 900) / 2, 2);
    EXPECT_NEAR(placed.y, screen.y + (screen.height - 700) / 2, 2);
}

TEST(GameHelp, EachHelpCommandReplacesTheHelpWindowWithOneOnTheLanguagesBook) {
    GameWindow window;
    window.WriteSettings(900, 700);
    ASSERT_TRUE(window.Start());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        window.Frame()->ProcessCommand(Cmd::HELP_FILE);
        window.Pump(100);
        auto* help = dynamic_cast<wxHtmlHelpController*>(window.Frame()->HelpController());
        ASSERT_NE(help, nullptr);
        ASSERT_NE(help->GetFrame(), nullptr);
        EXPECT_TRUE(help->GetFrame()->IsShown());
        // The main frame and one help window: the first one has gone.
        EXPECT_EQ(wxTopLevelWindows.GetCount(), 2u);
        const wxHtmlBookRecArray& books = help->GetHelpData()->GetBookRecArray();
        ASSERT_EQ(books.size(), 1u);
        EXPECT_NE(books[0].GetBookFile().Find("English.zip"), wxNOT_FOUND) << books[0].GetBookFile();
        EXPECT_FALSE(books[0].GetTitle().empty());
    }
    EXPECT_TRUE(window.dialogs.order.empty());
    ASSERT_TRUE(window.Close());
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 0u);
}

// A small book holding one huge page once froze the game for a minute while
// the toolkit unpacked it; now it is refused with the read error at once.
TEST(GameHelp, ABookThatUnpacksToTooMuchIsRefusedWithAMessage) {
    GameWindow window;
    window.WriteSettings(900, 700);
    ASSERT_TRUE(window.Start());
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "zorvek-help-bomb";
    std::filesystem::create_directories(folder);
    {
        wxFFileOutputStream file((folder / "Bomb.zip").string());
        wxZipOutputStream zip(file, 9);
        zip.PutNextEntry("book.hhp");
        zip.Write("[OPTIONS]\nContents file=book.hhc\n", 33);
        zip.PutNextEntry("page.htm");
        const std::string block(1 << 20, ' ');
        for (int i = 0; i < 100; ++i) zip.Write(block.data(), block.size());
        ASSERT_TRUE(zip.Close());
    }
    zorvek.languageFolder = folder.string();
    zorvek.languageHelpFile = "Bomb.zip";
    window.Frame()->ProcessCommand(Cmd::HELP_FILE);
    window.Pump(100);
    EXPECT_EQ(window.Frame()->HelpController(), nullptr);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
    ASSERT_EQ(window.dialogs.boxes.size(), 1u);
    EXPECT_EQ(window.dialogs.boxes[0].text, "Bomb.zip : " + Text(Message::MesReadError));
    ASSERT_TRUE(window.Close());
    std::filesystem::remove_all(folder);
}

// The whole game with the mouse alone: the pairs in the order the easy deal
// was built on, each clicked where it is drawn.
TEST(GamePlay, AWholeGameIsWonWithTheMouse) {
    GameWindow window;
    window.WriteSettings(1100, 850, "\nEasyMode           = 1\n");
    ASSERT_TRUE(window.Start());
    ASSERT_TRUE(zorvek.board.EasyMode);
    Screenshot("00-start");
    std::uint8_t order[kTileCount];
    std::copy(std::begin(zorvek.board.dealOrder), std::end(zorvek.board.dealOrder), order);
    for (int k = 0; k < kTileCount / 2; ++k) {
        const int a = order[2 * k], b = order[2 * k + 1];
        if (k == 20) {
            window.Click(window.TileOnScreen(a));
            Screenshot("20-selected");
            window.Click(window.TileOnScreen(b));
        } else {
            ASSERT_TRUE(window.RemovePair(a, b)) << "pair " << k;
        }
        if (k == 20 || k == 40) Screenshot(std::to_string(k) + "-fading");
    }
    EXPECT_EQ(zorvek.board.TilesLeft, 0);
    EXPECT_TRUE(zorvek.board.GameOver);
    EXPECT_TRUE(window.WaitFor([&] { return window.StatusText().find(Text(Message::MesStatusWin)) != std::string::npos; }))
        << window.StatusText();
    Screenshot("99-won");
}

// A tile set that cannot be read, chosen from the menu or named by the
// settings at start-up, is reported and replaced: the menu's former choice,
// or the default at start-up. The board keeps a picture to draw and rescale.
TEST(GameGraphics, AnUnreadableTileSetIsReportedAndReplaced) {
    GameWindow window;
    window.WriteSettings(800, 600);
    ASSERT_TRUE(window.Start());
    const std::string folder = std::string(std::getenv("HOME")) + "/Tilesets/";
    std::filesystem::create_directories(folder);
    for (const char* name : {"Classic.png", "Numbers.png"})
        std::filesystem::copy_file(zorvek.tileSetsFolder + name, folder + name);
    std::ofstream(folder + "Broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
    zorvek.tileSetsFolder = folder;
    zorvek.BuildMenus();  // lists Broken, Classic, Numbers
    const std::string unreadable = "Broken.png : " + Text(Message::MesReadError);

    struct Case {
        const char* name;
        std::function<void()> loadBroken;
        const char* replacement;
    };
    const Case cases[] = {
        {"chosen from the menu",
         [&] {
             window.Frame()->ProcessCommand(Cmd::TILESET_FIRST + 1);  // Classic
             window.Frame()->ProcessCommand(Cmd::TILESET_FIRST);
         },
         "Classic.png"},
        {"named by the settings at start-up",
         [&] {
             zorvek.tileSetFile = "Broken.png";
             ImagePreload preload(folder + zorvek.tileSetFile, "");
             zorvek.TakePictures(preload);
         },
         "Numbers.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.dialogs.boxes.clear();
        c.loadBroken();
        ASSERT_EQ(window.dialogs.boxes.size(), 1u);
        EXPECT_EQ(window.dialogs.boxes[0].text, unreadable);
        EXPECT_EQ(zorvek.tileSetFile, c.replacement);
        const int replacementId = Cmd::TILESET_FIRST + (c.replacement[0] == 'C' ? 1 : 2);
        EXPECT_TRUE(MenuChecked(window.Frame(), replacementId));
        EXPECT_FALSE(MenuChecked(window.Frame(), Cmd::TILESET_FIRST));
        // Only a loaded picture lets the faces follow the window's size.
        const int faceWidth = zorvek.tileImages.FaceWidth();
        zorvek.ResizeCanvas(zorvek.canvasWidth / 2, zorvek.canvasHeight / 2);
        EXPECT_LT(zorvek.tileImages.FaceWidth(), faceWidth);
        zorvek.ResizeCanvas(zorvek.canvasWidth * 2, zorvek.canvasHeight * 2);
    }
}

TEST(GamePlay, RedoAndPlayGameNumberFromTheGameMenu) {
    GameWindow window;
    window.WriteSettings(900, 700);
    ASSERT_TRUE(window.Start());
    const auto [a, b] = RemovablePair();
    ASSERT_TRUE(window.RemovePair(a, b));
    window.Frame()->ProcessCommand(Cmd::UNDO);
    EXPECT_EQ(zorvek.board.TilesLeft, 144);
    window.Frame()->ProcessCommand(Cmd::REDO);
    EXPECT_EQ(zorvek.board.TilesLeft, 142);
    EXPECT_EQ(zorvek.board.tiles[a].face, EmptyCell);
    window.Frame()->ProcessCommand(Cmd::REDO);  // nothing left to redo: no message either
    EXPECT_EQ(zorvek.board.TilesLeft, 142);
    EXPECT_TRUE(window.dialogs.boxes.empty());

    const std::uint32_t number = zorvek.board.GameNumber;
    ASSERT_NE(number, 0u);
    const std::string title = window.Frame()->GetTitle().ToStdString();
    EXPECT_NE(title.find(" #" + std::to_string(number)), std::string::npos) << title;
    window.Frame()->ProcessCommand(Cmd::PLAY_NUMBER);  // the test's dialog hook cancels it
    EXPECT_EQ(window.dialogs.otherDialogs, 1);
    EXPECT_EQ(zorvek.board.TilesLeft, 142);
    EXPECT_EQ(zorvek.board.GameNumber, number);
}

// --game N deals game number N: two starts with the same number show the
// same faces, and the title names the number.
TEST(GameStartUp, GameNumberFromTheCommandLineDealsTheSameGame) {
    std::vector<std::uint8_t> faces[2];
    for (auto& dealt : faces) {
        GameWindow window;
        window.WriteSettings(900, 700);
        MyApp::options.game = 4242;
        const bool started = window.Start();
        MyApp::options.game = 0;
        ASSERT_TRUE(started);
        EXPECT_EQ(zorvek.board.GameNumber, 4242u);
        EXPECT_NE(window.Frame()->GetTitle().ToStdString().find("4242"), std::string::npos);
        for (const TileRecord& tile : zorvek.board.tiles) dealt.push_back(tile.face);
    }
    EXPECT_EQ(faces[0], faces[1]);
}

// A game saved by zorvek3d loads here and plays on: its tile records carry
// the 3D edition's positions, which this edition places anew. The 3D
// edition's tests load saved_by_zorvek2d.zvv, written by this edition.
TEST(GameFiles, AGameSavedByZorvek3DLoadsAndPlays) {
    GameWindow window;
    window.WriteSettings(1000, 760);
    ASSERT_TRUE(window.Start());
    const std::string path = window.Home() + "/saved_by_zorvek3d.zvv";
    std::filesystem::copy_file(std::string(std::getenv("ZORVEK_SOURCE_DIR")) +
                                   "/tests/commands/fixtures/saved_by_zorvek3d.zvv",
                               path);
    zorvek.link.PresetFileChoice(path);
    zorvek.link.ProcessCommand(Cmd::LOAD_GAME);
    ASSERT_TRUE(window.dialogs.boxes.empty()) << window.dialogs.boxes[0].text;
    EXPECT_EQ(zorvek.board.TilesLeft, 140);
    EXPECT_EQ(zorvek.board.undoCount, 2);
    ASSERT_TRUE(window.WaitFor([] { return zorvek.CanCompose(); }));
    window.Pump(100);
    const auto [a, b] = RemovablePair();
    ASSERT_TRUE(window.RemovePair(a, b));
    EXPECT_EQ(zorvek.board.TilesLeft, 138);
}
