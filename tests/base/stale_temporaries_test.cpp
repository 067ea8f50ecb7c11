#include "base/stale_temporaries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>

#include "base_test_folder.h"

namespace {

void MakeOld(const std::string& path, int seconds) {
    const struct timeval then[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimes(path.c_str(), then), 0) << path;
}

TEST(StaleTemporaries, RemovesOnlyOldFilesOfTheWritersPattern) {
    TestFolder folder;
    const struct {
        const char* name;
        int age;
        bool removed;
    } cases[] = {
        {"Zorvek2D.ini.a1B2c3", 120, true},
        {"Game One.zvv.XyZ789", 120, true},
        {"Default.zvc.000000", 61, true},
        {"Zorvek2D.ini.a1B2c3x", 120, false},  // seven characters
        {"Zorvek2D.ini.a1B2c", 120, false},    // five
        {"Zorvek2D.ini.a1-2c3", 120, false},   // not letters and digits
        {"Zorvek3D.ini.a1B2c3", 120, false},   // the other edition's file, not named
        {"MyZorvek2D.ini.a1B2c3", 120, false},
        {".zvv.abcdef", 120, false},           // an ending with no name before it
        {"Game.zvl.abcdef", 120, false},       // an ending not named
        {"Game.zvv", 120, false},              // the file itself
        {"Game.zvv.abcdef", 10, false},        // a write that may be in progress
        {"notes.txt", 120, false},
    };
    for (const auto& c : cases) {
        folder.Write(c.name, "x");
        MakeOld(folder.File(c.name), c.age);
    }
    // A link of the pattern is left alone, and so is what it points to.
    ::symlink(folder.File("notes.txt").c_str(), folder.File("Link.zvv.abcdef").c_str());
    ::mkdir(folder.File("Folder.zvv.abcdef").c_str(), 0700);

    EXPECT_EQ(RemoveStaleTemporaries(folder.Path(), {"Zorvek2D.ini", ".zvv", ".zvc"}), 3);
    for (const auto& c : cases) EXPECT_EQ(::access(folder.File(c.name).c_str(), F_OK) != 0, c.removed) << c.name;
    struct stat info;
    EXPECT_EQ(::lstat(folder.File("Link.zvv.abcdef").c_str(), &info), 0);
    EXPECT_EQ(::lstat(folder.File("Folder.zvv.abcdef").c_str(), &info), 0);
}

TEST(StaleTemporaries, AMissingFolderRemovesNothing) {
    EXPECT_EQ(RemoveStaleTemporaries("/nonexistent/zorvek", {".zvv"}), 0);
}

}  // namespace
