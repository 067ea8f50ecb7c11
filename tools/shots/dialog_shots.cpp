// Shows each dialog over a board of the 2D edition and saves a picture of
// it as <folder>/<name>.png, for the help books.
//
// Run under a display: dialog_shots <folder> [language file]
// (tools/dialog_screenshots.sh does this under Xvfb).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/rawbmp.h>
#include <wx/utils.h>

#include "dialogs/about_dlg.h"
#include "dialogs/change_colors_dlg.h"
#include "dialogs/choose_language.h"
#include "dialogs/config_dlg.h"
#include "dialogs/hall_of_fame_dlg.h"
#include "screen_shot.h"

namespace {

// Sets up a game from the data folder, paints it in a frame and saves pictures of dialogs opened
// over it. The frame's paint handler has the game draw into its back buffer and copies that to the
// window. main starts the toolkit by hand, loads the game, and only then creates the frame and
// sizes the canvas to it. Four dialogs are shown without a modal loop; two more block their caller
// and are pictured by a queued callback. The board itself comes last.
class BoardFrame : public wxFrame {
public:
    explicit BoardFrame(Zorvek2D& game) : wxFrame(nullptr, wxID_ANY, "Zorvek", wxPoint(0, 0), wxSize(900, 660)), game_(game) {
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            // The paint DC has to exist even when nothing is drawn, because a paint handler must
            // create one; hence it comes before the early return.
            wxPaintDC dc(this);
            if (!game_.DrawBoard()) return;
            wxImage image(game_.backBuffer.Width(), game_.backBuffer.Height(), false);
            // wxImage holds three bytes a pixel without row padding, so the back buffer must have
            // the same layout and size.
            std::memcpy(image.GetData(), game_.backBuffer.Pixels(), game_.backBuffer.Size());
            dc.DrawBitmap(wxBitmap(image), 0, 0);
        });
    }

private:
    Zorvek2D& game_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dialog_shots <folder> [language file]\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    const std::string language = argc > 2 ? argv[2] : "English.txt";
    // Set before wxEntryStart so that the toolkit uses this object; wxEntryCleanup deletes it.
    wxApp::SetInstance(new wxApp);
    int toolkitArgc = 1;  // the toolkit would refuse our own arguments
    if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit()) return 1;
    wxInitAllImageHandlers();

    const char* source = std::getenv("ZORVEK_SOURCE_DIR");
    const std::string data = std::string(source ? source : ".") + "/data/";
    // The frame and the dialogs are handed this object by reference, so it has to outlive them.
    static Zorvek2D game;
    game.languageFolder = data + "Language/";
    game.languageFile = language;
    game.LoadLanguage();  // the toolkit's own texts too
    game.tileSetsFolder = data + "Tilesets/";
    game.tileSetFile = "Numbers.png";
    game.backgroundsFolder = data + "Backgrounds/";
    game.backgroundFile = "Fujiyama.jpg";
    game.board.layoutFolder = data + "Layouts/";
    game.board.layoutFile = "Default.zvl";
    game.board.LoadLayout();
    game.backgroundColor = Colour{32, 96, 64, 255};
    game.sidesColor = Colour{184, 120, 24, 255};
    game.board.NewGame();

    auto* frame = new BoardFrame(game);
    frame->Show();
    game.link.SetFrame(frame);
    game.LoadBackground();
    game.LoadTileSet();
    const wxSize client = frame->GetClientSize();
    game.ResizeCanvas(client.x, client.y);
    shots::Settle();

    bool ok = true;
    {
        ConfigDlg dialog(frame, wxEmptyString, game);
        // Show returns at once, where ShowModal would wait for an answer. The dialog is destroyed
        // at the end of its block, before the next one opens.
        dialog.Show();
        dialog.FindWindow(wxID_OK)->SetFocus();
        // The &= does not short-circuit, so a failed picture leaves the later ones to be taken and
        // still makes the exit code 1.
        ok &= shots::SaveWindow(&dialog, out + "options.png");
    }
    {
        ChangeColorsDlg dialog(frame, wxEmptyString, game);
        dialog.Show();
        ok &= shots::SaveWindow(&dialog, out + "colours.png");
    }
    {
        const char* names[] = {"Mira", "Tomasz", "Jun", "Aiko", "Lena"};
        const int seconds[] = {412, 538, 601, 745, 1290};
        const int hints[] = {0, 2, 0, 5, 1};
        const int shuffles[] = {0, 0, 1, 0, 2};
        for (int i = 0; i < 5; ++i) {
            ScoreEntry& e = game.board.scores[i];
            e.name = names[i];
            e.seconds = seconds[i];
            e.timeText = Board::FormatTime(seconds[i]);
            e.hints = hints[i];
            e.shuffles = shuffles[i];
        }
        HallOfFameDlg dialog(frame, wxEmptyString, game);
        dialog.Show();
        ok &= shots::SaveWindow(&dialog, out + "halloffame.png");
    }
    {
        AboutDlg dialog(frame, "About", game);
        dialog.Show();
        ok &= shots::SaveWindow(&dialog, out + "about.png");
    }
    // The two standard dialogs: pictured from inside their modal loops.
    auto shootModal = [&](const std::string& name) {
        // Queued before the dialog exists and run by its modal loop. The name is copied because
        // the argument is gone by then; ok and out live on in main.
        wxTheApp->CallAfter([&ok, &out, name] {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<wxDialog*>(window);
                if (dialog && dialog->IsModal()) {
                    ok &= shots::SaveWindow(dialog, out + name);
                    // Ends the modal loop, so the blocked call in main returns as if cancelled.
                    dialog->EndModal(wxID_CANCEL);
                }
            }
        });
    };
    game.board.scores[kScoreEntries - 1].timeText = "00:06:40";
    game.playerName = "Mira";
    shootModal("winnername.png");
    AskWinnerName(frame, game);
    game.languageFiles.Clear();
    // The literal is split after \xA7 because a hex escape takes every hex digit that follows, and
    // the a of "ais" is one.
    for (const char* name : {"Deutsch.txt", "English.txt", "Espa\xC3\xB1ol.txt", "Fran\xC3\xA7" "ais.txt", "Italiano.txt"})
        game.languageFiles.Insert(name);
    game.languageFile = "English.txt";
    shootModal("language.png");
    ChooseLanguage(frame, game);
    ok &= shots::SaveWindow(frame, out + "board.png");

    // The link is cleared while the frame still exists; Destroy puts off the actual deletion.
    game.link.SetFrame(nullptr);
    frame->Destroy();
    shots::Settle();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return ok ? 0 : 1;
}
