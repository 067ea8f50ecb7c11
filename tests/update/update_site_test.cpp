// The reference update site that tools/make_update_site.py builds: served
// on 127.0.0.1, its reply offers only targets the game accepts, every file
// arrives with its digest, and the game's readers take each one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "board/board.h"
#include "test_server.h"
#include "update/file_download.h"
#include "update/update_check.h"
#include "update/update_rules.h"

// Builds the site with the script into a temporary folder, serves it, and takes the reply of one
// update check through grouping, path splitting, download and decoding. Each stage feeds on the
// one before, so a failed setup step ends the test at once.
TEST(UpdateSiteTest, OffersATileSetFiveLayoutsAndABackgroundThatTheGameReads) {
    // Has to outlive every wxImage below; the handlers added next are what let LoadFile decode the
    // pictures.
    wxInitializer toolkit;
    wxInitAllImageHandlers();
    TempFolder work;
    const std::string source = std::getenv("ZORVEK_SOURCE_DIR");
    // The single quotes keep a path with spaces one shell argument; only standard output is
    // dropped, so the script's errors still show.
    const std::string command = "python3 '" + source + "/tools/make_update_site.py' '" + (work.Path() / "site").string() +
                                "' >/dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    TestServer server(work.Path() / "site");
    ASSERT_TRUE(server.Running());

    const std::string url = server.Base() + "/update/zorvek.php";
    std::vector<std::string> texts, digests;
    std::string version;
    ASSERT_TRUE(CheckForUpdate(url, texts, digests, "Zorvek 4.1d 2D", PlatformDescription(), "English", version,
                               nullptr));
    // The offered version may equal 4.1d but not be newer.
    EXPECT_FALSE(IsVersionLower("4.1d", version));
    EXPECT_EQ(0u, texts.size() % 4);

    std::map<std::string, int> perFolder;
    for (const OfferedFile& file : GroupOfferedFiles(texts, digests)) {
        SCOPED_TRACE(file.targetPath);
        std::string folder, name;
        ASSERT_TRUE(SplitTargetPath(file.targetPath, folder, name));
        // A SHA-256 digest is 32 bytes, so 64 hexadecimal digits.
        EXPECT_EQ(64u, file.sha256.size());
        const std::filesystem::path local = work.Path() / "data" / folder / name;
        std::filesystem::create_directories(local.parent_path());
        ASSERT_TRUE(DownloadToFile(OfferedFileUrl(url, file), local.string(), file.sha256, 1024, nullptr, {}).ok);
        ++perFolder[folder];
        if (folder == "Layouts") {
            auto board = std::make_unique<Board>();
            board->layoutFolder = (work.Path() / "data/Layouts/").string();
            board->layoutFile = name;
            EXPECT_TRUE(board->LoadLayout());
        } else {
            wxLogNull quiet;
            wxImage image;
            ASSERT_TRUE(image.LoadFile(local.string()));
            if (folder == "Tilesets") {
                // A tile set is a grid of 9 columns by 5 rows, so both sides must divide evenly:
                // 360 x 200 gives faces of 40 x 40.
                EXPECT_EQ(0, image.GetWidth() % 9);
                EXPECT_EQ(0, image.GetHeight() % 5);
            }
        }
    }
    // A folder that never came up reads as 0 here, so a missing kind fails the count.
    EXPECT_EQ(1, perFolder["Tilesets"]);
    EXPECT_EQ(5, perFolder["Layouts"]);
    EXPECT_EQ(1, perFolder["Backgrounds"]);
}
