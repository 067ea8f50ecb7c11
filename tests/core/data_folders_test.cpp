// Where the game finds its files: shipped data beside the program or under
// ../share/zorvek, the player's own files under $XDG_DATA_HOME/Zorvek, and
// the move of scores and saved games out of the settings folder.

#include <sys/stat.h>

#include <cstdlib>
#include <set>

#include "core/data_folders.h"
#include "core_fixture.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Sets or unsets an environment variable for one test, and puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class TempRoot : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorvek-folders-XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override {
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    fs::path root;
};

using SharedDataFolder = TempRoot;
using MoveUserFiles = TempRoot;

}  // namespace

TEST_F(SharedDataFolder, BesideTheProgramWhenItHoldsLanguageElseShareRelativeToIt) {
    fs::create_directories(root / "build/bin/Language");
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/games");
    fs::create_directories(root / "opt/zorvek/bin/Layouts");  // only Language counts
    const std::string r = root.string();
    struct Case {
        std::string program, fromProgram, expected;
    };
    const Case cases[] = {
        {r + "/build/bin", "../share/zorvek", r + "/build/bin/"},
        {r + "/build/bin/", "../share/zorvek", r + "/build/bin/"},
        {r + "/usr/bin", "../share/zorvek", r + "/usr/share/zorvek/"},
        {r + "/usr/games/", "../share/games/zorvek", r + "/usr/share/games/zorvek/"},
        {r + "/opt/zorvek/bin", "../share/zorvek", r + "/opt/zorvek/share/zorvek/"},
        {"/bin", "../share/zorvek", "/share/zorvek/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(DataFolders::SharedDataFolder(c.program, c.fromProgram), c.expected);
    }
}

TEST(PlayerDataFolder, XdgDataHomeWhenAbsoluteElseUnderHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/Zorvek"},
        {"/data/me/", "/home/me", "/data/me/Zorvek"},
        {"relative/data", "/home/me", "/home/me/.local/share/Zorvek"},  // not absolute: ignored
        {"", "/home/me", "/home/me/.local/share/Zorvek"},
        {nullptr, "/home/me/", "/home/me/.local/share/Zorvek"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataFolders::PlayerDataFolder(), c.expected);
    }
}

// One call meets every situation a first start can find: files to move, a
// file an interrupted earlier move already placed, and a name the new folder
// uses for a different file. Nothing may be lost or overwritten.
TEST_F(MoveUserFiles, MovesEveryFileKeepsBothOfAClashAndFinishesAnInterruptedMove) {
    const fs::path from = root / "config", to = root / "data";
    WriteFile(from / "Scores/Default.zvc", "old default");
    WriteFile(from / "Scores/Cat.zvc", "cat");            // also in the new place: a move cut short
    WriteFile(to / "Scores/Cat.zvc", "cat");
    WriteFile(from / "Scores/Pyramid.zvc", "old pyramid");  // the new place has other scores
    WriteFile(to / "Scores/Pyramid.zvc", "new pyramid");
    WriteFile(from / "Scores/Pyramid (2).zvc", "older");    // and the next free name is taken too
    WriteFile(from / "Savegame/Evening.zvv", "saved");
    WriteFile(from / "Zorvek2D.ini", "settings stay");

    EXPECT_TRUE(DataFolders::MoveUserFiles(from.string(), to.string(), {"Scores", "Savegame"}));

    EXPECT_EQ(FilesIn(to / "Scores"),
              (std::set<std::string>{"Cat.zvc", "Default.zvc", "Pyramid.zvc", "Pyramid (2).zvc", "Pyramid (3).zvc"}));
    EXPECT_EQ(ReadFile(to / "Scores/Default.zvc"), "old default");
    EXPECT_EQ(ReadFile(to / "Scores/Pyramid.zvc"), "new pyramid");
    // Directory order decides which of the two old Pyramid files gets which
    // number; both are there.
    EXPECT_EQ((std::set<std::string>{ReadFile(to / "Scores/Pyramid (2).zvc"), ReadFile(to / "Scores/Pyramid (3).zvc")}),
              (std::set<std::string>{"old pyramid", "older"}));
    EXPECT_EQ(ReadFile(to / "Savegame/Evening.zvv"), "saved");
    EXPECT_FALSE(fs::exists(from / "Scores"));
    EXPECT_FALSE(fs::exists(from / "Savegame"));
    EXPECT_EQ(ReadFile(from / "Zorvek2D.ini"), "settings stay");

    // Done once, a second start finds nothing to do.
    EXPECT_TRUE(DataFolders::MoveUserFiles(from.string(), to.string(), {"Scores", "Savegame"}));
    EXPECT_EQ(FilesIn(to / "Scores").size(), 5u);
}

TEST_F(MoveUserFiles, FilesStayWhereTheyAreWhenTheNewFolderCannotBeMade) {
    const fs::path from = root / "config", to = root / "data";
    WriteFile(from / "Scores/Default.zvc", "scores");
    WriteFile(to / "Scores", "a file where the folder should be");
    EXPECT_FALSE(DataFolders::MoveUserFiles(from.string(), to.string(), {"Scores"}));
    EXPECT_EQ(ReadFile(from / "Scores/Default.zvc"), "scores");
}

