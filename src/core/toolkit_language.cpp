#include "core/toolkit_language.h"

#include <fontconfig/fontconfig.h>
#include <libintl.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <future>
#include <system_error>

#include <wx/translation.h>
#include <wx/uilocale.h>

#include "base/wx_utf8.h"
#include "link/file_entry.h"

namespace {

// A language file may come from anywhere, and its code becomes part of
// catalogue paths, a locale name and LANGUAGE: only the shape of a language
// code is taken ("de", "pt_BR", "sr_RS@latin").
bool IsLanguageCode(const std::string& code) {
    auto run = [&code](std::size_t& at, bool (*allowed)(unsigned char), std::size_t least, std::size_t most) {
        std::size_t n = 0;
        while (at < code.size() && n < most && allowed(static_cast<unsigned char>(code[at]))) {
            ++at;
            ++n;
        }
        return n >= least;
    };
    auto letter = [](unsigned char c) { return std::isalpha(c) != 0 && c < 0x80; };
    auto letterOrDigit = [](unsigned char c) { return std::isalnum(c) != 0 && c < 0x80; };
    std::size_t at = 0;
    if (!run(at, letter, 2, 3)) return false;
    if (at < code.size() && code[at] == '_' && !run(++at, letterOrDigit, 2, 4)) return false;
    if (at < code.size() && code[at] == '@' && !run(++at, letter, 1, 16)) return false;
    return at == code.size();
}

// Waited for at the end of the program at the latest.
std::future<void>& FontLoading() {
    static std::future<void> loading;
    return loading;
}

bool IsEnglish(const std::string& code) { return code.empty() || code.compare(0, 2, "en") == 0; }

// glibc ignores LANGUAGE while the messages locale is "C" (what every
// program starts with, and what the toolkit leaves it at). Any other messages
// locale will do, since LANGUAGE decides the language; the built-in C.UTF-8
// exists without generating anything. The language's own locale is the last
// resort on a system without C.UTF-8.
bool MessagesLocaleHonoursLanguage(const std::string& code) {
    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    if (current != nullptr && std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0) return true;
    std::string own = code;
    if (const wxLanguageInfo* info = wxUILocale::FindLanguageInfo(FromUtf8(code)))
        own = ToUtf8(info->GetCanonicalWithRegion());
    for (const std::string& name : {std::string("C.UTF-8"), std::string("C.utf8"), own + ".UTF-8"})
        if (std::setlocale(LC_MESSAGES, name.c_str()) != nullptr) return true;
    return false;
}

// "pt_BR" is looked for as "pt_BR" and then as "pt".
std::string LanguageVariable(const std::string& code) {
    const std::size_t underscore = code.find('_');
    return underscore == std::string::npos ? code : code + ":" + code.substr(0, underscore);
}

void SetLanguageVariable(const std::string& value) {
    const char* current = std::getenv("LANGUAGE");
    if (current == nullptr || value != current) setenv("LANGUAGE", value.c_str(), 1);
    // gettext keeps the texts it has found; naming the text domain again
    // (unchanged) tells it to look them up anew.
    textdomain(textdomain(nullptr));
}

}  // namespace

std::string ToolkitLanguageCode(const std::string& declaredCode, const std::string& languageFile) {
    std::string code = declaredCode;
    for (char& c : code)
        if (c == '-') c = '_';
    if (IsLanguageCode(code)) return code;
    const wxString label = FromUtf8(FileEntry::LabelOf(languageFile));
    for (int language = wxLANGUAGE_UNKNOWN + 1; language < wxLANGUAGE_USER_DEFINED; ++language) {
        const wxLanguageInfo* info = wxUILocale::GetLanguageInfo(language);
        if (info != nullptr && (info->DescriptionNative.CmpNoCase(label) == 0 || info->Description.CmpNoCase(label) == 0))
            return ToUtf8(info->CanonicalName);
    }
    return "";
}

ToolkitLanguageResult ApplyToolkitLanguage(const std::string& code) {
    // The environment and the messages locale change below: the font
    // configuration reads both while it loads.
    if (FontLoading().valid()) FontLoading().wait();
    ToolkitLanguageResult result;
    const bool english = IsEnglish(code);

    // Without a language set, wxTranslations would follow the user's
    // environment rather than the game.
    auto* translations = new wxTranslations;
    translations->SetLanguage(FromUtf8(english ? std::string("en") : code));
    result.wxTexts = translations->AddStdCatalog() || english;
    wxTranslations::Set(translations);

    if (english) {
        SetLanguageVariable("en");
        result.gtkTexts = true;
    } else if (MessagesLocaleHonoursLanguage(code)) {
        SetLanguageVariable(LanguageVariable(code));
        result.gtkTexts = true;
    }
    return result;
}

void ReserveToolkitLanguageVariable() { setenv("LANGUAGE", "", 0); }

void StartFontLoading() {
    std::future<void>& loading = FontLoading();
    if (loading.valid()) return;
    try {
        loading = std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the toolkit loads it when it needs it.
    }
}
