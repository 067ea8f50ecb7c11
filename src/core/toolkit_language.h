#pragma once

// The toolkit's own texts in the game's language: wxWidgets' stock labels and
// help viewer (its catalogue "wxstd") and GTK's buttons, file and colour
// choosers (its gettext domains). Neither needs a generated system locale:
// wxWidgets reads its catalogue itself, and glibc's gettext follows the
// LANGUAGE variable once the messages locale is anything but "C", which the
// built-in "C.UTF-8" provides. Numbers, character classes and collation keep
// the "C" rules, so the game's files are written the same whatever language
// is chosen.
//
// A change takes effect for every window made afterwards: message boxes, file
// and colour choosers and the help viewer are made anew each time they open.
// A window open during the change keeps its texts.

#include <string>

// The line of a language file that names its language's code.
constexpr char kLanguageCodeKey[] = "LANGUAGECODE";

// The language a language file is written in, as a code such as "de" or
// "pt_BR": the code its LANGUAGECODE line gives (declaredCode, taken only
// when it has the shape of one), or else the one its name implies
// ("Deutsch.txt" is German, by the language's own or English name). Empty
// when neither tells: the toolkit then stays English.
// Needs the toolkit's base library initialised.
std::string ToolkitLanguageCode(const std::string& declaredCode, const std::string& languageFile);

// Which toolkit texts follow the language after ApplyToolkitLanguage.
struct ToolkitLanguageResult {
    bool wxTexts = false;   // wxWidgets' catalogue is loaded (or English was asked for)
    bool gtkTexts = false;  // gettext will translate GTK's texts (or English was asked for)
};

// Switches the toolkit's texts to the language of code ("" or "en…":
// English). What cannot follow (a catalogue not installed, no usable messages
// locale) stays English; nothing fails louder than that.
ToolkitLanguageResult ApplyToolkitLanguage(const std::string& code);

// Puts LANGUAGE into the environment, keeping any value it has, so that a
// later change of language only replaces a value and never grows the
// environment under a thread reading it. Called at the start of main.
void ReserveToolkitLanguageVariable();

// Starts reading the font configuration (fontconfig's settings and the caches
// of every installed font) on a thread of its own. The toolkit reads it when
// the first text is measured, and the window being built waits for that,
// 10 ms and more; started as soon as the toolkit is up, it is done by then.
// Once only; ApplyToolkitLanguage waits for it first.
void StartFontLoading();
