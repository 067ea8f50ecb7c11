/*
 * Sweeps one folder for leftovers of interrupted writes: an entry is tested first by its name
 * alone, then by file type and age, and unlinked only if it passes them all. An entry that cannot
 * be examined or deleted is passed over without an error, and a folder that cannot be opened gives
 * 0.
 */
#include "base/stale_temporaries.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace {

constexpr std::size_t kRandomPart = 6;

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool IsTemporaryOf(const std::string& name, const std::vector<std::string>& targets) {
    // At least one character must stand before the dot: "a.abcdef", 8 characters with the dot at
    // index 1, is the shortest name that gets past this line.
    if (name.size() < kRandomPart + 2 || name[name.size() - kRandomPart - 1] != '.') return false;
    for (std::size_t i = name.size() - kRandomPart; i < name.size(); ++i)
        if (!IsAlnum(name[i])) return false;
    const std::string target = name.substr(0, name.size() - kRandomPart - 1);
    for (const std::string& t : targets) {
        if (t.empty()) continue;
        // An ending needs a name before it: ".zvv.abcdef" is no saved game's.
        if (t[0] == '.' ? target.size() > t.size() && EndsWith(target, t) : target == t) return true;
    }
    return false;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& targets, int minAgeSeconds) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryOf(name, targets)) continue;
        const std::string path = base + name;
        struct stat info;
        // lstat looks at the entry itself, so a symbolic link fails S_ISREG whatever it points to.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A modification time in the future gives a negative age, so with a minimum of zero or
        // more the file stays.
        if (now - info.st_mtime < minAgeSeconds) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}
