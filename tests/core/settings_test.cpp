#include "core_fixture.h"
#include "file_permissions.h"

namespace {

#if defined(ZORVEK_3D)
const std::string kHeader = "; Zorvek 4.1d GL INI File, do not edit\n";
const std::string kOtherEdition = "; Zorvek 4.1d 2D INI File, do not edit\n";
#else
const std::string kHeader = "; Zorvek 4.1d 2D INI File, do not edit\n";
const std::string kOtherEdition = "; Zorvek 4.1d GL INI File, do not edit\n";
#endif

class SettingsTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        AddDefaultData();
        core->languageFile = "English.txt";
    }
    void Settings(const std::string& text) { WriteFile(user / SettingsName(), text); }
    static std::string SettingsName() {
#if defined(ZORVEK_3D)
        return "Zorvek3D.ini";
#else
        return "Zorvek2D.ini";
#endif
    }
};

TEST_F(SettingsTest, FirstStartUsesTheDefaults) {
    ASSERT_FALSE(core->IsSettingsFileCurrent());
    core->board.SoundEffects = true;
    core->musicFile = "Song.mid";
    ASSERT_TRUE(core->LoadSettings());
    EXPECT_EQ(core->backgroundColor, (Colour{0, 160, 0, 255}));
    EXPECT_EQ(core->sidesColor, (Colour{184, 120, 24, 255}));
    EXPECT_TRUE(core->board.EasyMode);
    EXPECT_FALSE(core->board.SoundEffects);
    EXPECT_EQ(core->board.PairListLimit, 50);
    EXPECT_EQ(core->removeTileTime, 500);
    EXPECT_TRUE(core->showChrono && core->shadows && core->messageBoxWhenLose && core->removalEffect);
    EXPECT_EQ(core->link.Size(), std::make_pair(0, 0));
    EXPECT_EQ(core->MaxMenuFiles, 25);
    EXPECT_EQ(core->board.layoutFile, "Default.zvl");
    EXPECT_EQ(core->tileSetFile, "Numbers.png");
    EXPECT_EQ(core->backgroundFile, "Fujiyama.jpg");
    EXPECT_EQ(core->sideTextureFile, "Side_Wood.png");
    EXPECT_EQ(core->board.selectSound, "Select.wav");
    EXPECT_EQ(core->board.removeSound, "Remove.wav");
    EXPECT_EQ(core->board.besideSound, "Beside.wav");
    EXPECT_EQ(core->musicFile, "");
    EXPECT_EQ(core->languageFile, "English.txt");
    EXPECT_EQ(core->MenuTexts[Menu::NEW_GAME], "New game");
    EXPECT_TRUE(core->viewLines.empty());
}

TEST_F(SettingsTest, WrittenFileIsExact) {
    ASSERT_TRUE(core->LoadSettings());
    core->viewSection = "\n\n; view";
    ASSERT_TRUE(core->SaveSettings());
    const std::string expected = kHeader +
        "\nBackgroundColor    = 0 160 0"
        "\nSidesColor         = 184 120 24"
        "\nEasyMode           = 1"
        "\nRemoveTileTime     = 500"
        "\nShowChrono         = 1"
        "\nShadows            = 1"
        "\nRemovalEffect      = 1"
        "\nLanguage           = \"English.txt\""
        "\nLayout             = \"Default.zvl\""
        "\nTileSet            = \"Numbers.png\""
        "\nBackground         = \"Fujiyama.jpg\""
        "\nSideTexture        = \"Side_Wood.png\""
        "\nSoundEffects       = 0"
        "\nSound1             = \"Select.wav\""
        "\nSound2             = \"Remove.wav\""
        "\nSound3             = \"Beside.wav\""
        "\nMusic              = none"
        "\nPlayerName         = none"
        "\nWindowXSize        = 0"
        "\nWindowYSize        = 0"
        "\nMessageBoxWhenLose = 1"
#if defined(ZORVEK_2D)
        "\nBorderSize         = 5"
        "\nShadowSize         = 10"
#endif
        "\n\n; view";
    EXPECT_EQ(ReadFile(user / SettingsName()), expected);
}

