#pragma once

#include <string>
#include <vector>

// One file offered in a menu: the name as found in its folder and the label
// shown for it (the name without its last extension).
struct FileEntry {
    std::string name;
    std::string label;

    explicit FileEntry(const std::string& fileName);
    // A name whose only '.' is its first character, or that has none, is its
    // own label.
    static std::string LabelOf(const std::string& fileName);
};

// The files of one menu, kept in the order the menus show them: by label,
// case ignored, where a new entry with a label equal to others goes after the
// first entry but before later equal ones (see Insert).
class FileList {
public:
    // Insertion that keeps the list sorted by label: a label smaller than the
    // first entry's becomes the first; otherwise the new entry goes directly
    // before the first entry after the first one whose label is greater or
    // equal, or at the end.
    void Insert(const std::string& fileName);
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    const FileEntry& operator[](std::size_t i) const { return entries_[i]; }
    std::vector<FileEntry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<FileEntry>::const_iterator end() const { return entries_.end(); }

    // Compares labels without regard to case (<0, 0, >0).
    static int CompareLabels(const std::string& a, const std::string& b);

private:
    std::vector<FileEntry> entries_;
};

// The plain files of a folder matching one wildcard mask such as "*.png":
// no folders, no hidden files. The mask's letters match either case, so
// "Numbers.PNG" counts as a picture. Sorted by name, case ignored, so that the
// menus do not depend on the order the file system lists a folder in.
// False when the folder cannot be opened.
bool ListPlainFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& names);

// The masks of a pattern list such as "*.bmp;*.jpg".
std::vector<std::string> SplitPattern(const std::string& pattern);
