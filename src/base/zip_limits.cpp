/*
 * Reads the whole archive into memory and finds its end record by searching backwards from the
 * end. From there it walks the directory entry by entry, following each one to its local header
 * and data. Deflated data is inflated into a scratch buffer purely to count it. U16 and U32 check
 * no bounds, so each offset taken from the file is compared with the buffer before it is read
 * through.
 */
#include "base/zip_limits.h"

#include <zlib.h>

#include "base/regular_file.h"

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kDirectoryBytes = 46;
constexpr std::size_t kLocalBytes = 30;
constexpr std::size_t kMaxComment = 0xffff;

std::uint32_t U16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t U32(const std::string& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// Inflates raw deflate data starting at `at`, counting the output and
// stopping once it passes `most` (size then tells so). False for damaged data.
bool InflatedSize(const std::string& b, std::size_t at, std::uint64_t most, std::uint64_t& size,
                  std::size_t& consumed) {
    // Zeroed allocator fields make zlib use its own malloc and free; the negative window size
    // selects raw deflate, which is how zip stores it, with no zlib header.
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + at));
    const std::size_t available = b.size() - at;
    zs.avail_in = available > 0x7fffffff ? 0x7fffffff : static_cast<uInt>(available);
    unsigned char scratch[65536];
    size = 0;
    bool ok = true;
    // Counting goes in steps of up to 64 KiB: with most = 100, a long stream stops at size 65536
    // and still returns true, so the caller must compare the size.
    while (size <= most) {
        zs.next_out = scratch;
        zs.avail_out = sizeof scratch;
        const int result = inflate(&zs, Z_NO_FLUSH);
        size += sizeof scratch - zs.avail_out;
        if (result == Z_STREAM_END) break;
        // Z_BUF_ERROR here: the data ended before the stream did.
        if (result != Z_OK) {
            ok = false;
            break;
        }
    }
    consumed = available - zs.avail_in;
    inflateEnd(&zs);
    return ok;
}

}  // namespace

bool IsZipWithinLimits(const std::string& path, const ZipLimits& limits) {
    std::string b;
    if (!ReadRegularFile(path, b, limits.archiveBytes) || b.size() < kEndBytes) return false;

    // The end record sits at the end, followed only by its comment.
    std::size_t end = b.size() - kEndBytes;
    // A comment has at most 65535 bytes, so a file of 100000 bytes is searched from 99978 down to
    // 34443.
    const std::size_t lowest = b.size() - kEndBytes > kMaxComment ? b.size() - kEndBytes - kMaxComment : 0;
    while (U32(b, end) != kEndSignature || end + kEndBytes + U16(b, end + 20) != b.size()) {
        if (end == lowest) return false;
        --end;
    }
    const std::size_t count = U16(b, end + 10);
    const std::size_t directory = U32(b, end + 16);
    // One disk only; an archive in several parts or in the 64-bit form is no book of ours.
    if (U16(b, end + 4) != 0 || U16(b, end + 6) != 0 || U16(b, end + 8) != count || count > limits.entries)
        return false;

    std::uint64_t total = 0;
    std::size_t at = directory;
    for (std::size_t i = 0; i < count; ++i) {
        // Testing at > end first keeps the unsigned subtraction from wrapping.
        if (at > end || end - at < kDirectoryBytes || U32(b, at) != kDirectorySignature) return false;
        const std::uint32_t method = U16(b, at + 10);
        const std::uint64_t packed = U32(b, at + 20);
        const std::uint64_t declared = U32(b, at + 24);
        const std::size_t nameLength = U16(b, at + 28);
        const std::size_t local = U32(b, at + 42);
        at += kDirectoryBytes + nameLength + U16(b, at + 30) + U16(b, at + 32);
        // total never exceeds totalBytes, so the subtraction cannot wrap.
        if (declared > limits.entryBytes || declared > limits.totalBytes - total) return false;

        if (local > b.size() || b.size() - local < kLocalBytes || U32(b, local) != kLocalSignature) return false;
        const std::size_t data = local + kLocalBytes + U16(b, local + 26) + U16(b, local + 28);
        if (data > b.size() || b.size() - data < packed) return false;
        // These values stand for a stored entry, whose packed and declared sizes must then be
        // equal.
        std::uint64_t size = packed;
        std::size_t consumed = packed;
        if (method == 8) {
            if (!InflatedSize(b, data, declared, size, consumed)) return false;
        } else if (method != 0) {
            return false;
        }
        // Inflation may read on into the bytes after the entry; consumed shows when it did.
        if (size != declared || consumed > packed) return false;
        total += size;
    }
    return true;
}
