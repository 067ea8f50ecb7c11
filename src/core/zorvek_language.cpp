// The texts of the current language, read from the language files.

#include <unordered_map>

#include <wx/app.h>

#include "base/text_file.h"
#include "base/paths.h"
#include "core/toolkit_language.h"
#include "core/zorvek.h"

namespace {

// Every key of the five tables, with the entry it fills.
const std::unordered_map<std::string, std::string*> KeyTable(Zorvek& z) {
    std::unordered_map<std::string, std::string*> table;
    for (int i = 0; i < kMenuTextCount; ++i) table[kMenuKeys[i]] = &z.MenuTexts[i];
    for (int i = 0; i < kToolTextCount; ++i) table[kToolKeys[i]] = &z.ToolTexts[i];
    for (int i = 0; i < kMessageTextCount; ++i) table[kMessageKeys[i]] = &z.MessageTexts[i];
    for (int i = 0; i < kLabelTextCount; ++i) table[kLabelKeys[i]] = &z.LabelTexts[i];
    for (int i = 0; i < kExtraTextCount; ++i) table[kExtraKeys[i]] = &z.ExtraTexts[i];
    table[kLanguageCodeKey] = &z.languageCode;
    return table;
}

}  // namespace

bool Zorvek::LoadLanguage() {
    if (!EqualsNoCase(languageFile, ZorvekFiles::kDefaultLanguage)) LoadLanguageFile(ZorvekFiles::kDefaultLanguage);
    // English's code must not stand for a file that names none.
    languageCode.clear();
    const bool loaded = LoadLanguageFile(languageFile);
    // Headless tools and tests read texts without the toolkit running. A
    // file that could not be read leaves the game, and so the toolkit, English.
    if (wxAppConsole::GetInstance() != nullptr)
        ApplyToolkitLanguage(loaded ? ToolkitLanguageCode(languageCode, languageFile) : std::string());
    // A language file older than this version's own features leaves their
    // texts empty; a menu entry needs some label. A missing singular form
    // stays empty: the plural is shown.
    for (int i = 0; i < kExtraTextCount; ++i)
        if (ExtraTexts[i].empty() && i != Extra::HINTONE && i != Extra::SHUFFLEONE) ExtraTexts[i] = kExtraKeys[i];
    return loaded;
}

bool Zorvek::LoadLanguageFile(const std::string& name) {
    std::string text;
    // Only a name inside the language folder is read.
    const bool opened = IsPlainFileName(name) && ReadTextFile(DataFile(languageFolder, name), text);
    const bool result = opened && !text.empty();
    if (opened) {
        const auto table = KeyTable(*this);
        for (const std::string& line : SplitLines(text)) {
            if (line[0] == ';' || CharCount(line) <= 2) continue;
            const std::size_t space = line.find(' ');
            if (space == std::string::npos) continue;
            const auto entry = table.find(TrimRight(line.substr(0, space)));
            std::string value = Trim(line.substr(space));
            // Drops the double quotes around the text; "" stays as it is.
            if (CharCount(value) > 2) value = DropFirstAndLastChar(value);
            if (entry != table.end()) *entry->second = value;
        }
    }
    languageHelpFile = ReplaceExtension(name, ZorvekFiles::kHelpExtension);
    if (!IsPlainFileName(languageHelpFile) || !IsReadableFile(DataFile(languageFolder, languageHelpFile)))
        languageHelpFile = FindDefaultDataFile(ZorvekFiles::kHelpFilter, languageFolder, ZorvekFiles::kDefaultHelp);
    return result;
}
