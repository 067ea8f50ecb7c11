// The layout editor in the real window: entering and leaving it, placing and
// removing tiles with the mouse, the 144-tile rule for saving, and saving a
// layout from the editor and from play.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "game_window.h"
#include "link/command_ids.h"

namespace fs = std::filesystem;

namespace {

// Answers the editor's name prompt with a typed name, or with Cancel when
// there is none. Registered after the window's own hook, so it is asked
// first; every other dialog goes on to that one.
class NamePrompt : public wxModalDialogHook {
public:
    NamePrompt() { Register(); }
    ~NamePrompt() override { Unregister(); }

    std::optional<std::string> answer;
    int shown = 0;
    std::string caption, message;

protected:
    int Enter(wxDialog* dialog) override {
        auto* prompt = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (prompt == nullptr) return wxID_NONE;
        ++shown;
        caption = std::string(prompt->GetTitle().utf8_str());
        for (wxWindow* child : prompt->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) message += std::string(text->GetLabel().utf8_str());
        if (!answer) return wxID_CANCEL;
        prompt->SetValue(wxString::FromUTF8(answer->c_str()));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// 170 places for a tile on level 0, row by row; the first 144 fill a layout.
struct Place {
    int level, row, column;
};

Place FlatPlace(int n) { return {0, n / 17 * 2, n % 17 * 2}; }

class LayoutEditor : public ::testing::Test {
protected:
    void SetUp() override {
        window.WriteSettings(960, 720);
        // The game object outlives each window; a test that ended in the
        // editor must not start the next one there.
        zorvek.editorMode = false;
        ASSERT_TRUE(window.Start());
        // The layouts go to a folder of the test's own, beside an empty
        // folder that a name escaping the layout folder would reach.
        char pattern[] = "/tmp/zorvek-editor-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        folder = root + "/Layouts/";
        fs::create_directories(folder);
        fs::copy_file(zorvek.board.layoutFolder + zorvek.board.layoutFile, folder + zorvek.board.layoutFile);
        zorvek.board.layoutFolder = zorvek.editor.layoutFolder = folder;
        zorvek.board.playerLayoutFolder = zorvek.editor.playerLayoutFolder = folder;
        zorvek.BuildMenus();
    }

    void TearDown() override {
        window.Close();
        if (!root.empty()) fs::remove_all(root);
    }

    void Command(int id) {
        window.Frame()->ProcessCommand(id);
        GameWindow::Pump(30);
    }

    // Middle of the upper-left quarter of a tile placed at p: the half-cell
    // that the hit test reads for it.
    wxPoint InCanvas(const Place& p) const {
        const int x = zorvek.editor.cellX[p.level][p.row][p.column] + zorvek.tileImages.borderSize +
                      zorvek.tileImages.FaceWidth() / 4;
        const int y = zorvek.editor.cellY[p.level][p.row][p.column] + zorvek.tileImages.FaceHeight() / 4;
        return {x, y};
    }
    wxPoint OnScreen(const Place& p) const { return window.Canvas()->ClientToScreen(InCanvas(p)); }

    // What the canvas hands on for a left release, without moving the mouse:
    // for building up layouts quickly.
    void PlaceFast(const Place& p) {
        const wxPoint point = InCanvas(p);
        zorvek.OnLeftClick(point.x, point.y);
    }

    bool SaveEnabled() const {
        const wxMenuItem* item = zorvek.link.EditorBar()->FindItem(Cmd::SAVE_LAYOUT);
        return item != nullptr && item->IsEnabled();
    }

    bool ShowsEditorBar() const { return window.Frame()->GetMenuBar() == zorvek.link.EditorBar(); }

    std::string TilesText(int count) const { return std::to_string(count) + " " + zorvek.LabelTexts[Label::Tiles]; }

    std::set<std::string> FilesIn(const std::string& path) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.insert(entry.path().filename().string());
        return names;
    }

    // The anchors of a layout file, as "row column level" lines.
    static std::set<std::string> AnchorsInFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::set<std::string> anchors;
        std::string line;
        while (std::getline(file, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            anchors.insert(line);
        }
        return anchors;
    }
    static std::set<std::string> AnchorsOf(const LayoutGrid& grid) {
        std::set<std::string> anchors;
        for (int l = 0; l < kLevels; ++l)
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c)
                    if (grid.mask[CellIndex(l, r, c)] == 1)
                        anchors.insert(std::to_string(r) + " " + std::to_string(c) + " " + std::to_string(l));
        return anchors;
    }

    // The layout menu's entry with this label, or null.
    wxMenuItem* LayoutEntry(const std::string& label) const {
        wxMenuBar* bar = zorvek.link.MainBar();
        const int menu = bar->FindMenu(wxString::FromUTF8(zorvek.MenuTexts[Menu::LAYOUT].c_str()));
        if (menu == wxNOT_FOUND) return nullptr;
        for (wxMenuItem* item : bar->GetMenu(menu)->GetMenuItems())
            if (item->GetItemLabelText() == wxString::FromUTF8(label.c_str())) return item;
        return nullptr;
    }

