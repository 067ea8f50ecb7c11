/*
 * Copies a regular file to a name that must not exist yet. The data goes into a temporary file
 * beside the destination, which receives its final name only after everything is written and
 * synced, so a failed copy leaves no partial file under that name.
 */
#include "link/file_copy.h"

#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// write() may take only part of the data, so the loop advances until nothing is left.
bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

bool CopyFileNoReplace(const std::string& source, const std::string& destination) {
    struct stat st;
    // lstat also counts a dangling symbolic link as an existing name.
    if (::lstat(destination.c_str(), &st) == 0) return false;

    const int in = OpenRegularFile(source);
    if (in < 0) return false;

    // The temporary file shares the destination's folder because link() and rename() cannot cross
    // file systems. A name without a slash gives an empty folder, the current directory.
    const std::size_t slash = destination.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
    std::string temp = folder + ".zorvek-copy-XXXXXX";
    // mkstemp overwrites the X characters in place, so it needs a writable, terminated buffer.
    std::vector<char> tempName(temp.begin(), temp.end());
    tempName.push_back('\0');
    const int out = ::mkstemp(tempName.data());
    if (out < 0) {
        ::close(in);
        return false;
    }
    temp = tempName.data();

    bool ok = true;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (!WriteAll(out, buffer.data(), n)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // mkstemp makes the file private; a data file is as readable as any other.
    ok = ok && ::fchmod(out, 0644) == 0;
    ok = ok && ::fsync(out) == 0;
    // Closing comes first in the expression so that it also happens after an earlier failure.
    ok = ::close(out) == 0 && ok;
    // link() refuses to replace an existing name, which rename() would not.
    if (ok && ::link(temp.c_str(), destination.c_str()) != 0) {
        if (errno == EEXIST) {
            ok = false;
        } else if (::lstat(destination.c_str(), &st) == 0) {
            ok = false;  // appeared meanwhile
        } else {
            // File systems without hard links: rename, having just seen the name free.
            ok = ::rename(temp.c_str(), destination.c_str()) == 0;
        }
    }
    ::unlink(temp.c_str());
    return ok;
}
