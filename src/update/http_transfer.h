#pragma once

// HTTP and HTTPS GET over libcurl, for the update check and the downloads.
// Certificates are checked against the system's store. No toolkit needed:
// the calls block, so the update runs them on a worker thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Refused: an update reply above 1 MiB, an offered file above 64 MiB.
constexpr std::int64_t kMaxReplyBytes = std::int64_t(1) << 20;
constexpr std::int64_t kMaxFileBytes = std::int64_t(64) << 20;

struct HttpOptions {
    std::vector<std::string> headers;  // "Name: value"
    bool http10 = false;
    std::int64_t maxBytes = kMaxFileBytes;
    // Seconds a transfer may go without receiving a byte before it fails.
    long stallSeconds = 100;
    // Polled while connecting and transferring; true ends the transfer.
    std::function<bool()> stop;
};

struct HttpResult {
    bool ok = false;
    int curlCode = 0;
    long status = 0;               // HTTP status, 0 when none arrived
    std::int64_t announced = -1;   // Content-Length, -1 when the server gave none
    std::int64_t received = 0;
    bool cancelled = false;
    bool tooLarge = false;
};

// Receives the body piece by piece; returning false ends the transfer as
// failed. announced is the Content-Length or -1.
using HttpSink = std::function<bool(const char* data, std::size_t size, std::int64_t announced)>;

HttpResult HttpGet(const std::string& url, const HttpOptions& options, const HttpSink& sink);
HttpResult HttpGet(const std::string& url, const HttpOptions& options, std::string& body);

// For tests with a certificate of their own: a CA file trusted instead of
// the system's store. Empty restores the system's store.
void SetTrustedCaFile(const std::string& path);