TEST_F(SettingsTest, ChangedValuesSurviveARestart) {
    ASSERT_TRUE(core->LoadSettings());
    WriteFile(app / "Sounds/Song.mid", "x");
    WriteFile(app / "Language/Deutsch.txt", "NEW_GAME \"Neues Spiel\"\n");
    core->backgroundColor = Colour{1, 2, 3, 255};
    core->sidesColor = Colour{4, 5, 6, 255};
    core->board.EasyMode = false;
    core->removeTileTime = 120;
    core->showChrono = core->shadows = core->removalEffect = core->messageBoxWhenLose = false;
    core->languageFile = "Deutsch.txt";
    core->backgroundFile.clear();
    core->board.SoundEffects = true;
    core->board.removeSound.clear();
    core->musicFile = "Song.mid";
    core->playerName = "Zoë \"Z\"\nLayout = \"evil\"";
    core->link.SetWidth(800);
    core->link.SetHeight(600);
    core->borderSize = 7;
    core->shadowSize = 12;
    ASSERT_TRUE(core->SaveSettings());

    TestView next;
    ASSERT_TRUE(next.SetupPaths(app.string(), user.string()));
    ASSERT_TRUE(next.IsSettingsFileCurrent());
    ASSERT_TRUE(next.LoadSettings());
    EXPECT_EQ(next.backgroundColor, (Colour{1, 2, 3, 255}));
    EXPECT_EQ(next.sidesColor, (Colour{4, 5, 6, 255}));
    EXPECT_FALSE(next.board.EasyMode);
    EXPECT_EQ(next.removeTileTime, 120);
    EXPECT_FALSE(next.showChrono || next.shadows || next.removalEffect || next.messageBoxWhenLose);
    EXPECT_EQ(next.languageFile, "Deutsch.txt");
    EXPECT_EQ(next.MenuTexts[Menu::NEW_GAME], "Neues Spiel");
    EXPECT_EQ(next.board.layoutFile, "Default.zvl");
    EXPECT_EQ(next.backgroundFile, "");
    EXPECT_TRUE(next.board.SoundEffects);
    EXPECT_EQ(next.board.removeSound, "");
    EXPECT_EQ(next.musicFile, "Song.mid");
    EXPECT_EQ(next.playerName, "Zoë \"Z\" Layout = \"evil\"");  // a line break cannot start a new key
    EXPECT_EQ(next.link.Size(), std::make_pair(800, 600));
#if defined(ZORVEK_2D)
    EXPECT_EQ(next.borderSize, 7);
    EXPECT_EQ(next.shadowSize, 12);
#else
    EXPECT_EQ(next.borderSize, 5) << "only the 2D edition keeps the sprite sizes";
#endif
    next.Shutdown();
}

// A player who updates the game keeps the settings: a file of another
// version of this edition is read (it still counts as a first start, whose
// language choice stays). Another edition's file, or anything else, is not.
TEST_F(SettingsTest, FileOfAnotherVersionIsReadAnotherEditionIgnored) {
#if defined(ZORVEK_3D)
    const std::string olderVersion = "; Zorvek 4.1c GL INI File, do not edit\n";
#else
    const std::string olderVersion = "; Zorvek 4.1c 2D INI File, do not edit\n";
#endif
    const struct {
        std::string header;
        bool read;
    } cases[] = {
        {olderVersion, true}, {kOtherEdition, false}, {"; Zorvek 4.1d\n", false}, {"Zorvek 4.1d 2D INI File\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        Settings(c.header + "\nEasyMode           = 0\nLanguage           = \"Other.txt\"");
        EXPECT_FALSE(core->IsSettingsFileCurrent());
        core->board.EasyMode = true;
        core->viewLines.clear();
        core->languageFile = "English.txt";
        ASSERT_TRUE(core->LoadSettings());
        EXPECT_EQ(core->board.EasyMode, !c.read);
        EXPECT_EQ(core->viewLines.empty(), !c.read);
        EXPECT_EQ(core->languageFile, "English.txt");
    }
    // The title alone, with nothing after it, is not a settings file either;
    // a header with a CR LF line end is.
    Settings(kHeader.substr(0, kHeader.find(" INI")));
    EXPECT_FALSE(core->IsSettingsFileCurrent());
    Settings(kHeader.substr(0, kHeader.find(" INI")) + "\r\nEasyMode = 0");
    EXPECT_TRUE(core->IsSettingsFileCurrent());
}

// A settings file the player cannot read (mode 000) was taken for a first
// start and overwritten at exit. It is left alone, and the player told once.
TEST_F(SettingsTest, UnreadableFileIsLeftAsItIs) {
    ReadPermissionsApply asPlayer;
    const std::string original = kHeader + "\nEasyMode           = 0";
    Settings(original);
    const auto path = user / SettingsName();
    std::filesystem::permissions(path, std::filesystem::perms::none);
    EXPECT_TRUE(core->IsSettingsFileUnreadable());
    ASSERT_TRUE(core->LoadSettings());
    EXPECT_TRUE(core->board.EasyMode) << "defaults in use";
    EXPECT_TRUE(core->SaveSettings());
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadFile(path), original);
}

