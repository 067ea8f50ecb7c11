#pragma once

// A 2D game on a frame, with the shipped English texts, tile set and default
// layout, and a hook that answers modal dialogs without showing them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "view2d/zorvek2d.h"

// Answers every modal dialog with what `answer` returns for it; message
// boxes are only recorded and answered OK.
class DialogHook : public wxModalDialogHook {
public:
    explicit DialogHook(std::function<int(wxDialog*)> answer) : answer_(std::move(answer)) { Register(); }
    ~DialogHook() override { Unregister(); }

    std::vector<std::string> messages;
    int entered = 0;

protected:
    int Enter(wxDialog* dialog) override {
        ++entered;
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
            return wxID_OK;
        }
        return answer_(dialog);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog*)> answer_;
};

inline std::string SourceDir() {
    const char* dir = std::getenv("ZORVEK_SOURCE_DIR");
    return dir ? dir : ".";
}

// Runs pending events, so that refreshes and queued calls happen.
inline void Flush() {
    for (int i = 0; i < 3; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// The labels of all static texts below window, in creation order.
inline std::vector<wxString> StaticTexts(wxWindow* window) {
    std::vector<wxString> texts;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) texts.push_back(text->GetLabel());
        for (const wxString& inner : StaticTexts(child)) texts.push_back(inner);
    }
    return texts;
}

class DialogFixture : public testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Zorvek test", wxDefaultPosition, wxSize(800, 600));
        // The frame paints as the game's canvas does: it composes the board
        // (whole, into the game's backBuffer, which the tests read).
        frame->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(frame);
            game.DrawBoard();
            ++paints;
        });
        frame->Show();
        game.link.SetFrame(frame);
        const std::string data = SourceDir() + "/data/";
        game.languageFolder = data + "Language/";
        ASSERT_TRUE(game.LoadLanguageFile("English.txt"));
        game.tileSetsFolder = data + "Tilesets/";
        game.tileSetFile = "Numbers.png";
        game.board.layoutFolder = data + "Layouts/";
        game.board.layoutFile = "Default.zvl";
        ASSERT_TRUE(game.board.LoadLayout());
        game.board.SetRandomSeed(11);
        game.board.NewGame();
        ASSERT_TRUE(game.LoadTileSet());
        game.ResizeCanvas(800, 600);
        // Once the frame is on the screen, a redraw paints it at once.
        for (int i = 0; i < 200 && paints == 0; ++i) {
            Flush();
            wxMilliSleep(10);
        }
    }
    void TearDown() override {
        game.link.SetFrame(nullptr);
        frame->Destroy();
        Flush();
    }

    Zorvek2D game;
    wxFrame* frame = nullptr;
    int paints = 0;
};