    // Enters the editor and gets a full layout of 144 tiles that can be
    // saved: the layout being played, with one tile taken off and put back.
    void EnterWithSaveEnabled() {
        Command(Cmd::EDIT_LAYOUT);
        ASSERT_EQ(zorvek.editor.count, kTileCount);
        const TileRecord& top = zorvek.editor.tiles[kTileCount - 1];
        const Place place{top.level, top.row, top.column};
        const wxPoint point = InCanvas(place);
        zorvek.OnRightClick(point.x, point.y);
        ASSERT_EQ(zorvek.editor.count, kTileCount - 1);
        PlaceFast(place);
        ASSERT_EQ(zorvek.editor.count, kTileCount);
        ASSERT_TRUE(SaveEnabled());
    }

    GameWindow window;
    NamePrompt prompt;
    std::string root, folder;
};

}  // namespace

TEST_F(LayoutEditor, BuildSaveAndPlayANewLayout) {
    // Entering shows the layout being played, pauses the game, and offers no
    // saving until the layout is changed.
    const std::set<std::string> played = AnchorsOf(zorvek.board);
    const std::string current = zorvek.board.layoutFile;
    ASSERT_FALSE(zorvek.board.Paused);
    Command(Cmd::EDIT_LAYOUT);
    EXPECT_TRUE(zorvek.editorMode);
    EXPECT_TRUE(ShowsEditorBar());
    EXPECT_TRUE(zorvek.board.Paused);
    EXPECT_EQ(zorvek.editor.count, kTileCount);
    EXPECT_EQ(AnchorsOf(zorvek.editor), played);
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(window.StatusText(), TilesText(kTileCount));

    Command(Cmd::NEW_LAYOUT);
    EXPECT_EQ(zorvek.editor.count, 0);
    EXPECT_TRUE(AnchorsOf(zorvek.editor).empty());
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(window.StatusText(), TilesText(0));

    // Saving becomes possible with the 144th tile, placed with the mouse.
    for (int n = 0; n < kTileCount - 1; ++n) PlaceFast(FlatPlace(n));
    EXPECT_EQ(zorvek.editor.count, kTileCount - 1);
    EXPECT_FALSE(SaveEnabled());
    window.Click(OnScreen(FlatPlace(kTileCount - 1)));
    EXPECT_EQ(zorvek.editor.count, kTileCount);
    EXPECT_TRUE(SaveEnabled());
    EXPECT_EQ(window.StatusText(), TilesText(kTileCount));

    // A 145th tile has no place, neither beside nor on top.
    window.Click(OnScreen(FlatPlace(150)));
    window.Click(OnScreen(FlatPlace(0)));
    EXPECT_EQ(zorvek.editor.count, kTileCount);
    EXPECT_EQ(zorvek.editor.mask[CellIndex(0, FlatPlace(150).row, FlatPlace(150).column)], 0);

    // Taking one off makes saving impossible again; putting it back restores it.
    window.Click(OnScreen(FlatPlace(0)), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(zorvek.editor.count, kTileCount - 1);
    EXPECT_FALSE(SaveEnabled());
    EXPECT_TRUE(zorvek.editorMode) << "a right click in the editor is no undo";
    window.Click(OnScreen(FlatPlace(0)));
    ASSERT_TRUE(SaveEnabled());

    // Saved under a typed name whose extension is replaced.
    const std::set<std::string> built = AnchorsOf(zorvek.editor);
    prompt.answer = "My layout.txt";
    Command(Cmd::SAVE_LAYOUT);
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_EQ(prompt.caption, zorvek.title);
    EXPECT_EQ(prompt.message, zorvek.LabelTexts[Label::ENTERLAYOUT]);
    EXPECT_TRUE(window.dialogs.boxes.empty());
    EXPECT_EQ(FilesIn(folder), (std::set<std::string>{current, "My layout.zvl"}));
    EXPECT_EQ(AnchorsInFile(folder + "My layout.zvl"), built);
    EXPECT_EQ(zorvek.board.layoutFile, "My layout.zvl");
    const wxMenuItem* entry = LayoutEntry("My layout");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsChecked());
    EXPECT_NE(window.Frame()->GetTitle().Find("My layout.zvl"), wxNOT_FOUND);
    EXPECT_TRUE(ShowsEditorBar());
    EXPECT_TRUE(SaveEnabled());

    // Leaving deals a new game on it and resumes play.
    Command(Cmd::EDIT_LAYOUT);
    EXPECT_FALSE(zorvek.editorMode);
    EXPECT_EQ(window.Frame()->GetMenuBar(), zorvek.link.MainBar());
    EXPECT_FALSE(zorvek.board.Paused);
    EXPECT_EQ(AnchorsOf(zorvek.board), built);
    EXPECT_EQ(zorvek.board.TilesLeft, kTileCount);
    EXPECT_EQ(zorvek.board.undoCount, 0);
    EXPECT_NE(window.Frame()->GetTitle().Find("My layout.zvl"), wxNOT_FOUND);
    EXPECT_EQ(window.StatusText().rfind(TilesText(kTileCount), 0), 0u);
}