// An empty or damaged translation named in the settings stopped every start
// with "No language file found". English takes its place.
TEST_F(SettingsTest, UnusableLanguageFileFallsBackToEnglish) {
    for (const std::string& content : {std::string(), std::string(5 * 1024 * 1024, 'x')}) {
        SCOPED_TRACE(content.size());
        WriteFile(app / "Language/Broken.txt", content);
        Settings(kHeader + "\nLanguage           = \"Broken.txt\"");
        ASSERT_TRUE(core->LoadSettings());
        EXPECT_EQ(core->languageFile, "English.txt");
        EXPECT_EQ(core->MenuTexts[Menu::NEW_GAME], "New game");
    }
}

TEST_F(SettingsTest, LineRules) {
    struct Case {
        const char* line;
        std::function<void(const TestView&)> check;
    };
    const Case cases[] = {
        {"BackgroundColor    = 10 20", [](auto& c) { EXPECT_EQ(c.backgroundColor, (Colour{0, 160, 0, 255})); }},
        {"BackgroundColor    = 300  20 30 40",
         [](auto& c) { EXPECT_EQ(c.backgroundColor, (Colour{44, 20, 30, 255})); }},
        {"EasyMode=0", [](auto& c) { EXPECT_TRUE(c.board.EasyMode) << "no space: not a setting"; }},
        {"EasyMode = yes", [](auto& c) { EXPECT_FALSE(c.board.EasyMode); }},
        {"EasyMode = 1\r", [](auto& c) { EXPECT_TRUE(c.board.EasyMode); }},
        {"easymode = 0", [](auto& c) { EXPECT_TRUE(c.board.EasyMode) << "keys are case-sensitive"; }},
        {"Shadows = 0\r", [](auto& c) { EXPECT_FALSE(c.shadows); }},
        {"ShowChrono 0", [](auto& c) { EXPECT_FALSE(c.showChrono) << "without '=' the whole line is the value"; }},
        {"RemoveTileTime = 250ms", [](auto& c) { EXPECT_EQ(c.removeTileTime, 250); }},
        {"Music = none", [](auto& c) { EXPECT_EQ(c.musicFile, ""); }},
        {"Music = \"none\"", [](auto& c) { EXPECT_EQ(c.musicFile, ""); }},
        {"Music = \"Gone.mid\"", [](auto& c) { EXPECT_EQ(c.musicFile, ""); }},
        {"Layout = \"Gone.zvl\"", [](auto& c) { EXPECT_EQ(c.board.layoutFile, "Default.zvl"); }},
        {"Layout = \"../Layouts/Default.zvl\"", [](auto& c) { EXPECT_EQ(c.board.layoutFile, "Default.zvl"); }},
        {"Layout = \"/etc/passwd\"", [](auto& c) { EXPECT_EQ(c.board.layoutFile, "Default.zvl"); }},
        {"Background = none", [](auto& c) { EXPECT_EQ(c.backgroundFile, ""); }},
        {"PlayerName = \"Ann \"Q\" Lee\"", [](auto& c) { EXPECT_EQ(c.playerName, "Ann \"Q\" Lee"); }},
        {"PlayerName = none", [](auto& c) { EXPECT_EQ(c.playerName, ""); }},
        {"Language = \"Gone.txt\"", [](auto& c) { EXPECT_EQ(c.languageFile, "English.txt"); }},
        {"TileSet = \"numbers.PNG\"", [](auto& c) { EXPECT_EQ(c.tileSetFile, "Numbers.png"); }},
        {"; EasyMode = 0", [](auto& c) { EXPECT_TRUE(c.board.EasyMode); }},
        // Numbers outside what the options dialog offers mean the default:
        // huge sizes once overflowed the sprite sizes or froze the window.
        {"RemoveTileTime = 2147483647", [](auto& c) { EXPECT_EQ(c.removeTileTime, 500); }},
        {"RemoveTileTime = -1", [](auto& c) { EXPECT_EQ(c.removeTileTime, 500); }},
        {"RemoveTileTime = 10000", [](auto& c) { EXPECT_EQ(c.removeTileTime, 10000); }},
        {"RemoveTileTime = 0", [](auto& c) { EXPECT_EQ(c.removeTileTime, 0); }},
        {"WindowXSize = 100000", [](auto& c) { EXPECT_EQ(c.link.Width(), 0); }},
        {"WindowYSize = -5", [](auto& c) { EXPECT_EQ(c.link.Height(), 0); }},
        {"WindowXSize = 1024", [](auto& c) { EXPECT_EQ(c.link.Width(), 1024); }},
#if defined(ZORVEK_2D)
        {"ShadowSize = 2147483647", [](auto& c) { EXPECT_EQ(c.shadowSize, 10); }},
        {"ShadowSize = 15000", [](auto& c) { EXPECT_EQ(c.shadowSize, 10); }},
        {"ShadowSize = 25", [](auto& c) { EXPECT_EQ(c.shadowSize, 25); }},
        {"ShadowSize = 1", [](auto& c) { EXPECT_EQ(c.shadowSize, 10); }},
        {"BorderSize = 100000", [](auto& c) { EXPECT_EQ(c.borderSize, 5); }},
        {"BorderSize = 2", [](auto& c) { EXPECT_EQ(c.borderSize, 2); }},
        {"BorderSize = -3", [](auto& c) { EXPECT_EQ(c.borderSize, 5); }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Settings(kHeader + "\n" + c.line);
        core->viewLines.clear();
        ASSERT_TRUE(core->LoadSettings());
        c.check(*core);
    }
}

TEST_F(SettingsTest, EveryKeyLineReachesTheView) {
    Settings(kHeader + "\nEasyMode           = 0\n\n; 3D values\nview2D           = 1\nNoSpace\nab");
    ASSERT_TRUE(core->LoadSettings());
    EXPECT_EQ(core->viewLines, (std::vector<std::string>{"EasyMode|0", "view2D|1"}));
}

TEST_F(SettingsTest, FindDefaultFile) {
    WriteFile(app / "Layouts/default.ZVL", "x");
    std::filesystem::remove(app / "Layouts/Default.zvl");
    const std::string layouts = (app / "Layouts").string();
    EXPECT_EQ(Zorvek::FindDefaultFile("*.zvl", layouts, "Default.zvl"), "default.ZVL");
    EXPECT_EQ(Zorvek::FindDefaultFile("*.txt", layouts, "Default.zvl"), "");
    EXPECT_EQ(Zorvek::FindDefaultFile("*.zvl", (app / "Nowhere").string(), "Default.zvl"), "");
    EXPECT_EQ(Zorvek::FindDefaultFile("*.bmp;*.jpg;*.png", (app / "Tilesets").string(), "Numbers.png"), "Numbers.png");
    std::filesystem::create_directories(app / "Layouts/Folder.zvl");
    EXPECT_EQ(Zorvek::FindDefaultFile("*.zvl", layouts, "Folder.zvl"), "") << "a folder is no file";
}

}  // namespace

