#pragma once

#include <wx/string.h>

#include "core/zorvek.h"

// The game keeps its texts in UTF-8.
inline wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }
inline std::string ToUtf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// A label of the current language.
inline wxString LabelText(const Zorvek& game, int key) { return FromUtf8(game.LabelTexts[key]); }
