/*
 * Writes real picture files to the temporary folder and loads them back through PixelImage and
 * TileImages. The tests compare the pixels with the fixtures, and check what is left in the object
 * after a refused, damaged, oversized or missing file. wxImage writes the fixtures except for the
 * Targa and the damaged files, which are put together from bytes. A global test environment keeps
 * the toolkit initialised around all the tests, because both writing and reading depend on its
 * image handlers.
 */
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/quantize.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fifo_reader.h"
#include "images/image_header.h"
#include "images/pixel_image.h"
#include "images/tile_images.h"

namespace {

// wxImage's readers need the base library set up, but no display.
class WxEnvironment : public testing::Environment {
public:
    // The library stays initialised as long as the wxInitializer lives. The handlers are
    // registered only once it reports success; without them wxImage knows few formats.
    void SetUp() override {
        initializer_ = std::make_unique<wxInitializer>();
        ASSERT_TRUE(initializer_->IsOk());
        wxInitAllImageHandlers();
    }
    // Shuts the library down while the test program is still running, rather than during the
    // destruction of static objects.
    void TearDown() override { initializer_.reset(); }

private:
    std::unique_ptr<wxInitializer> initializer_;
};

// The initialiser of this constant registers the environment before main runs the tests.
// GoogleTest takes ownership and deletes the object, so nothing here may free it.
const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new WxEnvironment);

// The prefix keeps these files apart from others in the shared temporary folder.
std::string TempPath(const std::string& name) { return testing::TempDir() + "zorvek_io_" + name; }

// A 4 x 3 picture with a different colour in every pixel.
wxImage Fixture() {
    // Red tells the column and green the row, so a swapped axis or flipped rows would show. No
    // value leaves the byte range: red ends at 180, green at 200, and blue falls from 200 to 90.
    wxImage image(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.SetRGB(x, y, static_cast<unsigned char>(x * 60), static_cast<unsigned char>(y * 100),
                         static_cast<unsigned char>(200 - x * 10 - y * 40));
        }
    }
    return image;
}

// Returns void because ASSERT_NE needs that. A failed open leaves only this function; the caller
// goes on.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // An empty vector may hold no buffer at all, which fwrite must not get.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// An uncompressed 24-bit Targa with its origin at the top left (ImageMagick
// writes the rows flipped, so the fixture is made here byte by byte).
void WriteTga(const std::string& path, const wxImage& image) {
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // The 18-byte header: type 2 is uncompressed true colour, width and height stand low byte
    // first, 24 is the bits per pixel and 0x20 puts the first row at the top.
    std::vector<unsigned char> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                                        static_cast<unsigned char>(h), static_cast<unsigned char>(h >> 8),
                                        24, 0x20};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Targa stores blue, green, red; the other order would swap the colours of the
            // fixture.
            bytes.push_back(image.GetBlue(x, y));
            bytes.push_back(image.GetGreen(x, y));
            bytes.push_back(image.GetRed(x, y));
        }
    }
    WriteBytes(path, bytes);
}

bool Write(const wxImage& image, const std::string& path, wxBitmapType type) {
    if (type == wxBITMAP_TYPE_GIF) {  // GIF needs a palette; 12 colours fit exactly
        wxImage indexed;
        // The flag makes Quantize fill indexed with the reduced picture and its palette. If that
        // fails, the && skips the save and the caller sees false.
        return wxQuantize::Quantize(image, indexed, 256, nullptr,
                                    wxQUANTIZE_FILL_DESTINATION_IMAGE) &&
               indexed.SaveFile(wxString::FromUTF8(path.c_str()), type);
    }
    return image.SaveFile(wxString::FromUTF8(path.c_str()), type);
}

