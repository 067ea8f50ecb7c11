/*
 * Runs a Python HTTP or HTTPS server as a child process and supplies the temporary folders, files
 * and certificate that the update tests use. The constructor starts the script and waits until a
 * port number appears in a file, so a server is usable only once Running() is true. Requests are
 * read back from a log the script writes, and the destructor stops the child and deletes both
 * files. The served folder belongs to the caller.
 */
#include "test_server.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

std::string ScriptPath() {
    const char* source = getenv("ZORVEK_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/update/update_server.py";
}

}  // namespace

TempFolder::TempFolder() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal. On failure the path stays empty and the destructor removes
    // nothing.
    char pattern[] = "/tmp/zorvek-update-XXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

TestServer::TestServer(const std::filesystem::path& root, const std::string& cert, const std::string& key)
    : tls_(!cert.empty()) {
    // Process id and counter keep the files of several servers apart: the second one in process
    // 4711 uses zorvek-server-4711-2.port.
    static int serial = 0;
    const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++serial);
    log_ = std::filesystem::temp_directory_path() / ("zorvek-server-" + tag + ".log");
    portFile_ = std::filesystem::temp_directory_path() / ("zorvek-server-" + tag + ".port");
    std::vector<std::string> args = {"python3", ScriptPath(), "--root", root.string(), "--port-file",
                                     portFile_.string(), "--log", log_.string()};
    if (tls_) args.insert(args.end(), {"--cert", cert, "--key", key});
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change until the spawn call is
    // done. The list has to end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) {
        // The destructor signals only a pid above 0, which matters because kill with -1 would
        // address every process it may signal.
        pid_ = -1;
        return;
    }
    // Waits at most 200 × 25 ms = 5 seconds. While the file is missing or empty the read fails and
    // port_ stays 0.
    for (int i = 0; i < 200 && port_ == 0; ++i) {
        std::ifstream in(portFile_);
        if (!(in >> port_)) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

TestServer::~TestServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Collects the ended child, which would otherwise remain as a zombie.
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove(log_, ignored);
    std::filesystem::remove(portFile_, ignored);
}

std::string TestServer::Base() const { return std::string(tls_ ? "https://" : "http://") + Site(); }
std::string TestServer::Site() const { return "127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> TestServer::Requests() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool MakeCertificate(const std::filesystem::path& folder, std::string& cert, std::string& key) {
    cert = (folder / "cert.pem").string();
    key = (folder / "key.pem").string();
    // The address also goes into subjectAltName, where clients look for it when they check an IP
    // address. The single quotes mean the folder's path must not contain one.
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + key + "' -out '" + cert +
                                "' -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1";
    return system(command.c_str()) == 0 && std::filesystem::exists(cert);
}

std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    // With an error code the iterator of a missing folder equals the end, so the result is an
    // empty list.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); ++it)
        if (!it->is_directory()) files.push_back(std::filesystem::relative(it->path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void ScreenshotIfAsked(const std::string& name) {
    const char* folder = getenv("ZORVEK_TEST_SHOTS");
    if (folder == nullptr) return;
    const std::string command = "import -window root '" + std::string(folder) + "/" + name + ".png'";
    if (system(command.c_str()) != 0) fprintf(stderr, "failed: %s\n", command.c_str());
}
