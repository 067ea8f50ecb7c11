/*
 * Builds zip archives in memory, so that a header can lie about a page's size or method, and
 * checks which of them are accepted. Put writes the numbers, Deflate packs a page, and Zip joins
 * the local entries, the central directory and the end record. The cases lie on both sides of the
 * limits on page size and page count, beside damaged data and files that are no zip.
 */
#include "base/zip_limits.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <vector>

#include "base_test_folder.h"
#include "fifo_reader.h"

namespace {

// declared and method change only the headers; the packed bytes, their length and the CRC still
// come from content, so the two can disagree.
struct Entry {
    std::string name;
    std::string content;
    bool deflate = true;
    std::int64_t declared = -1;  // the size the archive claims; -1: the true one
    int method = -1;             // the method it claims; -1: the one used
};

// Appends the low byte first, as zip stores its numbers: 0x04034b50 in four bytes becomes 50 4b 03
// 04.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

std::string Deflate(const std::string& data) {
    z_stream zs{};
    // Negative window bits give raw deflate without the zlib header and trailer, the form zip
    // entries hold.
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst case, so the single Z_FINISH call has room to end the stream;
    // total_out then trims the buffer.
    std::string out(deflateBound(&zs, data.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string Zip(const std::vector<Entry>& entries) {
    std::string body, directory;
    for (const Entry& e : entries) {
        const std::string packed = e.deflate ? Deflate(e.content) : e.content;
        const std::uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(e.content.data()),
                                        static_cast<uInt>(e.content.size()));
        const std::uint32_t method = e.method >= 0 ? e.method : (e.deflate ? 8 : 0);
        const std::uint32_t size = e.declared >= 0 ? static_cast<std::uint32_t>(e.declared) : e.content.size();
        // Taken before this entry's header is appended, so the directory points at its start: 0
        // for the first entry.
        const std::uint32_t offset = body.size();
        Put(body, 0x04034b50, 4);
        Put(body, 20, 2), Put(body, 0, 2), Put(body, method, 2), Put(body, 0, 4);
        Put(body, crc, 4), Put(body, packed.size(), 4), Put(body, size, 4);
        Put(body, e.name.size(), 2), Put(body, 0, 2);
        body += e.name + packed;
        Put(directory, 0x02014b50, 4);
        Put(directory, 20, 2), Put(directory, 20, 2), Put(directory, 0, 2), Put(directory, method, 2);
        Put(directory, 0, 4), Put(directory, crc, 4), Put(directory, packed.size(), 4), Put(directory, size, 4);
        Put(directory, e.name.size(), 2), Put(directory, 0, 2), Put(directory, 0, 2), Put(directory, 0, 2);
        Put(directory, 0, 2), Put(directory, 0, 4), Put(directory, offset, 4);
        directory += e.name;
    }
    std::string zip = body + directory;
    Put(zip, 0x06054b50, 4);
    Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, entries.size(), 2), Put(zip, entries.size(), 2);
    // The directory follows the entries directly, so the length of body is also its offset.
    Put(zip, directory.size(), 4), Put(zip, body.size(), 4), Put(zip, 0, 2);
    return zip;
}

constexpr std::size_t kMB = 1 << 20;

TEST(ZipLimits, ShippedHelpBooksPass) {
    int books = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZORVEK_LANGUAGE_DIR)) {
        if (entry.path().extension() != ".zip") continue;
        ++books;
        EXPECT_TRUE(IsZipWithinLimits(entry.path().string())) << entry.path();
    }
    // Without the count, a folder holding no zip would pass.
    EXPECT_EQ(books, 5);
}

TEST(ZipLimits, BooksBeyondTheLimitsOrNotMatchingTheirDirectoryAreRefused) {
    TestFolder folder;
    const std::string page = "<html><body>Help</body></html>";
    std::vector<Entry> many;
    for (int i = 0; i < 1001; ++i) many.push_back({"p" + std::to_string(i) + ".htm", page});
    // The five pages of 15 MB each stay under the page limit but come to 75 MB together.
    const struct {
        const char* what;
        std::string bytes;
        bool passes;
    } cases[] = {
        {"a small book", Zip({{"book.hhp", "[OPTIONS]"}, {"index.htm", page}, {"raw.htm", page, false}}), true},
        {"a page of 16 MB, the most allowed", Zip({{"big.htm", std::string(16 * kMB, ' ')}}), true},
        {"1000 pages", Zip(std::vector<Entry>(many.begin(), many.begin() + 1000)), true},
        // A 624 KB book of this kind once froze the game for a minute.
        {"a page of 16 MB and one byte", Zip({{"big.htm", std::string(16 * kMB + 1, ' ')}}), false},
        {"a page claiming 1 KB that inflates to 17 MB",
         Zip({{"big.htm", std::string(17 * kMB, ' '), true, 1024}}), false},
        {"a page claiming more than it holds", Zip({{"index.htm", page, true, 4096}}), false},
        {"five pages of 15 MB", Zip(std::vector<Entry>(5, {"p.htm", std::string(15 * kMB, ' ')})), false},
        {"1001 pages", Zip(many), false},
        {"a stored page of another size", Zip({{"index.htm", page, false, 10}}), false},
        {"an unknown method", Zip({{"index.htm", page, true, -1, 12}}), false},
        {"deflated data cut short", [&] {
             std::string z = Zip({{"index.htm", std::string(5000, 'a') + page}});
             // The fixed header's 30 bytes and the 9 letters of index.htm come before the packed
             // data. 0xff as its first byte names block type 3, which deflate does not define, so
             // inflating fails at once.
             const std::size_t data = 30 + 9;
             z[data] = '\xff', z[data + 1] = '\xff', z[data + 2] = '\xff';
             return z;
         }(), false},
        {"not a zip", page, false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("book.zip", c.bytes);
        EXPECT_EQ(IsZipWithinLimits(folder.File("book.zip")), c.passes);
    }
    ExpectFifoRefusedPromptly(folder.File("pipe.zip"), [&] { return IsZipWithinLimits(folder.File("pipe.zip")); });
}

}  // namespace
