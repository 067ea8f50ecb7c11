/*
 * Joins and renames paths as plain text, without touching the disk.
 */
#include "board/board_types.h"

std::string JoinPath(const std::string& folder, const std::string& file) {
    if (folder.empty() || folder.back() == '/') return folder + file;
    return folder + '/' + file;
}

std::string ReplaceExtension(const std::string& name, const std::string& extension) {
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension, so ".cfg" gains one instead.
    if (dot == std::string::npos || dot == 0) return name + extension;
    return name.substr(0, dot) + extension;
}
