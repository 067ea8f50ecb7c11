/*
 * Splits and joins paths purely as strings, without asking the file system whether anything
 * exists.
 */
#include "base/paths.h"

std::string JoinPath(const std::string& folder, const std::string& file) {
    // An empty folder yields the bare file name; a '/' put before it would point at the root
    // instead.
    if (folder.empty() || folder.back() == '/') return folder + file;
    return folder + '/' + file;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string ReplaceExtension(const std::string& name, const std::string& extension) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name + extension;
    return name.substr(0, dot) + extension;
}

bool IsPlainFileName(const std::string& name) {
    // A NUL inside the string would end the path early in system calls, so the name opened would
    // differ from the one checked here.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}
