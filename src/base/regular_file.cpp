#include "base/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int OpenRegularFile(const std::string& path, struct stat* info) {
    // The check before opening keeps open() away from pipes and devices;
    // O_NONBLOCK covers a file swapped for a pipe between the two calls,
    // and the check after opening refuses whatever was opened then.
    if (!IsRegularFile(path)) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Reads of a regular file ignore the flag; cleared all the same, so that
    // nothing downstream ever sees EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (info) *info = opened;
    return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
}

bool ReadRegularFileHead(const std::string& path, std::string& bytes, std::size_t maxSize) {
    struct stat info;
    const int fd = OpenRegularFile(path, &info);
    if (fd < 0) return false;
    // Read straight into a buffer of the file's size and a byte more (to
    // see it end, or grow since), not one grown step by step: each step
    // would copy what was read and take fresh memory, page by page.
    const std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
    std::string result(std::min(expected, maxSize), '\0');
    std::size_t filled = 0;
    bool ok = true;
    while (filled < maxSize) {
        if (filled == result.size()) result.resize(std::min(maxSize, 2 * result.size()));
        const ssize_t got = ::read(fd, &result[filled], result.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    result.resize(filled);
    if (ok) bytes.swap(result);
    return ok;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxSize) {
    std::string result;
    // One byte more than allowed tells a file that is too long from one
    // that is exactly as long as allowed.
    if (!ReadRegularFileHead(path, result, maxSize + 1) || result.size() > maxSize) return false;
    bytes.swap(result);
    return true;
}
