/*
 * Checks how the core turns a language file into its text tables: which lines count, how the bytes
 * are decoded, which help archive goes with the file and what happens when a file cannot be used.
 * The tests write small files into the fixture's language folder, load them and compare single
 * table entries. LoadLanguageFile is given the name of one file, whereas LoadLanguage starts from
 * languageFile and fills gaps from English. Encode supplies the bytes for the UTF-16 and UTF-32
 * cases.
 */
#include "core_fixture.h"
#include "base/text_file.h"
#include "fifo_reader.h"

namespace {

class LanguageTest : public CoreFixture {
protected:
    void Language(const std::string& name, const std::string& bytes) { WriteFile(app / "Language" / name, bytes); }
};

// Encodes text as UTF-16 or UTF-32 of either byte order, with its mark.
std::string Encode(const std::u32string& text, int width, bool big) {
    std::vector<std::uint32_t> units;
    for (char32_t c : text) {
        // UTF-16 has no single unit for characters above U+FFFF and needs a surrogate pair.
        // U+1F004 less 0x10000 is 0xF004; its upper bits give 0xD83C and its lower ten bits
        // 0xDC04.
        if (width == 2 && c > 0xFFFF) {
            units.push_back(0xD800 + ((c - 0x10000) >> 10));
            units.push_back(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units.push_back(c);
        }
    }
    units.insert(units.begin(), 0xFEFF);
    std::string bytes;
    for (std::uint32_t u : units)
        for (int i = 0; i < width; ++i) {
            // The mark 0xFEFF in two bytes comes out as FE FF with shifts 8 and 0 when big, and as
            // FF FE with 0 and 8 otherwise.
            const int shift = big ? 8 * (width - 1 - i) : 8 * i;
            bytes += static_cast<char>((u >> shift) & 0xFF);
        }
    return bytes;
}

TEST_F(LanguageTest, LineRules) {
    Language("Test.txt",
             "; HINT \"comment\"\n"
             "NEW_GAME \"New game\tF2\"\n"
             "new_game \"lower case key\"\n"
             "UNDO\"no space\"\n"
             "T_UNDO   \"  spaced  \"  \n"
             "SHUFFLE \"first\"\n"
             "SHUFFLE \"second\"\n"
             "MesUndo \"\"\n"
             "Tiles \u201CSteine\u201D\n"  // typographic quotes: dropped as characters, not bytes
             "UNKNOWN_KEY \"ignored\"\n"
             "HINT\t \"tab before the space\"\n"
             "\n\nPAUSE_CHRONO \"Pause\"");
    ASSERT_TRUE(core->LoadLanguageFile("Test.txt"));
    // The lower-case key on the next line must not replace this text, as keys are case-sensitive.
    EXPECT_EQ(core->MenuTexts[Menu::NEW_GAME], "New game\tF2");
    EXPECT_EQ(core->MenuTexts[Menu::UNDO], "");
    EXPECT_EQ(core->ToolTexts[Tool::T_UNDO], "  spaced  ");
    EXPECT_EQ(core->MenuTexts[Menu::SHUFFLE], "second");
    // Empty quotes are kept as two characters rather than giving an empty text.
    EXPECT_EQ(core->MessageTexts[Message::MesUndo], "\"\"");
    EXPECT_EQ(core->LabelTexts[Label::Tiles], "Steine");
    EXPECT_EQ(core->MenuTexts[Menu::HINT], "tab before the space");
    EXPECT_EQ(core->MenuTexts[Menu::PAUSE_CHRONO], "Pause");
}

TEST_F(LanguageTest, TranslationFallsBackToEnglishForMissingKeys) {
    Language("English.txt", "NEW_GAME \"New game\"\nHINT \"Hint\"\n");
    Language("Deutsch.txt", "NEW_GAME \"Neues Spiel\"\n");
    core->languageFile = "Deutsch.txt";
    ASSERT_TRUE(core->LoadLanguage());
    EXPECT_EQ(core->MenuTexts[Menu::NEW_GAME], "Neues Spiel");
    EXPECT_EQ(core->MenuTexts[Menu::HINT], "Hint");
}

TEST_F(LanguageTest, EnglishInOtherLettersIsLoadedOnce) {
    Language("English.txt", "HINT \"from English.txt\"\n");
    Language("ENGLISH.TXT", "NEW_GAME \"upper case file\"\n");
    core->languageFile = "ENGLISH.TXT";
    ASSERT_TRUE(core->LoadLanguage());
    EXPECT_EQ(core->MenuTexts[Menu::NEW_GAME], "upper case file");
    // Had English.txt been loaded first as the fallback, this would hold its hint. The test needs
    // a file system that tells the two names apart.
    EXPECT_EQ(core->MenuTexts[Menu::HINT], "");
}

TEST_F(LanguageTest, EncodingsAndLineEnds) {
    const std::u32string text = U"NEW_GAME \"Partie \u00E0 \U0001F004\"\r\nHINT \"Indice\"\r\n";
    const std::string expected = "Partie \xC3\xA0 \xF0\x9F\x80\x84";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-16 LE", Encode(text, 2, false)},
        {"UTF-16 BE", Encode(text, 2, true)},
        {"UTF-32 LE", Encode(text, 4, false)},
        {"UTF-32 BE", Encode(text, 4, true)},
        {"UTF-8 with mark", "\xEF\xBB\xBFNEW_GAME \"" + expected + "\"\r\nHINT \"Indice\"\r\n"},
        {"UTF-8 without mark", "NEW_GAME \"" + expected + "\"\r\nHINT \"Indice\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Language("Test.txt", c.bytes);
        // The cases expect the same texts, so one that loads nothing could otherwise pass on the
        // texts of the case before.
        core->MenuTexts[Menu::NEW_GAME].clear();
        core->MenuTexts[Menu::HINT].clear();
        ASSERT_TRUE(core->LoadLanguageFile("Test.txt"));
        EXPECT_EQ(core->MenuTexts[Menu::NEW_GAME], expected);
        EXPECT_EQ(core->MenuTexts[Menu::HINT], "Indice");
    }
    // Broken bytes cost one character each, not the rest of the file.
    Language("Test.txt", "NEW_GAME \"a\xFF\xC3" "b\"\nHINT \"ok\"\n");
    ASSERT_TRUE(core->LoadLanguageFile("Test.txt"));
    // FF and the C3 cut off by the b each become U+FFFD, in UTF-8 EF BF BD, and the b survives.
    // The literal is split because b would be read as a further hex digit.
    EXPECT_EQ(core->MenuTexts[Menu::NEW_GAME], "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
    EXPECT_EQ(core->MenuTexts[Menu::HINT], "ok");
}

TEST_F(LanguageTest, UnreadableOrEmptyFileChangesNothing) {
    core->MenuTexts[Menu::HINT] = "kept";
    EXPECT_FALSE(core->LoadLanguageFile("Missing.txt"));
    Language("Empty.txt", "");
    EXPECT_FALSE(core->LoadLanguageFile("Empty.txt"));
    EXPECT_FALSE(core->LoadLanguageFile("../Layouts/Default.zvl"));
    EXPECT_EQ(core->MenuTexts[Menu::HINT], "kept");

    core->languageFile = "Missing.txt";
    EXPECT_FALSE(core->LoadLanguage());
}

// Pipes in the language folder: neither the texts nor the help book may
// wait for a writer.
TEST_F(LanguageTest, PipesAreRefusedAtOnce) {
    const std::string folder = (app / "Language").string();
    ExpectFifoRefusedPromptly(folder + "/Pipe.txt", [&] { return core->LoadLanguageFile("Pipe.txt"); });
    Language("Deutsch.txt", "HINT \"Tipp\"\n");
    ExpectFifoRefusedPromptly(folder + "/Deutsch.zip", [&] {
        // False when the texts load and the pipe is not taken as the help book, which is the
        // refusal wanted here.
        return !core->LoadLanguageFile("Deutsch.txt") || core->languageHelpFile == "Deutsch.zip";
    });
}

TEST_F(LanguageTest, HelpArchiveName) {
    Language("Deutsch.txt", "HINT \"Tipp\"\n");
    Language("Italiano.txt", "HINT \"Aiuto\"\n");
    Language("Deutsch.zip", "zip");
    ASSERT_TRUE(core->LoadLanguageFile("Deutsch.txt"));
    EXPECT_EQ(core->languageHelpFile, "Deutsch.zip");
    ASSERT_TRUE(core->LoadLanguageFile("Italiano.txt"));
    // The archive found for Deutsch must not linger when the next language has none.
    EXPECT_EQ(core->languageHelpFile, "") << "no English.zip either";
    Language("English.zip", "zip");
    ASSERT_TRUE(core->LoadLanguageFile("Italiano.txt"));
    EXPECT_EQ(core->languageHelpFile, "English.zip");
    Language("Plain", "HINT \"x\"\n");
    Language("Plain.zip", "zip");
    ASSERT_TRUE(core->LoadLanguageFile("Plain"));
    EXPECT_EQ(core->languageHelpFile, "Plain.zip");
}

}  // namespace