namespace {

// A crash during an atomic write leaves its temporary behind; the next
// start removes those of our names that are older than a minute.
TEST_F(SettingsTest, StartUpRemovesStaleTemporariesOfOurFiles) {
    const std::filesystem::path stale[] = {
        user / (SettingsName() + ".a1b2c3"), user / "Scores" / "Default.zvc.Q9w8e7",
        user / "Savegame" / "Game.zvv.zzzzzz", user / "Layouts" / "Mine.zvl.000aaa"};
    const std::filesystem::path kept[] = {
        user / "Savegame" / "Fresh.zvv.abcdef", user / "Savegame" / "notes.txt.abcdef",
        user / "Scores" / "Default.zvc"};
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const auto& path : stale) {
        WriteFile(path, "x");
        std::filesystem::last_write_time(path, old);
    }
    for (const auto& path : kept) WriteFile(path, "x");
    std::filesystem::last_write_time(kept[1], old);
    ASSERT_TRUE(core->SetupPaths(app.string(), user.string()));
    for (const auto& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

}  // namespace

// The preferences live in their own file: the settings file is not touched
// by them, and a damaged value means the default rather than a lost file.
TEST_F(SettingsTest, PreferencesKeepTheirOwnFile) {
    ASSERT_TRUE(core->LoadSettings());
    EXPECT_TRUE(core->preferences.fitBoard);
    EXPECT_TRUE(core->preferences.lostNotice);
    core->preferences.fitBoard = false;
    ASSERT_TRUE(core->SaveSettings());
    const std::string settings = ReadFile(user / SettingsName());
    EXPECT_EQ(settings.find("Fit"), std::string::npos);

    core->preferences = Preferences();
    ASSERT_TRUE(core->LoadSettings());
    EXPECT_FALSE(core->preferences.fitBoard);
    EXPECT_TRUE(core->preferences.lostNotice);

    const struct {
        const char* text;
        bool fitBoard;
    } cases[] = {
        {"[Board]\nFitToWindow=0\n", false},
        {"[Board]\nFitToWindow=7\n", true},
        {"[Board]\nFitToWindow=yes please\n", true},
        {"\xff\xfe\x00garbage[[[\n", true},
        {"", true},
    };
    for (const auto& c : cases) {
        WriteFile(user / "Preferences.ini", c.text);
        ASSERT_TRUE(core->LoadSettings()) << c.text;
        EXPECT_EQ(core->preferences.fitBoard, c.fitBoard) << c.text;
        EXPECT_TRUE(core->preferences.lostNotice) << c.text;
    }
}
