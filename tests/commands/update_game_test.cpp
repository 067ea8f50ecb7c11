// The internet update in the real game: the Download command against a site
// on 127.0.0.1, through the real dialogs; a downloaded layout is then in the
// Layout menu and can be played.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <wx/choicdlg.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "game_window.h"
#include "link/command_ids.h"
#include "test_server.h"
#include "update/busy_check_dlg.h"
#include "update/sha256.h"

namespace {

// The id of the Layout menu's entry for this file, once the menu shows it
// under its label; 0 otherwise. The entries are numbered in list order.
int LayoutMenuEntry(MyFrame* frame, const std::string& name) {
    for (std::size_t i = 0; i < zorvek.layoutFiles.Size(); ++i) {
        if (zorvek.layoutFiles[i].name != name) continue;
        const int id = Cmd::LAYOUT_FIRST + int(i);
        const wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
        const bool shown = item != nullptr && item->GetItemLabelText() == wxString::FromUTF8(FileEntry::LabelOf(name));
        return shown ? id : 0;
    }
    return 0;
}

// Removes a file the test put into the game's data folders, also when the
// test fails half-way.
struct RemoveAtEnd {
    std::filesystem::path path;
    ~RemoveAtEnd() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

}  // namespace

TEST(GameUpdate, ADownloadedLayoutAppearsInTheLayoutMenuAndCanBePlayed) {
    // The tests run in the folder of the programs and their data.
    const char* runtimeDir = std::getenv("ZORVEK_RUNTIME_DIR");
    const std::string runtime = runtimeDir ? runtimeDir : std::filesystem::current_path().string();
    const std::string name = "Update Test " + std::to_string(getpid()) + ".zvl";
    RemoveAtEnd cleanup{std::filesystem::path(runtime) / "Layouts" / name};
    const std::vector<std::string> before = FilesBelow(runtime);

    TempFolder site;
    const std::string layout = ReadBytes(std::filesystem::path(runtime) / "Layouts/Pyramid.zvl");
    ASSERT_FALSE(layout.empty());
    WriteBytes(site.Path() / "files/layout.zvl", layout);
    Sha256 sha;
    sha.Add(layout.data(), layout.size());
    WriteBytes(site.Path() / "update/zorvek.php",
               "<zorvek-update version=\"4.1d\">"
               "<file sha256=\"" + sha.HexDigest() + "\"><from>files/layout.zvl</from><to>Layouts/" + name +
                   "</to><copyright>Zorvek team</copyright></file>"
                   "<file><from>files/layout.zvl</from><to>Tilesets/.hidden.png</to><copyright>?</copyright></file>"
                   "</zorvek-update>");
    TestServer server(site.Path());
    ASSERT_TRUE(server.Running());
    setenv("ZORVEK_UPDATE_URL", (server.Base() + "/update/zorvek.php").c_str(), 1);

    GameWindow window;
    window.WriteSettings(1000, 760);
    ASSERT_TRUE(window.Start());
    ASSERT_EQ(0, LayoutMenuEntry(window.Frame(), name));

    int busyShown = 0, choices = 0;
    wxTimer closer;
    window.dialogs.answerFirst = [&](wxDialog* dialog, int& answer) {
        if (dynamic_cast<BusyCheckDlg*>(dialog)) {
            ++busyShown;
            answer = wxID_NONE;  // shown; it closes itself when the server answered
            return true;
        }
        if (auto* choice = dynamic_cast<wxMultiChoiceDialog*>(dialog)) {
            ++choices;
            if (std::getenv("ZORVEK_TEST_SHOTS") == nullptr) {
                choice->TransferDataFromWindow();  // OK with the files preselected
                answer = wxID_OK;
                return true;
            }
            closer.Bind(wxEVT_TIMER, [choice](wxTimerEvent&) {
                ScreenshotIfAsked("update-choice");
                choice->TransferDataFromWindow();
                choice->EndModal(wxID_OK);
            });
            closer.StartOnce(500);
            answer = wxID_NONE;
            return true;
        }
        return false;
    };
    zorvek.link.ProcessCommand(Cmd::DOWNLOAD);
    window.dialogs.answerFirst = nullptr;
    unsetenv("ZORVEK_UPDATE_URL");

    EXPECT_EQ(1, busyShown);
    EXPECT_EQ(1, choices);
    ASSERT_EQ(1u, window.dialogs.boxes.size());
    EXPECT_EQ(zorvek.LabelTexts[Label::DOWNFINISH], window.dialogs.boxes[0].text);
    // The layout is the player's own; nothing was written in the game's
    // shipped data folders.
    EXPECT_EQ(layout, ReadBytes(std::filesystem::path(zorvek.PlayerFolder("Layouts")) / name));
    EXPECT_EQ(before, FilesBelow(runtime));

    const int entry = LayoutMenuEntry(window.Frame(), name);
    ASSERT_NE(0, entry);
    zorvek.link.ProcessCommand(entry);
    EXPECT_EQ(name, zorvek.board.layoutFile);
    ASSERT_TRUE(GameWindow::WaitFor([] { return zorvek.board.TilesLeft == 144 && zorvek.ready; }));
    GameWindow::Pump(200);
    zorvek.board.FindPairs(false);
    ASSERT_GT(zorvek.board.pairCount, 0);
    const int a = zorvek.board.pairs[0].a, b = zorvek.board.pairs[0].b;
    EXPECT_TRUE(window.RemovePair(a, b));
    EXPECT_EQ(142, zorvek.board.TilesLeft);
}
