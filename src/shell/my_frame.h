#pragma once

// The program's only top-level window: canvas, toolbar, one-field status
// bar and menu bar; it owns the one-second timer and the help window, and
// turns every menu, toolbar, timer and activation event into a call on the
// game object or into a dialog. The whole start-up of the game happens in
// its constructor.

#include <functional>
#include <future>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/timer.h>

#include "commands/zorvek_ui.h"

class wxHelpControllerBase;
class wxInfoBar;
class wxTimer;
class MyGLCanvas;

// The one game object, constructed before the toolkit starts and destroyed
// after it stopped.
extern ZorvekUI zorvek;

class MyFrame : public wxFrame {
public:
    explicit MyFrame(const wxString& title);
    ~MyFrame() override;

    // Empty until the help command was chosen (and also when the game could
    // not start).
    wxHelpControllerBase* HelpController() const { return help_; }
    wxTimer* Timer() const { return timer_; }
    // The bar above the board that tells the player the game can no longer
    // be won; empty until it is first needed.
    wxInfoBar* LostNotice() const { return lostNotice_; }

    // Makes the sound player from the window title, on a worker thread. Tests
    // put a player of their own here.
    using SoundPlayerFactory = std::function<std::unique_ptr<Sound>(const std::string& title)>;
    static SoundPlayerFactory makeSoundPlayer;

    // The player's first move: a button pressed on the board, a key or a
    // menu. The sound player is made then (or once the window shows, if
    // that comes later), not before: its libraries take some megabytes that
    // a game nobody has touched yet does not need.
    void WantSound();

private:
    void CreateStatusLine();
    // The sizer that stacks the lost notice above the canvas; the notice is
    // made and put in it when it first shows.
    void PlaceCanvas(wxWindow* canvas);
    void CreateLostNotice();
    void ShowLostNotice(int undoMoves);

    void OnActivate(wxActivateEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    // Once the window shows, lists the menus' files and starts making the
    // sound player if a tune is to play or a move came first; then hands
    // the player to the game once made.
    void OnSoundTimer();
    void StartSoundLoader();
    void OnCharHook(wxKeyEvent& event);

    void OnNewGame(wxCommandEvent& event);
    void OnRestartGame(wxCommandEvent& event);
    void OnEasyMode(wxCommandEvent& event);
    void OnPauseChrono(wxCommandEvent& event);
    void OnHint(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnShowWinningMove(wxCommandEvent& event);
    void OnPlayGameNumber(wxCommandEvent& event);
    void OnShuffle(wxCommandEvent& event);
    void OnSaveGame(wxCommandEvent& event);
    void OnLoadGame(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnShadows(wxCommandEvent& event);
    void OnShowChrono(wxCommandEvent& event);
    void OnChangeColors(wxCommandEvent& event);
    void OnConfig(wxCommandEvent& event);
    void OnDownload(wxCommandEvent& event);
    void OnHallOfFame(wxCommandEvent& event);
    void OnLoadLayout(wxCommandEvent& event);
    void OnSaveLayout(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnUseSounds(wxCommandEvent& event);
    void OnMessageWhenLose(wxCommandEvent& event);
    void OnLostNotice(wxCommandEvent& event);
    void OnEditLayout(wxCommandEvent& event);
    void OnNewLayout(wxCommandEvent& event);
#if defined(ZORVEK_3D)
    void OnZoomDefault(wxCommandEvent& event);
    void OnView2D(wxCommandEvent& event);
#endif
    void OnAddSound(wxCommandEvent& event);
    void OnAddMusic(wxCommandEvent& event);
    void OnAddBackground(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnLayout(wxCommandEvent& event);
    void OnTileSet(wxCommandEvent& event);
    void OnBackground(wxCommandEvent& event);
    void OnSideTexture(wxCommandEvent& event);
    void OnSound(wxCommandEvent& event);

    wxHelpControllerBase* help_ = nullptr;
    wxTimer* timer_ = nullptr;
    // Loading the sound libraries and opening the device take about as long
    // as the whole window: they wait until the board is on screen, and
    // then for a tune to play or for the player's first move.
    std::future<std::unique_ptr<Sound>> soundLoader_;
    wxTimer soundTimer_;
    bool windowShown_ = false;
    bool soundWanted_ = false;
    int openMenus_ = 0;
#if defined(ZORVEK_3D)
    MyGLCanvas* glCanvas_ = nullptr;
#endif
    wxInfoBar* lostNotice_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
