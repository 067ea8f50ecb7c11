// The pictures we ship, read through the game's own loader: every tile set is
// a 9 x 5 grid of 43 different faces large enough to stay sharp, the default
// files exist, backgrounds fill a full HD screen (as baseline JPEGs, which
// the game decodes reduced in one cheap pass) and side textures are strips
// of three squares.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "images/pixel_image.h"

namespace fs = std::filesystem;

namespace {

class WxEnvironment : public testing::Environment {
public:
    void SetUp() override { wxInitAllImageHandlers(); }

private:
    wxInitializer initializer_;
};

const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new WxEnvironment);

// ctest names the sources; run by hand, the sources the build was made from.
fs::path DataDir(const char* folder) {
    const char* root = std::getenv("ZORVEK_SOURCE_DIR");
    return (root != nullptr && *root != '\0' ? fs::path(root) / "data" : fs::path(ZORVEK_DATA_DIR)) / folder;
}

// The files of a folder the game would offer in its menus.
std::vector<fs::path> Pictures(const char* folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(DataDir(folder))) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".bmp" || ext == ".jpg" || ext == ".png" || ext == ".gif" || ext == ".tga") {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The start-of-frame marker of a JPEG file (0xC0 baseline, 0xC2
// progressive, ...), or 0 when none is found before the picture data.
int JpegFrameMarker(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t i = 2;  // after the start-of-image marker
    while (i + 4 <= bytes.size() && at(i) == 0xFF) {
        const int marker = at(i + 1);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) return marker;
        if (marker == 0xDA) return 0;  // the picture data began without a frame header
        i += 2 + (static_cast<std::size_t>(at(i + 2)) << 8 | at(i + 3));
    }
    return 0;
}

// Column and row of a face in the grid: rows 3 and 4 hold eight faces each.
void Cell(int face, int& col, int& row) {
    if (face < 27) {
        col = face % 9;
        row = face / 9;
    } else if (face < 35) {
        col = face - 27;
        row = 3;
    } else {
        col = face - 35;
        row = 4;
    }
}

std::vector<std::uint8_t> FaceBytes(const PixelImage& set, int face) {
    int col = 0, row = 0;
    Cell(face, col, row);
    const int fw = set.Width() / 9, fh = set.Height() / 5, bpp = set.BytesPerPixel();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(fw) * fh * bpp);
    for (int y = row * fh; y < (row + 1) * fh; ++y) {
        const std::uint8_t* p = set.Row(y) + col * fw * bpp;
        bytes.insert(bytes.end(), p, p + fw * bpp);
    }
    return bytes;
}

TEST(ShippedArt, DefaultFilesExist) {
    EXPECT_TRUE(fs::exists(DataDir("Tilesets") / "Numbers.png"));
    EXPECT_TRUE(fs::exists(DataDir("Backgrounds") / "Fujiyama.jpg"));
    EXPECT_TRUE(fs::exists(DataDir("Textures") / "Side_Wood.png"));
}

TEST(ShippedArt, TileSetsAreGridsOfDistinctFaces) {
    const auto sets = Pictures("Tilesets");
    ASSERT_GE(sets.size(), 2u);
    for (const auto& path : sets) {
        SCOPED_TRACE(path.filename().string());
        PixelImage set;
        ASSERT_TRUE(set.LoadFromFile(path.string()));
        EXPECT_EQ(set.Width() % 9, 0);
        EXPECT_EQ(set.Height() % 5, 0);
        EXPECT_GE(set.Width() / 9, 128);
        EXPECT_GE(set.Height() / 5, 160);

        std::vector<std::vector<std::uint8_t>> faces;
        for (int i = 0; i < 43; ++i) faces.push_back(FaceBytes(set, i));
        // Two equal faces would make two kinds of tile look alike; a face
        // equal to the blank one would be invisible.
        for (int i = 0; i < 43; ++i) {
            for (int j = i + 1; j < 43; ++j) {
                EXPECT_TRUE(faces[i] != faces[j]) << "faces " << i << " and " << j << " are equal";
            }
        }

        // The blank face is one light colour inside its rim.
        int col = 0, row = 0;
        Cell(42, col, row);
        const int fw = set.Width() / 9, fh = set.Height() / 5;
        const PixelRgba centre = set.GetPixel(col * fw + fw / 2, row * fh + fh / 2);
        EXPECT_GT(centre.r + centre.g + centre.b, 3 * 200);
        int differing = 0;
        for (int y = row * fh + fh / 8; y < (row + 1) * fh - fh / 8; ++y) {
            for (int x = col * fw + fw / 8; x < (col + 1) * fw - fw / 8; ++x) {
                if (set.GetPixel(x, y) != centre) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(ShippedArt, BackgroundsFillAFullHdScreen) {
    const auto pictures = Pictures("Backgrounds");
    ASSERT_GE(pictures.size(), 3u);
    for (const auto& path : pictures) {
        SCOPED_TRACE(path.filename().string());
        PixelImage picture;
        ASSERT_TRUE(picture.LoadFromFile(path.string()));
        EXPECT_GE(picture.Width(), 1920);
        EXPECT_GE(picture.Height(), 1080);
        // A progressive file is decoded at full size in several passes even
        // when the window wants a quarter of it, four times the work.
        std::string ext = path.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".jpg") {
            EXPECT_EQ(JpegFrameMarker(path), 0xC0) << "not a baseline JPEG";
        }
    }
}

TEST(ShippedArt, SideTexturesAreStripsOfThreeSquares) {
    const auto textures = Pictures("Textures");
    ASSERT_GE(textures.size(), 3u);
    for (const auto& path : textures) {
        SCOPED_TRACE(path.filename().string());
        PixelImage strip;
        ASSERT_TRUE(strip.LoadFromFile(path.string()));
        EXPECT_EQ(strip.Width(), 3 * strip.Height());
        EXPECT_GE(strip.Height(), 64);
    }
}

}  // namespace
