/*
 * Works out where the shared data and the player's own files live, creates folders and moves files
 * from an old place to a new one. MoveUserFiles lists the regular files of each subfolder and
 * hands them one by one to MoveOne. That links or copies a file under a free name before it
 * unlinks the source, so a move that fails leaves the source where it was.
 */
#include "core/data_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/paths.h"
#include "board/board_types.h"

namespace DataFolders {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Drops "." and resolves ".." against the part before it, as the program's
// real path has no symbolic links left to make that wrong.
std::string Normalised(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        // "/opt/bin/" with "../share/x" pops "bin" and gives "/opt/share/x/"; at the root there is
        // nothing to pop.
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result = path.empty() || path[0] != '/' ? "" : "/";
    for (const std::string& part : parts) result += part + "/";
    return result.empty() ? "./" : result;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool SameContent(const std::string& a, const std::string& b) {
    std::string x, y;
    return ReadWhole(a, x) && ReadWhole(b, y) && x == y;
}

// A complete copy on the disk, or false.
bool CopyWhole(const std::string& from, const std::string& to) {
    std::string bytes;
    if (!ReadWhole(from, bytes)) return false;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal came before any byte was written: try again. A short write goes on from done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // The source is deleted on the strength of this result, so the bytes must have reached the
    // disk first.
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// "Name.zvv" numbered 2 is "Name (2).zvv"; 1 is the name itself.
std::string NumberedName(const std::string& name, int n) {
    if (n == 1) return name;
    const std::size_t dot = name.rfind('.');
    // Only the last dot counts, and a leading one starts no extension: ".name" numbered 2 is
    // ".name (2)".
    const std::size_t cut = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, cut) + " (" + std::to_string(n) + ")" + name.substr(cut);
}

// Hard links never replace a file, so a name that is taken stays as it is.
bool MoveOne(const std::string& source, const std::string& folder, const std::string& name) {
    std::string copy;  // a complete copy inside folder, when a link cannot reach source
    bool moved = false;
    for (int n = 1; n < 1000 && !moved; ++n) {
        const std::string target = JoinPath(folder, NumberedName(name, n));
        if (::link((copy.empty() ? source : copy).c_str(), target.c_str()) == 0) {
            moved = true;
        } else if (errno == EEXIST) {
            // A target with the same bytes counts as moved, so repeating an interrupted move makes
            // no second copy. Different bytes lead to the next number.
            moved = SameContent(source, target);
        } else if (copy.empty() && (errno == EXDEV || errno == EPERM || errno == EOPNOTSUPP)) {
            // The copy lies in the target folder because a hard link cannot cross file systems.
            copy = JoinPath(folder, "." + name + ".moving");
            if (!CopyWhole(source, copy)) break;
            // The loop's increment undoes this. As copy is now set, this branch cannot run again.
            --n;  // the same name again, with the copy
        } else {
            break;
        }
    }
    // The target is a second link to the same data, which outlives this temporary name.
    if (!copy.empty()) ::unlink(copy.c_str());
    return moved && ::unlink(source.c_str()) == 0;
}

// $variable/Zorvek when the variable holds an absolute path, else
// ~/<underHome>Zorvek; empty without either.
std::string PlayerFolder(const char* variable, const char* underHome) {
    const char* folder = std::getenv(variable);
    if (folder && folder[0] == '/') return WithSlash(folder) + "Zorvek";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return WithSlash(home) + underHome + "Zorvek";
    return std::string();
}

}  // namespace

std::string SharedDataFolder(const std::string& programFolder, const std::string& dataFromProgram) {
    const std::string program = WithSlash(programFolder);
    if (IsFolder(program + "Language")) return program;
    // Not checked for existence; the caller gets the path either way.
    return Normalised(program + dataFromProgram);
}

std::string PlayerDataFolder() { return PlayerFolder("XDG_DATA_HOME", ".local/share/"); }

std::string PlayerCacheFolder() { return PlayerFolder("XDG_CACHE_HOME", ".cache/"); }

bool MakeFolder(const std::string& path) {
    std::string part;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            // For "/a/b" this makes "/a", then "/a/b"; the empty part before the first slash is
            // skipped. EEXIST also comes when a plain file has the name, hence the final IsFolder.
            if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (i < path.size()) part += path[i];
    }
    return IsFolder(path);
}

bool MoveUserFiles(const std::string& from, const std::string& to, std::initializer_list<const char*> subs) {
    bool all = true;
    for (const char* sub : subs) {
        const std::string oldFolder = JoinPath(from, sub);
        DIR* dir = ::opendir(oldFolder.c_str());
        // An old folder that cannot be opened counts as nothing to move, not as a failure.
        if (!dir) continue;
        const std::string newFolder = JoinPath(to, sub);
        if (!MakeFolder(newFolder)) {
            ::closedir(dir);
            all = false;
            continue;
        }
        // Names are gathered first, since moving files changes the folder being read.
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            struct stat st;
            // lstat does not follow symbolic links, so they stay behind, as do subfolders.
            if (name == "." || name == ".." || ::lstat(JoinPath(oldFolder, name).c_str(), &st) != 0) continue;
            if (S_ISREG(st.st_mode)) names.push_back(name);
        }
        ::closedir(dir);
        // MoveOne stands left of && so that one failure does not keep the remaining files from
        // being tried. The rmdir that follows removes only an empty folder.
        for (const std::string& name : names) all = MoveOne(JoinPath(oldFolder, name), newFolder, name) && all;
        ::rmdir(oldFolder.c_str());
    }
    return all;
}

}  // namespace DataFolders