// Only a plain name is written, and only inside the layout folder; anything
// else leaves the files, the current layout and the editor as they were.
TEST_F(LayoutEditor, CancelOrARefusedNameSavesNothing) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        bool refused;  // told with the write error, or silently cancelled
    };
    const Case cases[] = {
        {"cancel", std::nullopt, false},
        {"up and out", std::string("../Escaped"), true},
        {"into a folder", std::string("sub/Nested"), true},
        {"backslash", std::string("..\\Escaped"), true},
        {"nothing typed", std::string(""), true},
    };
    EnterWithSaveEnabled();
    const std::set<std::string> layouts = FilesIn(folder);
    const std::set<std::string> besideLayouts = FilesIn(root);
    const std::string current = zorvek.board.layoutFile;
    const std::set<std::string> anchors = AnchorsOf(zorvek.editor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.dialogs.boxes.clear();
        prompt.answer = c.answer;
        Command(Cmd::SAVE_LAYOUT);
        EXPECT_EQ(FilesIn(folder), layouts);
        EXPECT_EQ(FilesIn(root), besideLayouts);
        EXPECT_EQ(zorvek.board.layoutFile, current);
        EXPECT_TRUE(zorvek.editorMode);
        EXPECT_TRUE(ShowsEditorBar());
        EXPECT_TRUE(SaveEnabled());
        EXPECT_EQ(AnchorsOf(zorvek.editor), anchors);
        if (c.refused) {
            ASSERT_EQ(window.dialogs.boxes.size(), 1u);
            EXPECT_NE(window.dialogs.boxes[0].text.find(zorvek.MessageTexts[Message::MesWriteError]),
                      std::string::npos);
            EXPECT_EQ(window.dialogs.boxes[0].style & wxICON_MASK, wxICON_EXCLAMATION);
        } else {
            EXPECT_TRUE(window.dialogs.boxes.empty());
        }
    }
    EXPECT_EQ(prompt.shown, static_cast<int>(std::size(cases)));

    // With fewer than 144 tiles the command asks nothing.
    Command(Cmd::NEW_LAYOUT);
    zorvek.link.ProcessCommand(Cmd::SAVE_LAYOUT);
    EXPECT_EQ(prompt.shown, static_cast<int>(std::size(cases)));
}

// In play the layout being played is saved under a file chosen in the file
// dialog; only the chosen file's name counts.
TEST_F(LayoutEditor, SaveTheLayoutBeingPlayed) {
    const std::set<std::string> played = AnchorsOf(zorvek.board);
    const std::string current = zorvek.board.layoutFile;

    zorvek.link.PresetFileChoice(std::nullopt);
    Command(Cmd::SAVE_LAYOUT);
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{current});

    // A folder in the way of the file: the write fails and says so.
    fs::create_directory(folder + "Blocked.zvl");
    zorvek.link.PresetFileChoice(root + "/Blocked");
    Command(Cmd::SAVE_LAYOUT);
    ASSERT_EQ(window.dialogs.boxes.size(), 1u);
    EXPECT_EQ(window.dialogs.boxes[0].text, "Blocked.zvl : " + zorvek.MessageTexts[Message::MesWriteError]);
    EXPECT_EQ(zorvek.board.layoutFile, current);
    EXPECT_EQ(window.Frame()->GetMenuBar(), zorvek.link.MainBar());

    zorvek.link.PresetFileChoice(root + "/elsewhere/Copy.txt");
    Command(Cmd::SAVE_LAYOUT);
    EXPECT_EQ(AnchorsInFile(folder + "Copy.zvl"), played);
    EXPECT_FALSE(fs::exists(root + "/elsewhere"));
    EXPECT_EQ(zorvek.board.layoutFile, "Copy.zvl");
    EXPECT_NE(window.Frame()->GetTitle().Find("Copy.zvl"), wxNOT_FOUND);
    const wxMenuItem* entry = LayoutEntry("Copy");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsChecked());
    EXPECT_FALSE(zorvek.editorMode);
    EXPECT_EQ(window.Frame()->GetMenuBar(), zorvek.link.MainBar());
    EXPECT_EQ(prompt.shown, 0);
}

// Edits that were never saved are dropped: the new game is dealt on the
// layout that was played before.
TEST_F(LayoutEditor, LeavingWithoutSavingDealsOnTheSameLayout) {
    const std::set<std::string> played = AnchorsOf(zorvek.board);
    const std::string current = zorvek.board.layoutFile;
    Command(Cmd::EDIT_LAYOUT);
    Command(Cmd::NEW_LAYOUT);
    PlaceFast(FlatPlace(0));
    Command(Cmd::EDIT_LAYOUT);
    EXPECT_FALSE(zorvek.editorMode);
    EXPECT_EQ(zorvek.board.layoutFile, current);
    EXPECT_EQ(AnchorsOf(zorvek.board), played);
    EXPECT_EQ(zorvek.board.TilesLeft, kTileCount);
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{current});
}
