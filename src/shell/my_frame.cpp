#include "shell/my_frame.h"
#include "base/wx_utf8.h"
#include "base/paths.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>

#include <wx/accel.h>
#include <wx/filename.h>
#include <wx/helpbase.h>
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include "base/zip_limits.h"
#include "core/data_folders.h"
#include "dialogs/about_dlg.h"
#include "dialogs/change_colors_dlg.h"
#include "dialogs/choose_language.h"
#include "dialogs/config_dlg.h"
#include "dialogs/hall_of_fame_dlg.h"
#include "link/command_ids.h"
#include "link/program_icons.h"
#include "shell/help_viewer.h"
#include "shell/my_app.h"
#include "shell/toolbar.h"
#include "sound/sound_loader.h"
#include "update/internet_update.h"
#if defined(ZORVEK_3D)
#include "view3d/my_gl_canvas.h"
#else
#include "view2d/image_preload.h"
#include "view2d/my2d_canvas.h"
#endif

ZorvekUI zorvek;

MyFrame::SoundPlayerFactory MyFrame::makeSoundPlayer = [](const std::string& title) -> std::unique_ptr<Sound> {
    return LoadSoundPlayer(SoundModuleFolder(ProgramFolder()), title);
};

namespace {

std::future<std::unique_ptr<Sound>> MakeSoundPlayerLater() {
    return std::async(std::launch::async, [name = zorvek.title, make = MyFrame::makeSoundPlayer]() -> std::unique_ptr<Sound> {
        return make ? make(name) : nullptr;
    });
}

#if !defined(ZORVEK_3D)
// Should the window not paint by then, it counts as shown anyway.
constexpr int kSoundAtTheLatestMs = 500;
#endif
// How often the frame looks whether the sound player is made.
constexpr int kSoundPollMs = 20;

// The command whose menu shortcut is this key pressed alone, or 0.
int PlainKeyCommand(wxMenuBar* bar, int keyCode) {
    if (!bar) return 0;
    const int key = wxToupper(keyCode);
    std::vector<wxMenu*> menus;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) menus.push_back(bar->GetMenu(i));
    while (!menus.empty()) {
        wxMenu* menu = menus.back();
        menus.pop_back();
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSubMenu()) {
                menus.push_back(item->GetSubMenu());
                continue;
            }
            std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
            if (accel && accel->GetFlags() == wxACCEL_NORMAL && wxToupper(accel->GetKeyCode()) == key)
                return item->IsEnabled() ? item->GetId() : 0;
        }
    }
    return 0;
}

}  // namespace

