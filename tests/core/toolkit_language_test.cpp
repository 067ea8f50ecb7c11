// The toolkit's own texts follow the game's language without any generated
// system locale, and a German locale does not change a byte of the game's
// files. Headless: the toolkit's base library only.

#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <memory>

#include <wx/init.h>
#include <wx/translation.h>

#include "base/wx_utf8.h"
#include "core/toolkit_language.h"
#include "core_fixture.h"
#include "message_hook.h"

namespace {

std::string WxText(const char* english) { return ToUtf8(wxGetTranslation(english)); }

// What GTK's file chooser asks gettext for; GTK binds its domain to UTF-8.
std::string GtkText(const char* english) {
    bind_textdomain_codeset("gtk30", "UTF-8");
    return dgettext("gtk30", english);
}

// The toolkit's base for the whole program, as the game has it: with an
// application object the core switches the toolkit's language too.
class ToolkitLanguageTest : public CoreFixture {
protected:
    static void SetUpTestSuite() { toolkit = new wxInitializer; }
    static void TearDownTestSuite() {
        ApplyToolkitLanguage("en");
        delete toolkit;
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        CoreFixture::TearDown();
    }
    void AddShippedLanguages() {
        for (const char* name : {"English.txt", "Deutsch.txt"})
            std::filesystem::copy_file(std::filesystem::path(ZORVEK_LANGUAGE_DIR) / name, app / "Language" / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    static wxInitializer* toolkit;
};
wxInitializer* ToolkitLanguageTest::toolkit = nullptr;

TEST_F(ToolkitLanguageTest, CodeComesFromTheFileOrElseFromItsName) {
    ASSERT_TRUE(toolkit->IsOk());
    struct Case {
        const char* declared;
        const char* file;
        const char* code;
    };
    const Case cases[] = {
        {"", "Deutsch.txt", "de"},     {"", "Español.txt", "es"},  {"", "Français.txt", "fr"},
        {"", "Italiano.txt", "it"},    {"", "English.txt", "en"},  {"", "deutsch.TXT", "de"},
        {"", "German.txt", "de"},      // the English name
        {"", "Nederlands.txt", "nl"},  // a language we do not ship
        {"pt-BR", "Brasil.txt", "pt_BR"},
        {"de", "Hochdeutsch.txt", "de"},  // the line wins over the name
        {"", "Klingon.txt", ""},          // neither: the toolkit stays English
        // A line that is no language code is not taken into paths or LANGUAGE.
        {"../../../tmp/x", "Deutsch.txt", "de"},
        {"de:fr", "Klingon.txt", ""},
        {"de_DE/../x", "Klingon.txt", ""},
        {"sr_RS@latin", "Srpski.txt", "sr_RS@latin"},
        {"d", "Klingon.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ToolkitLanguageCode(c.declared, c.file), c.code);
    }
}

// Each shipped file names the language its name implies.
TEST_F(ToolkitLanguageTest, ShippedFilesNameTheirLanguage) {
    for (const auto& e : std::filesystem::directory_iterator(ZORVEK_LANGUAGE_DIR)) {
        if (e.path().extension() != ".txt") continue;
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        TestView core;
        core.languageFolder = ZORVEK_LANGUAGE_DIR;
        ASSERT_TRUE(core.LoadLanguageFile(name));
        EXPECT_FALSE(core.languageCode.empty());
        EXPECT_EQ(core.languageCode, ToolkitLanguageCode("", name));
    }
}

// The toolkit is English unless the chosen file is read and tells its
// language; English's own line does not stand for a file without one.
TEST_F(ToolkitLanguageTest, ToolkitIsEnglishUnlessTheChosenFileTellsItsLanguage) {
    WriteFile(app / "Language/English.txt", "LANGUAGECODE \"en\"\nNEW_GAME \"New game\"\n");
    WriteFile(app / "Language/Klingon.txt", "NEW_GAME \"chu' Quj\"\n");
    WriteFile(app / "Language/Deutsch.txt", "");
    core->languageFolder = (app / "Language").string();
    struct Case {
        const char* file;
        bool loaded;
    };
    for (const Case& c : {Case{"Klingon.txt", true}, Case{"Deutsch.txt", false}}) {
        SCOPED_TRACE(c.file);
        ApplyToolkitLanguage("fr");
        core->languageFile = c.file;
        EXPECT_EQ(core->LoadLanguage(), c.loaded);
        EXPECT_EQ(core->languageCode, "");
        EXPECT_EQ(WxText("&Yes"), "&Yes");
        EXPECT_EQ(GtkText("_Cancel"), "_Cancel");
    }
}

TEST_F(ToolkitLanguageTest, WxAndGtkTextsFollowTheLanguageAndComeBack) {
    struct Case {
        const char* code;
        const char* yes;     // wxWidgets' stock label
        const char* cancel;  // GTK's file chooser button
        const char* colour;  // GTK's colour chooser title
    };
    const Case cases[] = {
        {"de", "&Ja", "_Abbrechen", "Farbe auswählen"},
        {"es", "&Sí", "_Cancelar", "Seleccionar un color"},
        {"fr", "&Oui", "A_nnuler", "Sélectionner une couleur"},
        {"it", "&Si", "A_nnulla", "Seleziona una colore"},
        {"en", "&Yes", "_Cancel", "Select a Color"},
        {"", "&Yes", "_Cancel", "Select a Color"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const ToolkitLanguageResult result = ApplyToolkitLanguage(c.code);
        EXPECT_TRUE(result.wxTexts);
        EXPECT_TRUE(result.gtkTexts);
        EXPECT_EQ(WxText("&Yes"), c.yes);
        EXPECT_EQ(GtkText("_Cancel"), c.cancel);
        EXPECT_EQ(GtkText("Select a Color"), c.colour);
    }
    // Only the messages category changed: numbers are still written the C way.
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    EXPECT_STREQ(number, "1.5");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// The fonts load on a thread of their own from the start; the first change
// of language waits for them, then applies as ever.
TEST_F(ToolkitLanguageTest, FontsLoadingBesideTheFirstLanguageChange) {
    StartFontLoading();
    StartFontLoading();  // once only
    const ToolkitLanguageResult result = ApplyToolkitLanguage("de");
    EXPECT_TRUE(result.wxTexts);
    EXPECT_EQ(WxText("&Yes"), "&Ja");
    ApplyToolkitLanguage("en");
}

// A language the toolkit has no catalogue for keeps its texts English.
TEST_F(ToolkitLanguageTest, LanguageWithoutCatalogueLeavesTheToolkitEnglish) {
    ApplyToolkitLanguage("de");
    const ToolkitLanguageResult result = ApplyToolkitLanguage("tlh");
    EXPECT_FALSE(result.wxTexts);
    EXPECT_EQ(WxText("&Yes"), "&Yes");
    EXPECT_EQ(GtkText("_Cancel"), "_Cancel");
}

// The settings, a saved game and the hall of fame written in the "C" locale
// are read and written again, byte for byte, with the whole process in a
// German locale (decimal comma) and the game in German.
TEST_F(ToolkitLanguageTest, FilesStayByteExactInAGermanLocale) {
    MessageHook messages;  // none expected; a shown one would wait forever
    AddDefaultData();
    AddShippedLanguages();
    std::filesystem::copy_file(ZORVEK_LAYOUTS_DIR "/Default.zvl", app / "Layouts/Default.zvl",
                               std::filesystem::copy_options::overwrite_existing);
    core->languageFile = "English.txt";
    ASSERT_TRUE(core->LoadSettings());
    core->languageFile = "Deutsch.txt";
    core->removeTileTime = 750;
    core->playerName = "Jürgen Äpfel";
    ASSERT_TRUE(core->SaveSettings());
    const std::string settings = ReadFile(user / "Zorvek2D.ini");

    Board& board = core->board;
    board.layoutFile = "Default.zvl";
    ASSERT_TRUE(board.LoadLayout());
    board.SetRandomSeed(7);
    board.NewGame(4242);
    board.FindPairs(false);
    ASSERT_GT(board.pairCount, 0);
    board.RemovePair(board.pairs[0].a, board.pairs[0].b);
    board.ElapsedSeconds = 3725;
    const std::string game = (user / "game.zvv").string();
    ASSERT_TRUE(board.SaveGame(game));
    const std::string saved = ReadFile(game);
    board.scores[0] = ScoreEntry{"Jürgen Äpfel", Board::FormatTime(3725), 3725, 2, 1};
    ASSERT_TRUE(board.SaveScores());
    const std::filesystem::path scoresPath = std::filesystem::path(board.scoresFolder) / board.scoresFile;
    const std::string scores = ReadFile(scoresPath);

    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale here (tools/setup.sh generates it)";
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    ASSERT_STREQ(number, "1,5");

    TestView next;
    ASSERT_TRUE(next.SetupPaths(app.string(), user.string()));
    ASSERT_TRUE(next.LoadSettings());
    EXPECT_EQ(next.languageCode, "de");
    EXPECT_EQ(WxText("&Yes"), "&Ja");
    ASSERT_TRUE(next.SaveSettings());
    EXPECT_EQ(ReadFile(user / "Zorvek2D.ini"), settings);

    ASSERT_TRUE(next.board.LoadGame(game));
    const std::string again = (user / "again.zvv").string();
    ASSERT_TRUE(next.board.SaveGame(again));
    EXPECT_EQ(ReadFile(again), saved);

    next.board.layoutFile = "Default.zvl";
    next.board.LoadScores();
    EXPECT_EQ(next.board.scores[0].name, "Jürgen Äpfel");
    ASSERT_TRUE(next.board.SaveScores());
    EXPECT_EQ(ReadFile(scoresPath), scores);
    next.Shutdown();
    EXPECT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
}

}  // namespace
