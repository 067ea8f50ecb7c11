#pragma once

// The game keeps its texts in UTF-8; these convert at the toolkit's edge.
// Only code that uses wxWidgets includes this header.

#include <string>

#include <wx/string.h>

inline wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

inline std::string ToUtf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}