// Searched in this order: the single ids 23000, 24000 and 25000 must come
// before the ranges that also hold 24000, 25000 and 26000.
wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_ACTIVATE(MyFrame::OnActivate)
    EVT_CLOSE(MyFrame::OnClose)
    EVT_TIMER(Cmd::TIMER, MyFrame::OnTimer)
    EVT_CHAR_HOOK(MyFrame::OnCharHook)
    EVT_MENU(Cmd::NEW_GAME, MyFrame::OnNewGame)
    EVT_MENU(Cmd::RESTART_GAME, MyFrame::OnRestartGame)
    EVT_MENU(Cmd::EASYMODE, MyFrame::OnEasyMode)
    EVT_MENU(Cmd::PAUSE_CHRONO, MyFrame::OnPauseChrono)
    EVT_MENU(Cmd::HINT, MyFrame::OnHint)
    EVT_MENU(Cmd::UNDO, MyFrame::OnUndo)
    EVT_MENU(Cmd::REDO, MyFrame::OnRedo)
    EVT_MENU(Cmd::SHOW_WINNING_MOVE, MyFrame::OnShowWinningMove)
    EVT_MENU(Cmd::PLAY_NUMBER, MyFrame::OnPlayGameNumber)
    EVT_MENU(Cmd::SHUFFLE, MyFrame::OnShuffle)
    EVT_MENU(Cmd::SAVE_GAME, MyFrame::OnSaveGame)
    EVT_MENU(Cmd::LOAD_GAME, MyFrame::OnLoadGame)
    EVT_MENU(Cmd::EXIT, MyFrame::OnExit)
    EVT_MENU(Cmd::SHADOWS, MyFrame::OnShadows)
    EVT_MENU(Cmd::SHOW_CHRONO, MyFrame::OnShowChrono)
    EVT_MENU(Cmd::CHANGE_COLORS, MyFrame::OnChangeColors)
    EVT_MENU(Cmd::CONFIG, MyFrame::OnConfig)
    EVT_MENU(Cmd::DOWNLOAD, MyFrame::OnDownload)
    EVT_MENU(Cmd::HALL_OF_FAME, MyFrame::OnHallOfFame)
    EVT_MENU(Cmd::LOAD_LAYOUT, MyFrame::OnLoadLayout)
    EVT_MENU(Cmd::SAVE_LAYOUT, MyFrame::OnSaveLayout)
    EVT_MENU(Cmd::HELP_FILE, MyFrame::OnHelp)
    EVT_MENU(Cmd::HELP_ABOUT, MyFrame::OnAbout)
    EVT_MENU(Cmd::USE_SOUNDS, MyFrame::OnUseSounds)
    EVT_MENU(Cmd::MSG_WHEN_LOSE, MyFrame::OnMessageWhenLose)
    EVT_MENU(Cmd::LOST_NOTICE, MyFrame::OnLostNotice)
    EVT_MENU(Cmd::EDIT_LAYOUT, MyFrame::OnEditLayout)
    EVT_MENU(Cmd::NEW_LAYOUT, MyFrame::OnNewLayout)
#if defined(ZORVEK_3D)
    EVT_MENU(Cmd::ZOOM_DEFAULT, MyFrame::OnZoomDefault)
    EVT_MENU(Cmd::VIEW2D, MyFrame::OnView2D)
#endif
    EVT_MENU(Cmd::SOUND1_ADD, MyFrame::OnAddSound)
    EVT_MENU(Cmd::SOUND2_ADD, MyFrame::OnAddSound)
    EVT_MENU(Cmd::SOUND3_ADD, MyFrame::OnAddSound)
    EVT_MENU(Cmd::MUSIC_ADD, MyFrame::OnAddMusic)
    EVT_MENU(Cmd::BACKGROUND_ADD, MyFrame::OnAddBackground)
    EVT_MENU_RANGE(20000, 20999, MyFrame::OnLanguage)
    EVT_MENU_RANGE(22000, 22999, MyFrame::OnLayout)
    EVT_MENU_RANGE(21000, 21999, MyFrame::OnTileSet)
    EVT_MENU_RANGE(27001, 28000, MyFrame::OnBackground)
    EVT_MENU_RANGE(28001, 29000, MyFrame::OnSideTexture)
    EVT_MENU_RANGE(23001, 24000, MyFrame::OnSound)
    EVT_MENU_RANGE(24001, 25000, MyFrame::OnSound)
    EVT_MENU_RANGE(25001, 26000, MyFrame::OnSound)
    EVT_MENU_RANGE(26001, 27000, MyFrame::OnSound)
wxEND_EVENT_TABLE()

MyFrame::MyFrame(const wxString& title) {
    Create(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame");
    SetIcons(ProgramIcons());
    help_ = nullptr;
    timer_ = nullptr;
    zorvek.link.SetFrame(this);
    // The window counts as shown in the 2D edition once its first picture
    // is on screen, or after a moment should it not paint; in the 3D
    // edition once its canvas has made the GL context. The sound player is
    // made from then on, when a tune is to play or at the player's first
    // move (see OnSoundTimer and WantSound).
    zorvek.AwaitSoundPlayer();
    soundTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnSoundTimer(); });
