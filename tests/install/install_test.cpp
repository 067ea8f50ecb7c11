// The game as it is installed. tools/install_check.sh copies this program
// into the bin/ folder of an installed tree, makes the tree read-only, and
// runs it there (and again from a copy of the tree moved elsewhere) with
// ZORVEK_INSTALLED_PREFIX naming the tree: it must find the shipped data
// under ../share/zorvek and the sound module under ../lib/zorvek, and write
// only into the player's folders. Run by CTest from the build tree, the same
// checks hold against the data beside the program.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/textdlg.h>

#include "../commands/game_window.h"
#include "link/command_ids.h"
#include "shell/my_app.h"

namespace fs = std::filesystem;

namespace {

// Name and modification time of every file under a folder.
std::map<std::string, fs::file_time_type> Snapshot(const fs::path& folder) {
    std::map<std::string, fs::file_time_type> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path().string()] = fs::last_write_time(entry.path());
    return files;
}

// Answers the editor's name prompt.
class NamePrompt : public wxModalDialogHook {
public:
    explicit NamePrompt(std::string name) : name_(std::move(name)) { Register(); }
    ~NamePrompt() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        auto* prompt = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (prompt == nullptr) return wxID_NONE;
        prompt->SetValue(wxString::FromUTF8(name_.c_str()));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    std::string name_;
};

std::string MenuLabel(int id) {
    const wxMenuItem* item = zorvek.link.MainBar()->FindItem(id);
    return item ? std::string(item->GetItemLabelText().utf8_str()) : std::string();
}

// The id of the entry named name in a file list, or -1.
int EntryId(const FileList& list, int firstId, const std::string& name) {
    int id = firstId;
    for (const FileEntry& entry : list) {
        if (entry.name == name) return id;
        ++id;
    }
    return -1;
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL's dummy driver counts as no device; the disk driver is a
        // device, here one that writes into nothing.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        window.WriteSettings(960, 720);
        zorvek.editorMode = false;
        ASSERT_TRUE(window.Start());
        shared = zorvek.applicationFolder;
        before = Snapshot(shared);
        player = window.Home() + "/.local/share/Zorvek/";
    }
    void TearDown() override {
        window.Close();
        EXPECT_EQ(Snapshot(shared), before) << "the shipped data folder was written";
    }

    GameWindow window;
    std::string shared, player;
    std::map<std::string, fs::file_time_type> before;
};

}  // namespace

TEST_F(InstalledGame, FindsTheShippedDataAndTheSoundModuleAndDeals) {
    if (const char* prefix = std::getenv("ZORVEK_INSTALLED_PREFIX")) {
        EXPECT_EQ(fs::canonical(shared), fs::canonical(fs::path(prefix) / "share/zorvek"));
    }
    EXPECT_TRUE(fs::is_directory(fs::path(shared) / "Language"));
    EXPECT_EQ(zorvek.playerFolder, window.Home() + "/.local/share/Zorvek");
    EXPECT_EQ(zorvek.settingsPath, window.SettingsPath());
    EXPECT_EQ(zorvek.board.TilesLeft, kTileCount);
    EXPECT_GT(zorvek.tileImages.FaceWidth(), 0);
    EXPECT_NE(zorvek.MenuTexts[Menu::NEW_GAME], "");
    ASSERT_NE(zorvek.SoundPlayer(), nullptr);
    // The silent stand-in, made when the module is not found, plays nothing.
    EXPECT_TRUE(zorvek.SoundPlayer()->CanPlaySounds()) << "the sound module was not loaded";
    // A soundfont is installed with the game's dependencies; the music
    // module then lies beside the one for effects.
    EXPECT_TRUE(zorvek.SoundPlayer()->CanPlayMusic()) << "the music module was not found";
    EXPECT_TRUE(window.dialogs.boxes.empty());
}

