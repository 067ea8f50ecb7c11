#include "update/file_download.h"

#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "update/http_transfer.h"
#include "update/sha256.h"

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Folder part of a path, without the last "/".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

DownloadReport DownloadToFile(const std::string& url, const std::string& localPath, const std::string& sha256,
                              std::int64_t chunkSize, const std::function<bool()>& stop,
                              const DownloadCallbacks& callbacks) {
    DownloadReport report;
    if (chunkSize <= 0) chunkSize = 1;
    const std::string folder = FolderOf(localPath);
    mkdir(folder.c_str(), 0755);  // the folder for the player's additions may not exist yet
    // A hidden name that no file list takes for one of the game's files.
    std::string pattern = folder + "/." + NameOf(localPath) + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = mkstemp(temp.data());
    if (fd < 0) return report;
    fchmod(fd, 0644);

    Sha256 digest;
    bool writeFailed = false;
    HttpOptions options;
    options.maxBytes = kMaxFileBytes;
    // A plain GET: not even the Accept line the library would add.
    options.headers = {"Accept:"};
    options.stop = stop;
    const HttpResult result =
        HttpGet(url, options, [&](const char* data, std::size_t size, std::int64_t announced) {
            if (!report.opened) {
                report.opened = true;
                report.announced = announced;
                if (callbacks.opened) callbacks.opened(announced);
            }
            // Written up to each multiple of the chunk size, so that every
            // progress report stands for exactly that many bytes on disk.
            while (size > 0) {
                const std::int64_t toBoundary = chunkSize - report.written % chunkSize;
                const std::size_t take = std::size_t(std::min<std::int64_t>(toBoundary, std::int64_t(size)));
                if (!WriteAll(fd, data, take)) {
                    writeFailed = true;
                    return false;
                }
                digest.Add(data, take);
                report.written += std::int64_t(take);
                data += take;
                size -= take;
                if (report.written % chunkSize == 0 && callbacks.progress)
                    callbacks.progress(report.written, announced);
            }
            return true;
        });
    if (result.ok && !report.opened) {
        // An empty body still counts as opened.
        report.opened = true;
        report.announced = result.announced;
        if (callbacks.opened) callbacks.opened(result.announced);
    }
    bool complete = result.ok && !writeFailed && report.written == result.received;
    if (complete && !sha256.empty()) complete = SameDigest(digest.HexDigest(), sha256);
    if (complete) complete = fsync(fd) == 0;
    if (close(fd) != 0) complete = false;
    if (complete) complete = rename(temp.data(), localPath.c_str()) == 0;
    if (!complete) unlink(temp.data());
    report.ok = complete;
    return report;
}