#if defined(ZORVEK_3D)
    soundTimer_.Start(kSoundPollMs);
#else
    soundTimer_.StartOnce(kSoundAtTheLatestMs);
#endif
    zorvek.askLanguage = [this] { ::ChooseLanguage(this, zorvek); };
    // Listed once the window shows (OnSoundTimer).
    zorvek.listFilesLater = true;
    if (!zorvek.StartUp()) return;
    if (!MyApp::options.layout.empty()) zorvek.ChooseStartLayout(MyApp::options.layout);
    InstallHallOfFameDialogs(this, zorvek);
#if !defined(ZORVEK_3D)
    // The pictures are read while the window is built and shown, and drawn
    // as soon as they are there.
    auto images = std::make_shared<ImagePreload>();
    zorvek.picturesPending = true;
    images->KeepPicturesIn(DataFolders::PlayerCacheFolder());
    images->ReadTileSet(zorvek.DataFile(zorvek.tileSetsFolder, zorvek.tileSetFile));
    images->ReadBackground(zorvek.backgroundFile.empty()
                               ? std::string()
                               : zorvek.DataFile(zorvek.backgroundsFolder, zorvek.backgroundFile));
#endif
    CreateStatusLine();
    CreateGameToolBar(this, zorvek.MenuTexts, zorvek.ToolTexts, zorvek.ExtraTexts);
#if defined(ZORVEK_3D)
    // The textures are made on the canvas's first paint. A sample count the
    // display lacks becomes one it has; a display without multisampling gets
    // a plain visual, and the player's choice stays for another display.
    wxGLAttributes attributes;
    bool multiSample = zorvek.multiSample;
    MyGLCanvas::ChooseAttributes(multiSample, zorvek.nbSamples, attributes);
    auto* canvas = new MyGLCanvas(this, zorvek, attributes);
    glCanvas_ = canvas;
#else
    // The background is decoded just large enough for the canvas and scaled
    // to it on the reader's thread. To learn the canvas size, in the
    // screen's own pixels, the frame takes the stored window size now (the
    // application gives it that size again before showing it).
    SetSize(zorvek.link.Width(), zorvek.link.Height());
    const wxSize client = GetClientSize();
    const double scale = GetContentScaleFactor();
    const int canvasWidth = static_cast<int>(std::lround(client.x * scale));
    const int canvasHeight = static_cast<int>(std::lround(client.y * scale));
    images->ForCanvasOf(canvasWidth, canvasHeight);
    auto* canvas = new My2DCanvas(this, zorvek);
    // The first paint waits for the pictures, so that the board shows
    // whole from the start; should the window not paint soon, they are
    // taken once the events queued now are handled.
    canvas->beforeFirstPaint = [this, images] {
        zorvek.TakePictures(*images, true);
        CallAfter([this] {
            if (!windowShown_) OnSoundTimer();
        });
    };
    CallAfter([images] { zorvek.TakePictures(*images); });
#endif
    PlaceCanvas(canvas);
    canvas->onLeftClick = [](int x, int y) { zorvek.OnLeftClick(x, y); };
    canvas->onRightClick = [](int x, int y) { zorvek.OnRightClick(x, y); };
    // A click plays its effect when the button comes up: the sound player
    // is made from the moment it goes down.
    for (const wxEventTypeTag<wxMouseEvent>& pressed : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN}) {
        canvas->Bind(pressed, [this](wxMouseEvent& event) {
            WantSound();
            event.Skip();
        });
    }
    // A player that cannot play what the menus offer makes them again: not
    // while one of them is open.
    auto ofTheBar = [](const wxMenuEvent& event) {
        return event.GetMenu() == nullptr || event.GetMenu()->GetParent() == nullptr;
    };
    Bind(wxEVT_MENU_OPEN, [this, ofTheBar](wxMenuEvent& event) {
        if (ofTheBar(event)) ++openMenus_;
        WantSound();
        event.Skip();
    });
    Bind(wxEVT_MENU_CLOSE, [this, ofTheBar](wxMenuEvent& event) {
        if (ofTheBar(event) && openMenus_ > 0) --openMenus_;
        event.Skip();
    });

    timer_ = new wxTimer(this, Cmd::TIMER);
    timer_->Start(1000, wxTIMER_CONTINUOUS);
    zorvek.StartFirstGame(MyApp::options.game);