TEST_F(InstalledGame, TheEditorSavesIntoThePlayersFolderAndTheMenuOffersTheLayout) {
    window.Frame()->ProcessCommand(Cmd::EDIT_LAYOUT);
    GameWindow::Pump(30);
    ASSERT_TRUE(zorvek.editorMode);
    ASSERT_EQ(zorvek.editor.count, kTileCount);
    {
        NamePrompt prompt("Mine");
        zorvek.SaveLayoutFile();
    }
    EXPECT_TRUE(window.dialogs.boxes.empty()) << window.dialogs.boxes.front().text;
    EXPECT_TRUE(fs::is_regular_file(player + "Layouts/Mine.zvl"));
    window.Frame()->ProcessCommand(Cmd::EDIT_LAYOUT);
    GameWindow::Pump(30);
    EXPECT_EQ(zorvek.board.layoutFile, "Mine.zvl");
    EXPECT_EQ(zorvek.board.TilesLeft, kTileCount);
    const int id = EntryId(zorvek.layoutFiles, Cmd::LAYOUT_FIRST, "Mine.zvl");
    ASSERT_NE(id, -1);
    EXPECT_EQ(MenuLabel(id), "Mine");
    // The shipped layouts are offered beside it.
    EXPECT_NE(EntryId(zorvek.layoutFiles, Cmd::LAYOUT_FIRST, "Default.zvl"), -1);
}

TEST_F(InstalledGame, FilesAddedByCopyLandInThePlayersFolderAndCanBeChosen) {
    const std::string picture = window.Home() + "/Beach.png";
    fs::copy_file(fs::path(shared) / "Tilesets/Numbers.png", picture);
    const std::string sound = window.Home() + "/Bell.wav";
    fs::copy_file(fs::path(shared) / "Sounds/Select.wav", sound);

    zorvek.link.PresetFileChoice(picture);
    window.Frame()->ProcessCommand(Cmd::BACKGROUND_ADD);
    zorvek.link.PresetFileChoice(sound);
    window.Frame()->ProcessCommand(Cmd::SOUND1_ADD);
    GameWindow::Pump(30);
    EXPECT_TRUE(fs::is_regular_file(player + "Backgrounds/Beach.png"));
    EXPECT_TRUE(fs::is_regular_file(player + "Sounds/Bell.wav"));

    const int background = EntryId(zorvek.backgroundFiles, Cmd::BACKGROUND_FIRST, "Beach.png");
    ASSERT_NE(background, -1);
    window.Frame()->ProcessCommand(background);
    GameWindow::Pump(30);
    EXPECT_EQ(zorvek.backgroundFile, "Beach.png");
    EXPECT_TRUE(zorvek.scaledBackground.HasPixels());
    const int bell = EntryId(zorvek.sound1Files, Cmd::SOUND1_ADD + 2, "Bell.wav");
    ASSERT_NE(bell, -1);
    window.Frame()->ProcessCommand(bell);
    EXPECT_EQ(zorvek.board.selectSound, "Bell.wav");
    EXPECT_TRUE(window.dialogs.boxes.empty());
}

TEST_F(InstalledGame, HelpOpensTheShippedBook) {
    window.Frame()->ProcessCommand(Cmd::HELP_FILE);
    GameWindow::Pump(100);
    auto* help = dynamic_cast<wxHtmlHelpController*>(window.Frame()->HelpController());
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->GetFrame(), nullptr);
    EXPECT_TRUE(help->GetFrame()->IsShown());
    const wxHtmlBookRecArray& books = help->GetHelpData()->GetBookRecArray();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_NE(books[0].GetBookFile().Find(wxString::FromUTF8((shared + "Language/English.zip").c_str())), wxNOT_FOUND)
        << books[0].GetBookFile();
    EXPECT_FALSE(books[0].GetTitle().empty());
}

TEST_F(InstalledGame, LayoutOfTheCommandLineIsPlayed) {
    window.Close();
    MyApp::options.layout = "pyramid";
    const bool started = window.Start();
    MyApp::options.layout.clear();
    ASSERT_TRUE(started);
    EXPECT_EQ(zorvek.board.layoutFile, "Pyramid.zvl");
    EXPECT_EQ(zorvek.board.TilesLeft, kTileCount);
    EXPECT_NE(window.Frame()->GetTitle().Find("Pyramid.zvl"), wxNOT_FOUND);
}