// The name alone picks the reader. "c.jpeg" ends in "peg" and is refused although it holds a good
// JPEG, "c.tif" is refused although it holds a PNG, and "e.png" goes to the PNG reader, which
// fails on its JPEG contents.
TEST(LoadFromFile, ChoosesTheReaderByTheLastThreeLetters) {
    const wxImage fixture = Fixture();
    ASSERT_TRUE(Write(fixture, TempPath("a.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(Write(fixture, TempPath("a.bmp"), wxBITMAP_TYPE_BMP));
    ASSERT_TRUE(Write(fixture, TempPath("a.gif"), wxBITMAP_TYPE_GIF));
    WriteTga(TempPath("a.tga"), fixture);
    ASSERT_TRUE(Write(fixture, TempPath("a.jpg"), wxBITMAP_TYPE_JPEG));
    // Same contents, names the reader must not accept or must map.
    ASSERT_TRUE(Write(fixture, TempPath("b.Png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(Write(fixture, TempPath("c.jpeg"), wxBITMAP_TYPE_JPEG));
    ASSERT_TRUE(Write(fixture, TempPath("c.tif"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(Write(fixture, TempPath("d.BMP"), wxBITMAP_TYPE_BMP));
    ASSERT_TRUE(Write(fixture, TempPath("e.png"), wxBITMAP_TYPE_JPEG));  // wrong contents

    struct Case {
        std::string name;
        bool read;
        int tolerance;  // per channel; -1: too lossy to compare pixels
    };
    // GIF: wx's quantiser moves a few colours slightly when it writes.
    // JPEG: 12 pixels of sharp colour do not survive the compression.
    const Case cases[] = {
        {"a.png", true, 0},  {"a.bmp", true, 0},   {"a.gif", true, 6},
        {"a.tga", true, 0},  {"a.jpg", true, -1},  {"b.Png", true, 0},
        {"d.BMP", true, 0},  {"c.jpeg", false, 0}, {"c.tif", false, 0},
        {"e.png", false, 0}, {"missing.png", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start with a 2 x 2 picture of four bytes per pixel: a good load must replace both size
        // and depth, and a refused one must leave no old pixels behind.
        PixelImage image(2, 2, 4);
        EXPECT_EQ(image.LoadFromFile(TempPath(c.name)), c.read);
        if (!c.read) {
            EXPECT_FALSE(image.HasPixels());
            continue;
        }
        ASSERT_EQ(image.Width(), 4);
        ASSERT_EQ(image.Height(), 3);
        EXPECT_EQ(image.BytesPerPixel(), 3);
        if (c.tolerance < 0) {
            continue;
        }
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                const PixelRgba p = image.GetPixel(x, y);
                // With tolerance 0 this is an exact comparison; only the GIF has room for small
                // shifts.
                EXPECT_NEAR(p.r, fixture.GetRed(x, y), c.tolerance) << x << ',' << y;
                EXPECT_NEAR(p.g, fixture.GetGreen(x, y), c.tolerance) << x << ',' << y;
                EXPECT_NEAR(p.b, fixture.GetBlue(x, y), c.tolerance) << x << ',' << y;
            }
        }
    }
    PixelImage image;
    EXPECT_FALSE(image.LoadFromFile(".png")) << "four characters or fewer";
    EXPECT_FALSE(image.LoadFromFile(""));
}

TEST(LoadFromFile, DamagedFilesAreRefused) {
    wxImage fixture = Fixture();
    const std::string whole = TempPath("whole.png");
    ASSERT_TRUE(Write(fixture, whole, wxBITMAP_TYPE_PNG));
    std::vector<unsigned char> bytes(4096);
    std::FILE* f = std::fopen(whole.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The buffer starts larger than the tiny PNG needs and shrinks to the number of bytes actually
    // read.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    // The cut PNG keeps its size fields, which end at byte 24, so it still declares a sensible 4 x
    // 3. The BMP declares 2147483647 for both sides, a product far beyond 32 bits.
    const std::vector<std::vector<unsigned char>> damaged = {
        {},
        std::vector<unsigned char>(bytes.begin(), bytes.begin() + 30),  // cut after the header
        {'B', 'M', 0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0,
         0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0x7f, 1, 0, 24, 0},  // absurd BMP size
    };
    const char* names[] = {"empty.png", "cut.png", "huge.bmp"};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        WriteBytes(TempPath(names[i]), damaged[i]);
        PixelImage image;
        EXPECT_FALSE(image.LoadFromFile(TempPath(names[i]))) << names[i];
        EXPECT_FALSE(image.HasPixels());
    }
}

// Pictures beyond the limits are refused before their pixels are decoded:
// a 20000 x 20000 PNG of 1.2 MB once took 11 s and 2.4 GB to show.
TEST(LoadFromFile, PicturesBeyondTheSizeLimitsAreRefused) {
    // A side of exactly kMaxImageSide is still read and one pixel more is refused, in several
    // formats. The 4097 x 4097 picture tests the pixel count, with 16,785,409 pixels.
    const struct {
        const char* name;
        int width, height;
        wxBitmapType type;
        bool read;
    } cases[] = {
        {"wide.png", kMaxImageSide, 2, wxBITMAP_TYPE_PNG, true},
        {"wider.png", kMaxImageSide + 1, 2, wxBITMAP_TYPE_PNG, false},
        {"taller.bmp", 2, kMaxImageSide + 1, wxBITMAP_TYPE_BMP, false},
        {"wider.jpg", kMaxImageSide + 1, 8, wxBITMAP_TYPE_JPEG, false},
        {"wider.gif", kMaxImageSide + 1, 2, wxBITMAP_TYPE_GIF, false},
        {"too_many_pixels.png", 4097, 4097, wxBITMAP_TYPE_PNG, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxImage picture(c.width, c.height);
        picture.SetRGB(wxRect(0, 0, c.width, c.height), 10, 120, 200);
        ASSERT_TRUE(Write(picture, TempPath(c.name), c.type));
        // Frees the source before loading; the largest one takes about 50 MB at three bytes per
        // pixel.
        picture.Destroy();
        PixelImage image;
        EXPECT_EQ(image.LoadFromFile(TempPath(c.name)), c.read);
        EXPECT_EQ(image.HasPixels(), c.read);
    }
    wxImage tga(kMaxImageSide + 1, 1);
    WriteTga(TempPath("wider.tga"), tga);
    PixelImage image;
    EXPECT_FALSE(image.LoadFromFile(TempPath("wider.tga")));
}

// Opening a pipe for reading normally waits until someone writes to it, which would hang the
// program. The name ends in "png", so a refusal cannot be put down to the extension. The lambdas
// cover the three ways of loading a file.
TEST(LoadFromFile, APipeIsRefusedAtOnce) {
    const std::string pipe = TempPath("pipe.png");
    ExpectFifoRefusedPromptly(pipe, [&] { return PixelImage().LoadFromFile(pipe); });
    ExpectFifoRefusedPromptly(pipe, [&] { return TileImages().Load(pipe); });
    ExpectFifoRefusedPromptly(pipe, [&] { return TileImages().LoadSideStrip(pipe, 16); });
}

// A grid of 9 x 5 cells, each of one colour.
wxImage TileSetFixture(int cell) {
    // The integer division comes first, so all pixels of a cell share one colour: column x 20, row
    // x 50, 90. Column 6 in row 4 is thus 120, 200, 90, the colour expected of face 41 below.
    wxImage image(9 * cell, 5 * cell);
    for (int y = 0; y < 5 * cell; ++y) {
        for (int x = 0; x < 9 * cell; ++x) {
            image.SetRGB(x, y, static_cast<unsigned char>(x / cell * 20),
                         static_cast<unsigned char>(y / cell * 50), 90);
        }
    }
    return image;
}

// The sprite is wider than its face by the border: 54 + 4 = 58. The sampled point therefore skips
// 4 pixels and then goes half a face across and down, to 31, 26.
TEST(TileImagesLoad, ReadsScalesAndKeepsOldSpritesOnFailure) {
    const std::string path = TempPath("tiles.png");
    ASSERT_TRUE(Write(TileSetFixture(20), path, wxBITMAP_TYPE_PNG));
    TileImages tiles;
    tiles.borderSize = 4;
    tiles.shadowSize = 6;
    ASSERT_TRUE(tiles.LoadForWindow(path, 1000, 700));
    EXPECT_EQ(tiles.FaceWidth(), 54);
    EXPECT_EQ(tiles.FaceHeight(), 52);
    ASSERT_NE(tiles.Face(42), nullptr);
    EXPECT_EQ(tiles.Face(42)->Width(), 58);
    // Face 41 sits in row 4, column 6: the middle of its cell keeps the colour.
    EXPECT_EQ(tiles.Face(41)->GetPixel(4 + 27, 26), (PixelRgba{120, 200, 90, 255}));

    // Comparing the pointer shows that a failed load leaves the very same sprite in place and does
    // not rebuild it, while the loaded source image is gone.
    const PixelImage* before = tiles.Face(0);
    EXPECT_FALSE(tiles.LoadForWindow(TempPath("missing.png"), 1000, 700));
    EXPECT_EQ(tiles.LoadedImage(), nullptr);
    EXPECT_EQ(tiles.Face(0), before) << "the sprites built before stay";

    TileImages textures;
    // With edges and shadows off nothing is added around the face, so the sprite is exactly the 64
    // x 64 asked for.
    textures.drawEdges = false;
    textures.makeShadows = false;
    ASSERT_TRUE(textures.LoadForFaceSize(path, 64));
    EXPECT_EQ(textures.Face(0)->Width(), 64);
    EXPECT_EQ(textures.Face(0)->Height(), 64);
}

// Faces of a pixel or two showed every tile blank.
TEST(TileImagesLoad, TileSetsTooSmallForTheirFacesAreRefused) {
    // The set is a grid of 9 x 5 faces. One pixel short in either direction makes a face smaller
    // than kMinFaceSide, so width and height are each tested just below the limit and then
    // together on it.
    const struct {
        int width, height;
        bool read;
    } cases[] = {
        {1, 1, false},
        {16, 10, false},
        {9 * TileImages::kMinFaceSide - 1, 5 * TileImages::kMinFaceSide, false},
        {9 * TileImages::kMinFaceSide, 5 * TileImages::kMinFaceSide - 1, false},
        {9 * TileImages::kMinFaceSide, 5 * TileImages::kMinFaceSide, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string path = TempPath("small_tiles.png");
        // The cases overwrite the same file, each with a fresh TileImages, so nothing loaded
        // earlier can hide a refusal.
        ASSERT_TRUE(Write(wxImage(c.width, c.height), path, wxBITMAP_TYPE_PNG));
        TileImages tiles;
        EXPECT_EQ(tiles.Load(path), c.read);
        EXPECT_EQ(tiles.LoadedImage() != nullptr, c.read);
    }
}

TEST(TileImagesLoad, SideStripFromFile) {
    const std::string path = TempPath("side.bmp");
    // Cuts the first three cells of the top row, 24 x 8 pixels, with red 0, 20 and 40. Scaled to
    // squares of 32, the third one has its middle at 16, 16 and must show 40, 0, 90.
    ASSERT_TRUE(Write(TileSetFixture(8).GetSubImage(wxRect(0, 0, 24, 8)), path, wxBITMAP_TYPE_BMP));
    TileImages tiles;
    ASSERT_TRUE(tiles.LoadSideStrip(path, 32));
    EXPECT_EQ(tiles.SideStrip(2)->GetPixel(16, 16), (PixelRgba{40, 0, 90, 255}));
    // A failed load must keep the strip that was there, just as the face sprites survive one.
    EXPECT_FALSE(tiles.LoadSideStrip(TempPath("missing.bmp"), 32));
    EXPECT_NE(tiles.SideStrip(2), nullptr);
}

}  // namespace
