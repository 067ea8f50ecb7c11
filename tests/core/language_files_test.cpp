// Every language file we ship defines every key of the four text tables, and
// nothing the game does not know.

#include <set>

#include "core_fixture.h"
#include "base/text_file.h"
#include "core/toolkit_language.h"

namespace {

std::set<std::string> KnownKeys() {
    std::set<std::string> keys;
    for (const char* k : kMenuKeys) keys.insert(k);
    for (const char* k : kToolKeys) keys.insert(k);
    for (const char* k : kMessageKeys) keys.insert(k);
    for (const char* k : kLabelKeys) keys.insert(k);
    for (const char* k : kExtraKeys) keys.insert(k);
    keys.insert(kLanguageCodeKey);
    return keys;
}

// Looks at the folder itself and not below it, in no fixed order. A name ending in .TXT would be
// passed over, as the comparison is case-sensitive.
std::vector<std::filesystem::path> ShippedLanguageFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(ZORVEK_LANGUAGE_DIR))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
    return files;
}

// The tests below take whatever files they find and would not notice that English, the fallback
// for missing keys, is gone.
TEST(ShippedLanguageFiles, EnglishIsThere) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ZORVEK_LANGUAGE_DIR) / "English.txt"));
}

TEST(ShippedLanguageFiles, DefineEveryKeyAndNothingUnknown) {
    const std::set<std::string> known = KnownKeys();
    // A set drops duplicates, so the sizes agree just when no key stands in two tables or twice in
    // one. The extra 1 is kLanguageCodeKey.
    ASSERT_EQ(known.size(),
              std::size_t(kMenuTextCount + kToolTextCount + kMessageTextCount + kLabelTextCount + kExtraTextCount + 1));
    // With an empty folder the loop would pass without checking anything.
    ASSERT_FALSE(ShippedLanguageFiles().empty());
    for (const auto& path : ShippedLanguageFiles()) {
        SCOPED_TRACE(path.filename().string());
        std::string text;
        ASSERT_TRUE(ReadTextFile(path.string(), text));
        std::set<std::string> found;
        for (const std::string& line : SplitLines(text)) {
            // Index 0 of an empty string is a null character, so the first test is valid on blank
            // lines.
            if (line[0] == ';' || Trim(line).empty()) continue;
            // The key ends at the first space. Without one, substr takes the whole line, which is
            // then reported as lacking a text.
            const std::size_t space = line.find(' ');
            const std::string key = TrimRight(line.substr(0, space));
            EXPECT_NE(space, std::string::npos) << "line without a text: " << line;
            EXPECT_TRUE(known.count(key)) << "unknown key " << key;
            EXPECT_FALSE(found.count(key)) << "key given twice: " << key;
            found.insert(key);
        }
        for (const std::string& key : known) EXPECT_TRUE(found.count(key)) << "missing key " << key;
    }
}

// The same files through the game's own reader: every table entry filled.
TEST(ShippedLanguageFiles, FillEveryTableEntry) {
    for (const auto& path : ShippedLanguageFiles()) {
        SCOPED_TRACE(path.filename().string());
        // A fresh core for each file, so that an entry missing here is not covered by the text of
        // the file before.
        TestView core;
        core.languageFolder = ZORVEK_LANGUAGE_DIR;
        ASSERT_TRUE(core.LoadLanguageFile(path.filename().string()));
        auto check = [](const std::string* table, int count, const char* const* keys) {
            for (int i = 0; i < count; ++i) EXPECT_FALSE(table[i].empty()) << keys[i];
        };
        check(core.MenuTexts, kMenuTextCount, kMenuKeys);
        check(core.ToolTexts, kToolTextCount, kToolKeys);
        check(core.MessageTexts, kMessageTextCount, kMessageKeys);
        check(core.LabelTexts, kLabelTextCount, kLabelKeys);
        check(core.ExtraTexts, kExtraTextCount, kExtraKeys);
    }
}

}  // namespace
