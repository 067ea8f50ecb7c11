#include "base/atomic_file.h"

#include "base/regular_file.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write, bool toDisk) {
    // The temporary lives beside the target: rename is atomic only within
    // one file system.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) return false;
    // mkstemp creates the file private to its owner; a saved game or a
    // scores file is an ordinary document.
    fchmod(fd, 0644);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = write(file);
    ok = std::fflush(file) == 0 && ok;
    if (toDisk) ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    return WriteFileAtomically(
        path, [data, size](std::FILE* file) { return size == 0 || std::fwrite(data, 1, size, file) == size; });
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

bool ReadFileHead(const std::string& path, std::string& bytes, std::size_t maxSize) {
    return ReadRegularFileHead(path, bytes, maxSize);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxSize) {
    return ReadRegularFile(path, bytes, maxSize);
}
