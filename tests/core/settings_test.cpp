#include "core_fixture.h"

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

TEST_F(SettingsTest, FileOfAnotherVersionOrEditionIsIgnoredAsAWhole) {
    const std::string headers[] = {
        "; Zorvek 4.1c 2D INI File, do not edit\n",
        kOtherEdition,
        "; Zorvek 4.1d\n",
        "Zorvek 4.1d 2D INI File\n",
    };
    for (const std::string& header : headers) {
        SCOPED_TRACE(header);
        Settings(header + "\nEasyMode           = 0\nLayout             = \"Other.zvl\"");
        EXPECT_FALSE(core->IsSettingsFileCurrent());
        core->board.EasyMode = true;
        ASSERT_TRUE(core->LoadSettings());
        EXPECT_TRUE(core->board.EasyMode);
        EXPECT_TRUE(core->viewLines.empty());
    }
    // The title alone, with nothing after it, is not a settings file either;
    // a header with a CR LF line end is.
    Settings(kHeader.substr(0, kHeader.find(" INI")));
    EXPECT_FALSE(core->IsSettingsFileCurrent());
    Settings(kHeader.substr(0, kHeader.find(" INI")) + "\r\nEasyMode = 0");
    EXPECT_TRUE(core->IsSettingsFileCurrent());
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
        user / "Savegame" / "Game.zvv.zzzzzz", app / "Layouts" / "Mine.zvl.000aaa"};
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
