#pragma once

// Fetches one offered file into place. The body goes to a temporary file
// beside the target and replaces the target only when it is complete: the
// announced length arrived and, when a digest is given, the SHA-256 matches.
// Otherwise the temporary file is removed and an existing file stays as it
// was. Files are stored with mode 0644. No toolkit needed.

#include <cstdint>
#include <functional>
#include <string>

struct DownloadReport {
    bool ok = false;
    bool opened = false;          // the server answered with a body
    std::int64_t announced = -1;  // Content-Length, -1 when none
    std::int64_t written = 0;
};

// Called once the transfer has begun (announced or -1), and each time the
// bytes written reach a multiple of chunkSize.
struct DownloadCallbacks {
    std::function<void(std::int64_t announced)> opened;
    std::function<void(std::int64_t written, std::int64_t announced)> progress;
};

DownloadReport DownloadToFile(const std::string& url, const std::string& localPath, const std::string& sha256,
                              std::int64_t chunkSize, const std::function<bool()>& stop,
                              const DownloadCallbacks& callbacks);