#if !defined(ZORVEK_3D)
    // The layout is in place: the tile set's reader can make the sprites
    // while the window is being shown.
    images->PrepareForCanvas(zorvek.CurrentSpriteRequest(canvasWidth, canvasHeight, scale));
#endif
}

MyFrame::~MyFrame() {
    delete help_;
    help_ = nullptr;
    delete timer_;
    timer_ = nullptr;
    soundTimer_.Stop();
    zorvek.showLostNotice = nullptr;
    zorvek.hideLostNotice = nullptr;
    // The children go after this; nothing they trigger may reach a frame
    // that is half gone. The game core forgets it for good at its shutdown.
    zorvek.link.SetFrame(nullptr);
}

void MyFrame::CreateStatusLine() {
    CreateStatusBar(1, wxSTB_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE, 0, "status_line");
    // Menu help would overwrite the game's status text, which has only one field.
    SetStatusBarPane(-1);
}

// The canvas is made first: a window looked up by name finds the canvas,
// not a panel of the notice's own.
void MyFrame::PlaceCanvas(wxWindow* canvas) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(canvas, wxSizerFlags(1).Expand());
    SetSizer(column);
    zorvek.showLostNotice = [this](int undoMoves) { ShowLostNotice(undoMoves); };
    zorvek.hideLostNotice = [this] {
        if (lostNotice_ && lostNotice_->IsShown()) lostNotice_->Dismiss();
    };
}

void MyFrame::CreateLostNotice() {
    lostNotice_ = new wxInfoBar(this, wxID_ANY);
    // Not skipped: a shuffle that is refused leaves the position, and the
    // notice, as they were. Any change of the position hides it.
    lostNotice_->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { zorvek.UndoToWinnable(); }, Cmd::UNDO_TO_WINNABLE);
    lostNotice_->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { zorvek.Shuffle(); }, Cmd::SHUFFLE);
    GetSizer()->Insert(0, lostNotice_, wxSizerFlags().Expand());
}

void MyFrame::ShowLostNotice(int undoMoves) {
    if (!lostNotice_) CreateLostNotice();
    for (const int id : {Cmd::UNDO_TO_WINNABLE, Cmd::SHUFFLE})
        if (lostNotice_->HasButtonId(id)) lostNotice_->RemoveButton(id);
    if (undoMoves > 0) {
        std::string label = zorvek.ExtraTexts[Extra::UNDOTOWINNABLEONE];
        if (undoMoves > 1) {
            // Put in by hand: the text comes from a language file.
            label = zorvek.ExtraTexts[Extra::UNDOTOWINNABLE];
            const std::size_t at = label.find("%d");
            if (at != std::string::npos) label.replace(at, 2, std::to_string(undoMoves));
        }
        lostNotice_->AddButton(Cmd::UNDO_TO_WINNABLE, FromUtf8(label));
    }
    lostNotice_->AddButton(Cmd::SHUFFLE, wxStripMenuCodes(FromUtf8(zorvek.MenuTexts[Menu::SHUFFLE])));
    lostNotice_->ShowMessage(FromUtf8(zorvek.ExtraTexts[Extra::LOSTPOSITION]), wxICON_INFORMATION);
}

void MyFrame::OnActivate(wxActivateEvent& event) {
    zorvek.OnActivate(event.GetActive());
    event.Skip();
}

void MyFrame::OnTimer(wxTimerEvent&) { zorvek.OnTimerTick(); }

