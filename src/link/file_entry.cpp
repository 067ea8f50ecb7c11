/*
 * Turns file names into menu entries and scans folders for them. FileList::CompareLabels is the
 * case-blind comparison behind both orders here: Insert places entries with it, and ListPlainFiles
 * sorts its names with it through FileNameOrder. The scan fills a plain vector and does not touch
 * a FileList.
 */
#include "link/file_entry.h"
#include "base/wx_utf8.h"
#include "base/paths.h"
#include "base/text_file.h"

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>

#include <wx/string.h>

#include "base/regular_file.h"

FileEntry::FileEntry(const std::string& fileName) : name(fileName), label(LabelOf(fileName)) {}

std::string FileEntry::LabelOf(const std::string& fileName) {
    // The last dot counts: "a.b.png" gives "a.b", while ".png" has its dot at 0 and stays whole.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) return fileName;
    return fileName.substr(0, dot);
}

int FileList::CompareLabels(const std::string& a, const std::string& b) {
    return FromUtf8(a).CmpNoCase(FromUtf8(b));
}

void FileList::Insert(const std::string& fileName) {
    FileEntry entry(fileName);
    if (entries_.empty() || CompareLabels(entry.label, entries_.front().label) < 0) {
        entries_.insert(entries_.begin(), std::move(entry));
        return;
    }
    auto at = entries_.begin() + 1;
    while (at != entries_.end() && CompareLabels(at->label, entry.label) < 0) ++at;
    entries_.insert(at, std::move(entry));
}

std::vector<std::string> SplitPattern(const std::string& pattern) { return SplitNonEmpty(pattern, ';'); }

bool ListPlainFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    const std::string base = WithSlash(folder);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        if (::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
        // d_name is a bare name, so the test needs the folder put back in front.
        if (!IsRegularFile(base + name)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), FileNameOrder);
    return true;
}

bool FileNameOrder(const std::string& a, const std::string& b) {
    const int c = FileList::CompareLabels(a, b);
    // Names differing only in case fall back to byte order, so "A.png" comes before "a.png"
    // however the folder was listed.
    return c != 0 ? c < 0 : a < b;
}
