// Takes the picture of the layout editor for the help books: starts the 2D
// game, opens the editor on a half-built layout and saves the frame's area
// of the screen as <folder>/editor.png.
//
// Run under a display: editor_shot <folder>   (tools/editor_screenshot.sh
// does this under Xvfb with a fresh user folder).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/utils.h>

#include "link/command_ids.h"
#include "shell/my_app.h"
#include "shell/my_frame.h"
#include "screen_shot.h"

namespace {

std::string folder;

struct Place {
    int level, row, column;
};

// Middle of the upper-left quarter of the tile at p: the half-cell the
// editor's hit test reads for it.
wxPoint InCanvas(const Place& p) {
    return {zorvek.editor.cellX[p.level][p.row][p.column] + zorvek.tileImages.borderSize +
                zorvek.tileImages.FaceWidth() / 4,
            zorvek.editor.cellY[p.level][p.row][p.column] + zorvek.tileImages.FaceHeight() / 4};
}

class EditorShot : public MyApp {
public:
    bool OnInit() override {
        if (!MyApp::OnInit()) return false;
        CallAfter([this] { Take(); });
        return true;
    }

private:
    void Take() {
        auto* frame = static_cast<wxFrame*>(GetTopWindow());
        // Small enough for a help page.
        frame->SetSize(720, 540);
        shots::Settle(500);
        frame->ProcessCommand(Cmd::EDIT_LAYOUT);
        shots::Settle(200);
        // A layout half built: its right half and its top not there yet.
        std::vector<Place> off;
        for (const TileRecord& tile : zorvek.editor.tiles)
            if (tile.face != EmptyCell && (tile.level >= 3 || tile.column >= 16))
                off.push_back({tile.level, tile.row, tile.column});
        std::sort(off.begin(), off.end(), [](const Place& a, const Place& b) { return a.level > b.level; });
        for (const Place& p : off) {
            const wxPoint point = InCanvas(p);
            zorvek.OnRightClick(point.x, point.y);
        }
        for (const Place& p : {Place{0, 6, 16}, Place{0, 8, 16}, Place{0, 10, 16}, Place{0, 12, 16},
                               Place{0, 8, 18}, Place{0, 10, 18}, Place{1, 8, 16}, Place{1, 10, 16}}) {
            const wxPoint point = InCanvas(p);
            zorvek.OnLeftClick(point.x, point.y);
        }
        shots::Settle(500);
        status_ = shots::SaveWindow(frame, folder + "/editor.png") ? 0 : 1;
        // Leave the editor so that the exit asks nothing.
        frame->ProcessCommand(Cmd::EDIT_LAYOUT);
        frame->Close(true);
    }

    int OnExit() override {
        MyApp::OnExit();
        return status_;
    }

    int status_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor_shot <folder>\n");
        return 2;
    }
    folder = argv[1];
    // A settings file of this version, so that no first-start question waits
    // for an answer.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config == nullptr) {
        std::fprintf(stderr, "editor_shot: run it with XDG_CONFIG_HOME set to a fresh folder\n");
        return 2;
    }
    const std::string settings = std::string(config) + "/Zorvek";
    wxFileName::Mkdir(settings, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream(settings + "/" + ZorvekFiles::kSettingsFile, std::ios::binary)
        << "; " << zorvek.title << " INI File, do not edit\n";
    wxApp::SetInstance(new EditorShot);
    int toolkitArgc = 1;  // the toolkit would refuse our own arguments
    return wxEntry(toolkitArgc, argv);
}