void MyFrame::OnSoundTimer() {
    if (!windowShown_) {
#if defined(ZORVEK_3D)
        // The GL driver is loaded when the canvas makes its context. Loading
        // the sound libraries on another thread at that moment could hang
        // both: one library's start-up waiting for the other's.
        if (!glCanvas_ || !glCanvas_->IsInitialised()) return;
#endif
        windowShown_ = true;
        soundTimer_.Stop();
        // The window shows: the menus' file lists are made now.
        zorvek.ListFilesNow();
        if (soundWanted_ || !zorvek.musicFile.empty()) StartSoundLoader();
        return;
    }
    if (!soundLoader_.valid() || openMenus_ > 0 ||
        soundLoader_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    soundTimer_.Stop();
    zorvek.AdoptSoundPlayer(soundLoader_.get());
}

void MyFrame::StartSoundLoader() {
    if (soundLoader_.valid() || !zorvek.soundPending) return;
    soundLoader_ = MakeSoundPlayerLater();
    soundTimer_.Start(kSoundPollMs);
}

void MyFrame::WantSound() {
    soundWanted_ = true;
    if (windowShown_) StartSoundLoader();
}

// Quitting from the layout editor leaves it first, so that the game's menu
// bar is the frame's and the settings are those of play.
void MyFrame::OnClose(wxCloseEvent& event) {
    if (zorvek.editorMode) zorvek.EditLayout();
    event.Skip();
}

// The language files give some commands a shortcut of one plain letter
// (P, H, S). GTK does not fire those while the canvas has the keyboard, so
// the frame looks them up in the menu bar it shows itself.
void MyFrame::OnCharHook(wxKeyEvent& event) {
    WantSound();
    if (event.GetModifiers() == wxMOD_NONE) {
        const int key = event.GetKeyCode();
        if (key < WXK_START && wxIsalnum(key)) {
            if (const int id = PlainKeyCommand(GetMenuBar(), key)) {
                ProcessCommand(id);
                return;
            }
        }
    }
    event.Skip();
}

void MyFrame::OnNewGame(wxCommandEvent&) { zorvek.NewGame(); }
void MyFrame::OnRestartGame(wxCommandEvent&) { zorvek.Restart(); }

void MyFrame::OnEasyMode(wxCommandEvent&) {
    if (zorvek.ShowMessage(zorvek.MessageTexts[Message::MesEasyMode], wxYES_NO | wxICON_INFORMATION) == wxID_YES) {
        zorvek.board.EasyMode = !zorvek.board.EasyMode;
        zorvek.link.ProcessCommand(Cmd::NEW_GAME);
    }
    // Choosing the entry has toggled its mark already; it must show the
    // setting, also when the player said No.
    zorvek.link.Check(Cmd::EASYMODE, zorvek.board.EasyMode);
}

void MyFrame::OnPauseChrono(wxCommandEvent&) { zorvek.PauseChrono(); }
void MyFrame::OnHint(wxCommandEvent&) { zorvek.Hint(); }
void MyFrame::OnUndo(wxCommandEvent&) { zorvek.Undo(); }
void MyFrame::OnRedo(wxCommandEvent&) { zorvek.Redo(); }
void MyFrame::OnShowWinningMove(wxCommandEvent&) { zorvek.ShowWinningMove(); }
void MyFrame::OnPlayGameNumber(wxCommandEvent&) { zorvek.PlayGameNumber(); }
void MyFrame::OnShuffle(wxCommandEvent&) { zorvek.Shuffle(); }
void MyFrame::OnSaveGame(wxCommandEvent&) { zorvek.SaveGame(); }
void MyFrame::OnLoadGame(wxCommandEvent&) { zorvek.LoadGame(); }
void MyFrame::OnExit(wxCommandEvent&) { Close(true); }
void MyFrame::OnShadows(wxCommandEvent&) { zorvek.ToggleShadows(); }
void MyFrame::OnShowChrono(wxCommandEvent&) { zorvek.ToggleShowChrono(); }

// The colours and options dialogs change the game's settings in memory; the
// picture then shows the result.
void MyFrame::OnChangeColors(wxCommandEvent&) {
    {
        ChangeColorsDlg dialog(this, wxEmptyString, zorvek);
        dialog.ShowModal();
    }
    zorvek.Redraw();
}

void MyFrame::OnConfig(wxCommandEvent&) {
    {
        ConfigDlg dialog(this, wxEmptyString, zorvek);
        dialog.ShowModal();
    }
    zorvek.Redraw();
}

// New tile sets, layouts and languages appear in the menus at once.
void MyFrame::OnDownload(wxCommandEvent&) {
    if (RunInternetUpdate(this, zorvek)) zorvek.BuildMenus();
}

void MyFrame::OnHallOfFame(wxCommandEvent&) {
    HallOfFameDlg dialog(this, wxEmptyString, zorvek);
    dialog.ShowModal();
}

void MyFrame::OnLoadLayout(wxCommandEvent&) { zorvek.LoadLayoutFile(); }
void MyFrame::OnSaveLayout(wxCommandEvent&) { zorvek.SaveLayoutFile(); }

void MyFrame::OnHelp(wxCommandEvent&) {
    const std::string path = zorvek.DataFile(zorvek.languageFolder, zorvek.languageHelpFile);
    delete help_;
    help_ = nullptr;
    // The toolkit would unpack whatever the book holds, in this thread.
    if (IsZipWithinLimits(path)) help_ = OpenHelpBook(this, path);
    if (help_ == nullptr)
        zorvek.ShowMessage(zorvek.languageHelpFile + " : " + zorvek.MessageTexts[Message::MesReadError],
                           wxOK | wxICON_EXCLAMATION);
}

void MyFrame::OnAbout(wxCommandEvent&) {
    AboutDlg dialog(this, "About", zorvek);
    dialog.ShowModal();
}
void MyFrame::OnUseSounds(wxCommandEvent&) { zorvek.ToggleSoundEffects(); }
void MyFrame::OnMessageWhenLose(wxCommandEvent&) { zorvek.ToggleMessageWhenLose(); }
void MyFrame::OnLostNotice(wxCommandEvent&) { zorvek.ToggleLostNotice(); }
void MyFrame::OnEditLayout(wxCommandEvent&) { zorvek.EditLayout(); }
void MyFrame::OnNewLayout(wxCommandEvent&) { zorvek.NewLayout(); }

#if defined(ZORVEK_3D)
void MyFrame::OnZoomDefault(wxCommandEvent&) { zorvek.ZoomDefault(); }
void MyFrame::OnView2D(wxCommandEvent&) { zorvek.ToggleView2D(); }
#endif

void MyFrame::OnAddSound(wxCommandEvent&) { zorvek.AddSound(); }
void MyFrame::OnAddMusic(wxCommandEvent&) { zorvek.AddMusic(); }
void MyFrame::OnAddBackground(wxCommandEvent&) { zorvek.AddBackground(); }
void MyFrame::OnLanguage(wxCommandEvent& event) { zorvek.ChooseLanguage(event.GetId()); }
void MyFrame::OnLayout(wxCommandEvent& event) { zorvek.ChooseLayout(event.GetId()); }
void MyFrame::OnTileSet(wxCommandEvent& event) { zorvek.ChooseTileSet(event.GetId()); }
void MyFrame::OnBackground(wxCommandEvent& event) { zorvek.ChooseBackground(event.GetId()); }
void MyFrame::OnSideTexture(wxCommandEvent& event) { zorvek.ChooseSideTexture(event.GetId()); }
void MyFrame::OnSound(wxCommandEvent& event) { zorvek.ChooseSound(event.GetId()); }
