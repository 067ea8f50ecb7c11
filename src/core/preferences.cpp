/*
 * Carries the yes/no preferences between the structure and a small configuration text through one
 * table of keys and member pointers. Loading and saving both walk that table, so a new preference
 * needs a row there and a default in the structure. The configuration object works in memory, and
 * the file itself is read and written by the base helpers.
 */
#include "core/preferences.h"

#include <filesystem>
#include <system_error>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "base/atomic_file.h"
#include "base/text_file.h"
#include "base/wx_utf8.h"

namespace {

// One entry of the file: its key and where it lives in the structure.
struct Entry {
    const char* key;
    bool Preferences::*value;
};

constexpr Entry kEntries[] = {
    {"/Board/FitToWindow", &Preferences::fitBoard},
    {"/Game/LostNotice", &Preferences::lostNotice},
};

}  // namespace

bool Preferences::Load(const std::string& path) {
    *this = Preferences();
    std::string text;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return true;
    if (!ReadTextFile(path, text)) return false;
    wxStringInputStream stream(FromUtf8(text));
    wxFileConfig config(stream);
    for (const Entry& entry : kEntries) {
        long value = 0;
        // Takes 0 or 1 only: a stored 2 leaves the default set above.
        if (config.Read(entry.key, &value) && (value == 0 || value == 1)) this->*entry.value = value == 1;
    }
    return true;
}

bool Preferences::Save(const std::string& path) const {
    // Empty names and style 0 keep wxFileConfig from attaching itself to files of its own.
    wxFileConfig config{wxString(), wxString(), wxString(), wxString(), 0};
    for (const Entry& entry : kEntries) config.Write(entry.key, this->*entry.value ? 1L : 0L);
    wxStringOutputStream stream;
    if (!config.Save(stream)) return false;
    return WriteFileAtomically(path, ToUtf8(stream.GetString()));
}
