#include "base/atomic_file.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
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
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

bool ReadFileHead(const std::string& path, std::string& bytes, std::size_t maxSize) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string result;
    char buffer[16384];
    bool ok = true;
    while (result.size() < maxSize) {
        std::size_t want = maxSize - result.size();
        if (want > sizeof buffer) want = sizeof buffer;
        const std::size_t got = std::fread(buffer, 1, want, file);
        result.append(buffer, got);
        if (got < want) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (ok) bytes.swap(result);
    return ok;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxSize) {
    std::string result;
    // One byte more than allowed tells a file that is too long from one
    // that is exactly as long as allowed.
    if (!ReadFileHead(path, result, maxSize + 1) || result.size() > maxSize) return false;
    bytes.swap(result);
    return true;
}