// Another file system: no rename or link reaches it, so the file is copied
// whole before the original goes.
TEST_F(MoveUserFiles, CopiesAcrossFileSystems) {
    struct stat shm, tmp;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(root.c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    char pattern[] = "/dev/shm/zorvek-folders-XXXXXX";
    const fs::path from = mkdtemp(pattern);
    std::string big(300000, 'z');  // more than one read of the copy
    big[12345] = 'a';
    WriteFile(from / "Savegame/Long.zvv", big);
    WriteFile(root / "Savegame/Long.zvv", "a different game");
    EXPECT_TRUE(DataFolders::MoveUserFiles(from.string(), root.string(), {"Savegame"}));
    EXPECT_EQ(ReadFile(root / "Savegame/Long (2).zvv"), big);
    EXPECT_EQ(ReadFile(root / "Savegame/Long.zvv"), "a different game");
    EXPECT_EQ(FilesIn(root / "Savegame").size(), 2u);  // no copy left half way
    EXPECT_FALSE(fs::exists(from / "Savegame"));
    fs::remove_all(from);
}

// The core with a player's folder of its own, as the installed game has.
class PlayerFolders : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        player = root / "player";
        core->Shutdown();
        core = std::make_unique<TestView>();
        ASSERT_TRUE(core->SetupPaths(app.string(), user.string(), player.string()));
    }
    fs::path player;
};

TEST_F(PlayerFolders, ScoresAndSavedGamesOfTheSettingsFolderMoveToThePlayersFolder) {
    WriteFile(user / "Scores/Default.zvc", "scores");
    WriteFile(user / "Savegame/Mine.zvv", "game");
    TestView next;
    ASSERT_TRUE(next.SetupPaths(app.string(), user.string(), player.string()));
    EXPECT_EQ(next.board.scoresFolder, (player / "Scores/").string());
    EXPECT_EQ(next.board.saveFolder, (player / "Savegame/").string());
    EXPECT_EQ(ReadFile(player / "Scores/Default.zvc"), "scores");
    EXPECT_EQ(ReadFile(player / "Savegame/Mine.zvv"), "game");
    EXPECT_EQ(next.settingsPath, (user / "Zorvek2D.ini").string());
    EXPECT_FALSE(fs::exists(user / "Scores"));
}

TEST_F(PlayerFolders, MenusListBothFoldersOnceAndThePlayersFileOfASharedNameWins) {
    WriteFile(app / "Layouts/Default.zvl", "shipped");
    WriteFile(app / "Layouts/Zeta.zvl", "shipped");
    WriteFile(player / "Layouts/Default.zvl", "mine");
    WriteFile(player / "Layouts/mine.zvl", "mine");
    FileList list;
    core->ListFilesInMenu("*.zvl", core->board.layoutFolder, "", -1, 22000, list);
    std::vector<std::string> names;
    for (const FileEntry& entry : list) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Default.zvl", "mine.zvl", "Zeta.zvl"}));

    EXPECT_EQ(core->DataFile(core->board.layoutFolder, "Default.zvl"), (player / "Layouts/Default.zvl").string());
    EXPECT_EQ(core->DataFile(core->board.layoutFolder, "Zeta.zvl"), (app / "Layouts/Zeta.zvl").string());
    // Only the shipped folder holds it: the listing is the shipped one.
    core->ListFilesInMenu("*.png", core->tileSetsFolder, "", -1, 21000, list);
    EXPECT_TRUE(list.Empty());
}

// A name the settings give that lies only in the player's folder is kept;
// the language, the layout and the sounds are read from there.
TEST_F(PlayerFolders, SettingsKeepAndReadersOpenFilesOfThePlayersFolder) {
    AddDefaultData();
    WriteFile(player / "Layouts/Pyramid.zvl", ReadFile(ZORVEK_LAYOUTS_DIR "/Pyramid.zvl"));
    WriteFile(player / "Tilesets/Own.png", "x");
    WriteFile(player / "Sounds/Ding.wav", "x");
    WriteFile(player / "Language/Mine.txt", "NEW_GAME \"Go\"\n");
    WriteFile(core->settingsPath, "; " + core->title + " INI File, do not edit\n" +
                                      "\nLayout             = \"Pyramid.zvl\"\nTileSet            = \"Own.png\"" +
                                      "\nLanguage           = \"Mine.txt\"\nSound1             = \"Ding.wav\"" +
                                      "\nSound2             = \"Remove.wav\"" +
                                      "\nSoundEffects       = 1");
    ASSERT_TRUE(core->LoadSettings());
    EXPECT_EQ(core->board.layoutFile, "Pyramid.zvl");
    EXPECT_EQ(core->tileSetFile, "Own.png");
    EXPECT_EQ(core->languageFile, "Mine.txt");
    EXPECT_EQ(core->MenuTexts[Menu::NEW_GAME], "Go");
    EXPECT_EQ(core->board.selectSound, "Ding.wav");

    EXPECT_TRUE(core->board.LoadLayout());
    RecordingSound sound;
    core->board.sound = &sound;
    core->board.PlayEffect(kSelectEffect);
    core->board.PlayEffect(kRemoveEffect);
    core->board.sound = nullptr;
    EXPECT_EQ(sound.waves, (std::vector<std::string>{(player / "Sounds/Ding.wav").string(),
                                                     (app / "Sounds/Remove.wav").string()}));
}

TEST_F(PlayerFolders, PlayerFolderIsMadeOnDemandAndLayoutsAreWrittenThereOnly) {
    EXPECT_EQ(core->PlayerFolder("Tilesets"), (player / "Tilesets/").string());
    EXPECT_TRUE(fs::is_directory(player / "Tilesets"));

    fs::copy_file(ZORVEK_LAYOUTS_DIR "/Pyramid.zvl", app / "Layouts/Pyramid.zvl");
    core->board.layoutFile = "Pyramid.zvl";
    ASSERT_TRUE(core->board.LoadLayout());
    core->PlayerFolder("Layouts");
    core->board.layoutFile = "Copy.zvl";
    ASSERT_TRUE(core->board.SaveLayout());
    EXPECT_TRUE(fs::exists(player / "Layouts/Copy.zvl"));
    EXPECT_EQ(FilesIn(app / "Layouts"), (std::set<std::string>{"Pyramid.zvl"}));
}
