/*
 * Checks the calls that test, open or read a path only if it is a regular file. The first test
 * tries several kinds of path, the second a pipe, and the last the byte limits. Over its limit a
 * whole read fails and leaves the caller's string alone, while a head read succeeds with the
 * leading bytes.
 */
#include "base/regular_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "base_test_folder.h"
#include "fifo_reader.h"

namespace {

TEST(RegularFile, OnlyRegularFilesOpen) {
    TestFolder folder;
    folder.Write("plain", "abc");
    ::symlink(folder.File("plain").c_str(), folder.File("link").c_str());
    const struct {
        const char* what;
        std::string path;
        bool opens;
    } cases[] = {
        {"regular file", folder.File("plain"), true},
        {"link to a regular file", folder.File("link"), true},
        {"folder", folder.Path(), false},
        {"character device", "/dev/zero", false},
        {"missing", folder.File("missing"), false},
        {"empty path", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsRegularFile(c.path), c.opens);
        struct stat info {};
        const int fd = OpenRegularFile(c.path, &info);
        EXPECT_EQ(fd >= 0, c.opens);
        if (fd >= 0) {
            // The size of "abc", for the link too: info describes the file it leads to, not the
            // link.
            EXPECT_EQ(info.st_size, 3);
            // Plain blocking reads afterwards.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
            ::close(fd);
        }
        std::FILE* file = OpenRegularFileStream(c.path);
        EXPECT_EQ(file != nullptr, c.opens);
        if (file) std::fclose(file);
    }
}

TEST(RegularFile, EveryOpeningCallRefusesAPipeAtOnce) {
    TestFolder folder;
    const std::string pipe = folder.File("pipe");
    std::string bytes = "kept";
    ExpectFifoRefusedPromptly(pipe, [&] { return OpenRegularFile(pipe) >= 0; });
    ExpectFifoRefusedPromptly(pipe, [&] { return OpenRegularFileStream(pipe) != nullptr; });
    ExpectFifoRefusedPromptly(pipe, [&] { return ReadRegularFile(pipe, bytes, 100); });
    ExpectFifoRefusedPromptly(pipe, [&] { return ReadRegularFileHead(pipe, bytes, 100); });
    // Both reading calls were handed this string, so a refusal must not clear it.
    EXPECT_EQ(bytes, "kept");
}

TEST(RegularFile, ReadsUpToTheLimit) {
    TestFolder folder;
    folder.Write("ten", "0123456789");
    std::string bytes;
    EXPECT_TRUE(ReadRegularFile(folder.File("ten"), bytes, 10));
    EXPECT_EQ(bytes, "0123456789");
    bytes = "kept";
    // Ten bytes against a limit of nine: refused, not cut to nine.
    EXPECT_FALSE(ReadRegularFile(folder.File("ten"), bytes, 9));
    EXPECT_EQ(bytes, "kept");
    EXPECT_TRUE(ReadRegularFileHead(folder.File("ten"), bytes, 4));
    EXPECT_EQ(bytes, "0123");

    // A file of many reads comes whole, and its limit holds to the byte.
    std::string big(200001, '\0');
    // The values run 0, 4, 8, 13 and on, wrapping at 256, so a piece lost between two reads would
    // shift the rest and show in the comparison.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 / 7);
    folder.Write("big", big);
    EXPECT_TRUE(ReadRegularFile(folder.File("big"), bytes, big.size()));
    EXPECT_TRUE(bytes == big);
    EXPECT_FALSE(ReadRegularFile(folder.File("big"), bytes, big.size() - 1));
    EXPECT_TRUE(ReadRegularFileHead(folder.File("big"), bytes, 70000));
    EXPECT_TRUE(bytes == big.substr(0, 70000));
}

}  // namespace
