// Pictures kept between starts: a record comes back as it was written, and
// a file that is not exactly such a record for the key asked counts as
// absent, whatever it holds.

#include "images/picture_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The key is 40 bytes long, which places the fields the damage test patches: the count of numbers
// at 52, the count of pictures at 64 and the first width at 68.
const std::string kKey = "tiles\nfile 0123, 99 bytes\nset 180 x 200\n";

// Bytes step by 7 and wrap at 256. Starting from the width makes pictures of different widths
// begin differently (5, 12, 19 against 3, 10, 17), so swapped pictures show.
PixelImage Gradient(int width, int height, int bytesPerPixel) {
    PixelImage image(width, height, bytesPerPixel);
    for (int i = 0; i < image.Size(); ++i) image.Pixels()[i] = static_cast<std::uint8_t>(i * 7 + width);
    return image;
}

// Sizes are compared first, so memcmp never runs past the smaller picture. It is skipped for empty
// pictures, which may have no buffer to point to.
bool Same(const PixelImage& a, const PixelImage& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.BytesPerPixel() == b.BytesPerPixel() &&
           (a.Size() == 0 || std::memcmp(a.Pixels(), b.Pixels(), static_cast<std::size_t>(a.Size())) == 0);
}

// Each test gets a fresh fixture, so changes to numbers or pictures do not reach the next one.
class PictureRecords : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder);
        // The empty picture stands between two full ones, of 3 and 4 bytes per pixel: a reader
        // that mishandles its lack of pixels loses its place before the last.
        pictures.push_back(Gradient(5, 4, 3));
        pictures.emplace_back();  // a shadow piece of no pixels
        pictures.push_back(Gradient(3, 7, 4));
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes the members as they are now, so a test can change them and call it again. The
    // pointers hold only while pictures is not resized.
    bool Write() {
        std::vector<const PixelImage*> list;
        for (const PixelImage& picture : pictures) list.push_back(&picture);
        return WritePictureRecord(path, kKey, numbers, list);
    }
    std::string Bytes() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // anything reads it. Opening it drops the old content.
    void Put(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

    // The process id keeps test programs running at the same time out of each other's folder.
    // Members are initialised in order of declaration, so folder must stay above path.
    const fs::path folder = fs::temp_directory_path() / ("zorvek-pictures-" + std::to_string(getpid()));
    const std::string path = (folder / "kept.pictures").string();
    std::vector<std::int32_t> numbers{36, -2};
    std::vector<PixelImage> pictures;
};

TEST_F(PictureRecords, WhatIsWrittenComesBackForItsKeyOnly) {
    ASSERT_TRUE(Write());
    PictureRecord record;
    ASSERT_TRUE(ReadPictureRecord(path, kKey, record));
    EXPECT_EQ(record.numbers, numbers);
    ASSERT_EQ(record.pictures.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) EXPECT_TRUE(Same(record.pictures[i], pictures[i])) << i;

    // Another file, size or setting is another key; nothing is kept from a
    // refused record.
    EXPECT_FALSE(ReadPictureRecord(path, kKey + "border 3\n", record));
    // The record still held the successful read from above, so this proves that a refusal empties
    // it.
    EXPECT_TRUE(record.numbers.empty() && record.pictures.empty());
    EXPECT_FALSE(ReadPictureRecord((folder / "none").string(), kKey, record));
    EXPECT_FALSE(ReadPictureRecord(folder.string(), kKey, record));

    // Read by the beginning of its key, before the sizes are known, it
    // comes with the whole key to compare once they are.
    ASSERT_TRUE(ReadPictureRecordStartingWith(path, "tiles\nfile 0123", record));
    EXPECT_EQ(record.key, kKey);
    EXPECT_EQ(record.numbers, numbers);
    EXPECT_EQ(record.pictures.size(), pictures.size());
    // The first start differs only in its last character; the second holds the whole key and one
    // character more, so it is longer than what it is compared with.
    for (const std::string& start : {std::string("tiles\nfile 0124"), kKey + "x"}) {
        EXPECT_FALSE(ReadPictureRecordStartingWith(path, start, record)) << start;
        EXPECT_TRUE(record.key.empty() && record.pictures.empty());
    }

    // A new record replaces the old one whole, and leaves no temporary.
    numbers = {1};
    pictures.resize(1);
    ASSERT_TRUE(Write());
    ASSERT_TRUE(ReadPictureRecord(path, kKey, record));
    EXPECT_EQ(record.numbers, numbers);
    EXPECT_EQ(record.pictures.size(), 1u);
    // The folder may hold just the record itself; a temporary left by either write would make the
    // count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(PictureRecords, AnythingButAWholeRecordCountsAsAbsent) {
    ASSERT_TRUE(Write());
    const std::string good = Bytes();
    // Where the fields lie: magic, key, numbers, then the first picture's
    // width, height and bytes per pixel.
    const std::size_t numberCount = 8 + 4 + kKey.size();
    const std::size_t pictureCount = numberCount + 4 + 4 * numbers.size();
    const std::size_t firstWidth = pictureCount + 4;
    // Patches one four-byte field in a copy of the good record, so that a refusal can come from
    // that field alone. memcpy is used because the offset need not be aligned.
    const auto word = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The sizes are chosen to go wrong in different ways: width 16000 asks for 16000 * 4 * 3 =
    // 192000 bytes where 60 are stored, and 0x80000000 is negative as a signed 32-bit number.
    const Case cases[] = {
        {"empty", ""},
        {"cut in the magic", good.substr(0, 5)},
        {"cut in the key", good.substr(0, 20)},
        {"cut in the pixels", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"another magic", "ZVPICT2\n" + good.substr(8)},
        {"key length beyond the file", word(8, 0x7fffffff)},
        {"a million numbers", word(numberCount, 1000000)},
        {"a million pictures", word(pictureCount, 1000000)},
        {"a picture wider than the file", word(firstWidth, 16000)},
        {"a picture of 2^31 pixels a row", word(firstWidth, 0x80000000u)},
        {"no height", word(firstWidth + 4, 0)},
        {"five bytes a pixel", word(firstWidth + 8, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.bytes);
        PictureRecord record;
        EXPECT_FALSE(ReadPictureRecord(path, kKey, record));
        EXPECT_TRUE(record.numbers.empty() && record.pictures.empty());
        // The short start matches the undamaged key, so this way of reading has to find the damage
        // itself.
        EXPECT_FALSE(ReadPictureRecordStartingWith(path, "tiles\n", record));
        EXPECT_TRUE(record.key.empty() && record.numbers.empty() && record.pictures.empty());
    }
}

TEST(ContentDigest, TellsFilesApartByEveryByteAndTheLength) {
    std::string bytes(1000, 'a');
    const std::uint64_t digest = ContentDigest(bytes.data(), bytes.size());
    EXPECT_EQ(ContentDigest(bytes.data(), bytes.size()), digest);
    // First, eighth, middle and last byte: a digest that left out the tail would miss the change
    // at 999.
    for (std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{500}, std::size_t{999}}) {
        std::string changed = bytes;
        changed[at] = 'b';
        EXPECT_NE(ContentDigest(changed.data(), changed.size()), digest) << at;
    }
    EXPECT_NE(ContentDigest(bytes.data(), bytes.size() - 1), digest);
    // A zero byte may add nothing to a running value, so only counting the length tells it from no
    // bytes at all.
    EXPECT_NE(ContentDigest(bytes.data(), 0), ContentDigest("\0", 1));
}

}  // namespace
