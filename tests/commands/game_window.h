#pragma once

// Starts the real main frame in a fresh user folder and drives it: modal
// dialogs are answered without being shown (a shown GTK message box would
// wait for a click that never comes), and the event loop is pumped while a
// test waits for the game to react.

#include <functional>
#include <string>
#include <vector>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include "shell/my_frame.h"

class DialogAnswers : public wxModalDialogHook {
public:
    struct Box {
        std::string text, caption;
        long style;
        bool frameShown;  // was the main frame on screen when it appeared
    };

    DialogAnswers() { Register(); }
    ~DialogAnswers() override { Unregister(); }

    int answer = wxID_OK;
    // Asked first about every dialog: true with an answer (wxID_NONE shows
    // the dialog) takes that answer instead of the ones below.
    std::function<bool(wxDialog*, int& answer)> answerFirst;
    // The first start's language choice is answered with this entry, or
    // cancelled while it is empty.
    std::string language;

    std::vector<Box> boxes;
    // Every dialog in the order it came: "message" or the dialog's class.
    std::vector<std::string> order;
    int otherDialogs = 0;  // not message boxes

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

class GameWindow {
public:
    // A fresh user folder (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and
    // XDG_CACHE_HOME point into it).
    GameWindow();
    // Closes the frame if a test left it open, shuts the game down as the
    // program's exit does, and removes the folder.
    ~GameWindow();

    const std::string& Home() const { return home_; }
    std::string SettingsPath() const;
    // A settings file of this version with a window of this size.
    void WriteSettings(int width, int height, const std::string& moreLines = "");

    // MyApp::OnInit; then waits until the board is on screen and, unless
    // soundAtOnce is false, the sound player is made, as after a player's
    // first move.
    bool Start();
    bool soundAtOnce = true;
    // Closes the frame as its close box does and waits until it is gone,
    // then runs the game's part of the program's exit.
    bool Close();

    MyFrame* Frame() const { return frame_; }
    wxWindow* Canvas() const;
    std::string StatusText() const;

    // Runs the event loop until done() or the time is up.
    static bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000);
    static void Pump(int milliseconds);

    // Optional screenshots of the whole screen while a test plays, for a
    // person to look at: set ZORVEK_TEST_SHOTS to a folder. False when one
    // was asked for and could not be taken.
    static bool Screenshot(const std::string& name);

    // Screen point of the middle of a tile's face.
    wxPoint TileOnScreen(int tile) const;
    void Click(const wxPoint& screen, int button = wxMOUSE_BTN_LEFT);
    // Clicks the middle of a tile's face and returns where. In 3D the board
    // leans toward the pointer, so the tile moves as the pointer does: it
    // aims again until the pointer rests on the face as drawn.
    wxPoint ClickTile(int tile);
    // Clicks both tiles of a pair and waits until they are gone.
    bool RemovePair(int a, int b);

    DialogAnswers dialogs;
    wxUIActionSimulator simulator;

private:
    std::string home_;
    MyFrame* frame_ = nullptr;
    bool shutDown_ = false;
};
