#pragma once

// Starts tests/update/update_server.py on 127.0.0.1 with a port of its own
// choosing, serving a temporary folder, and stops it again.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class TestServer {
public:
    // With cert and key the server speaks HTTPS.
    explicit TestServer(const std::filesystem::path& root, const std::string& cert = "",
                        const std::string& key = "");
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https).
    std::string Base() const;
    // Host and port, as a `from` element's site names them.
    std::string Site() const;
    // The requests received so far, one JSON text each.
    std::vector<std::string> Requests() const;

private:
    std::filesystem::path log_, portFile_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool tls_ = false;
};

// A fresh folder under /tmp, removed with its contents at the end of scope.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A self-signed certificate for 127.0.0.1 made with openssl; false when
// that failed.
bool MakeCertificate(const std::filesystem::path& folder, std::string& cert, std::string& key);

// Every file below a folder, relative to it, sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder);

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& path);

// With ZORVEK_TEST_SHOTS naming a folder, a picture of the whole screen in
// <folder>/<name>.png, for a person to look at; otherwise nothing.
void ScreenshotIfAsked(const std::string& name);
