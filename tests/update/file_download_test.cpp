// Fetching offered files into place: whole files only, progress at exact
// chunk multiples, limits, and nothing half-written left behind.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "test_server.h"
#include "update/file_download.h"
#include "update/http_transfer.h"
#include "update/sha256.h"

namespace {

// Repeatable bytes in which a lost or doubled block shows. The i / 251 term keeps the pattern from
// repeating every 256 bytes: byte 0 is 0, while byte 256 is 1792 + 1, which is 1 in its low eight
// bits.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

std::string Digest(const std::string& bytes) {
    Sha256 sha;
    sha.Add(bytes.data(), bytes.size());
    return sha.HexDigest();
}

}  // namespace

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        // Made beforehand, so that a failure comes from the transfer and not from a missing
        // folder.
        std::filesystem::create_directories(data.Path() / "Layouts");
    }
    // Downloads one path of the server to Target() and records what the callbacks reported. The
    // records are reset first, so each call can be checked by itself. An openedWith still at -2
    // means the callback never came, since -1 already stands for a length not announced.
    DownloadReport Fetch(const std::string& path, const std::string& sha256 = "", std::int64_t chunk = 1024) {
        progress.clear();
        openedWith = -2;
        DownloadCallbacks callbacks;
        callbacks.opened = [this](std::int64_t announced) { openedWith = announced; };
        callbacks.progress = [this](std::int64_t written, std::int64_t) { progress.push_back(written); };
        return DownloadToFile(server.Base() + path, Target().string(), sha256, chunk, nullptr, callbacks);
    }
    std::filesystem::path Target() const { return data.Path() / "Layouts/Tower.zvl"; }

    TempFolder site, data;
    TestServer server{site.Path()};
    std::vector<std::int64_t> progress;
    std::int64_t openedWith = -2;
};

// The remainder after the last full chunk brings no call: 3000 bytes report 1024 and 2048, and
// 1000 bytes report nothing.
TEST_F(DownloadTest, ProgressOnlyAtExactMultiplesOfTheChunk) {
    const struct {
        std::size_t size;
        const char* prefix;
        std::int64_t chunk;
        std::vector<std::int64_t> progress;
        std::int64_t announced;
    } cases[] = {
        {1000, "/", 1024, {}, 1000},
        {2048, "/", 1024, {1024, 2048}, 2048},
        {3000, "/nolength/", 1024, {1024, 2048}, -1},
        {5, "/", 0, {1, 2, 3, 4, 5}, 5},  // a chunk of 0 is 1
        {10240, "/", 1024, {1024, 2048, 3072, 4096, 5120, 6144, 7168, 8192, 9216, 10240}, 10240},
    };
    for (const auto& c : cases) {
        const std::string bytes = Pattern(c.size);
        // Every round serves the same name and writes the same target, so from the second round on
        // a download also has to replace the longer or shorter file before it.
        WriteBytes(site.Path() / "f.bin", bytes);
        const DownloadReport report = Fetch(std::string(c.prefix) + "f.bin", "", c.chunk);
        EXPECT_TRUE(report.ok) << c.size;
        EXPECT_EQ(c.progress, progress) << c.size;
        EXPECT_EQ(c.announced, openedWith) << c.size;
        EXPECT_EQ(bytes, ReadBytes(Target())) << c.size;
    }
}

TEST_F(DownloadTest, ReplacesAnExistingFileWithMode0644) {
    WriteBytes(Target(), "old");
    // A mode other than the expected one, so that 0644 can only come from the download and not
    // from the file it replaced.
    chmod(Target().c_str(), 0666);
    WriteBytes(site.Path() / "f.bin", "new layout");
    ASSERT_TRUE(Fetch("/f.bin", Digest("new layout")).ok);
    EXPECT_EQ("new layout", ReadBytes(Target()));
    struct stat st {};
    ASSERT_EQ(0, stat(Target().c_str(), &st));
    EXPECT_EQ(0644u, st.st_mode & 0777u);
    // The target is the only file in the data folder, so no temporary file stayed behind.
    EXPECT_EQ((std::vector<std::string>{"Layouts/Tower.zvl"}), FilesBelow(data.Path()));
    // No headers of the game's own: no Accept, no User-Agent.
    const std::string request = server.Requests().back();
    EXPECT_EQ(std::string::npos, request.find("Accept")) << request;
    EXPECT_EQ(std::string::npos, request.find("User-Agent")) << request;
}

TEST_F(DownloadTest, HostileTransfersKeepTheOldFileAndLeaveNothing) {
    const std::string bytes = Pattern(20000);
    WriteBytes(site.Path() / "f.bin", bytes);
    const struct {
        const char* name;
        const char* path;
        std::string sha256;
    } cases[] = {
        {"body cut halfway", "/cut/f.bin", ""},
        {"digest mismatch", "/f.bin", Digest("something else")},
        {"100 MiB announced", "/huge", ""},
        {"100 MiB unannounced", "/huge-nolength", ""},
        {"error status", "/missing.bin", ""},
        {"redirection", "/redirect", ""},
    };
    for (const auto& c : cases) {
        // Put back before each case, so that one case cannot spoil the check of the next.
        WriteBytes(Target(), "old");
        EXPECT_FALSE(Fetch(c.path, c.sha256).ok) << c.name;
        EXPECT_EQ("old", ReadBytes(Target())) << c.name;
        EXPECT_EQ((std::vector<std::string>{"Layouts/Tower.zvl"}), FilesBelow(data.Path())) << c.name;
    }
    // A missing target folder that cannot be made is a failure too.
    const DownloadReport report = DownloadToFile(server.Base() + "/f.bin", (data.Path() / "No/Such/x.zvl").string(),
                                                 "", 1024, nullptr, {});
    EXPECT_FALSE(report.ok);
}

TEST_F(DownloadTest, StopEndsTheTransferAndLeavesNothing) {
    // Counts the questions whether to stop. The answer is no for polls 1 to 3 and yes from the
    // fourth, so the transfer is past its first polls when it ends.
    int polls = 0;
    const DownloadReport report =
        DownloadToFile(server.Base() + "/huge", Target().string(), "", 1024, [&polls] { return ++polls > 3; }, {});
    EXPECT_FALSE(report.ok);
    // This test writes no old file, so the list must be empty; the Layouts folder from SetUp() is
    // not counted.
    EXPECT_TRUE(FilesBelow(data.Path()).empty());
}
