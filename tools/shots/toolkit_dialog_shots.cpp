// Pictures the toolkit's own dialogs (a Yes/No question, the file chooser,
// the colour chooser) in a language of the game, for a person to check that
// their buttons and labels follow it. One dialog per run: a timer in the
// dialog's modal loop takes the whole screen and ends the program, since a
// GTK message box does not end from outside.
//
// Run under a display: toolkit_dialog_shots <picture.png> <language file> question|open|colour
// (tools/toolkit_screenshots.sh runs all three under Xvfb).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "base/wx_utf8.h"
#include "screen_shot.h"
#include "view2d/zorvek2d.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: toolkit_dialog_shots <picture.png> <language file> question|open|colour\n");
        return 2;
    }
    const std::string picture = argv[1], language = argv[2], which = argv[3];
    wxApp::SetInstance(new wxApp);
    int toolkitArgc = 1;  // the toolkit would refuse our own arguments
    if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit()) return 1;

    const char* source = std::getenv("ZORVEK_SOURCE_DIR");
    const std::string data = std::string(source ? source : ".") + "/data/";
    static Zorvek2D game;
    game.languageFolder = data + "Language/";
    game.languageFile = language;
    if (!game.LoadLanguage()) return 1;

    wxTimer shot;
    shot.Bind(wxEVT_TIMER, [&picture](wxTimerEvent&) {
        _exit(shots::SaveScreen(picture) ? 0 : 1);
    });
    shot.StartOnce(1500);
    if (which == "question") {
        wxMessageDialog(nullptr, FromUtf8(game.MessageTexts[Message::MesEndGame]), FromUtf8(game.title),
                        wxYES_NO | wxICON_INFORMATION)
            .ShowModal();
    } else if (which == "open") {
        wxFileDialog(nullptr, FromUtf8(game.LabelTexts[Label::FilterSaveGame]), FromUtf8(data + "Layouts"), "",
                     FromUtf8(game.LabelTexts[Label::FilterLayout] + " (*.zvl)|*.zvl"), wxFD_OPEN)
            .ShowModal();
    } else if (which == "colour") {
        wxColourDialog(nullptr).ShowModal();
    }
    std::fprintf(stderr, "toolkit_dialog_shots: no dialog \"%s\", or it ended before its picture\n", which.c_str());
    return 1;
}
