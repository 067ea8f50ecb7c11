#include "images/picture_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <memory>

#include "base/atomic_file.h"
#include "base/regular_file.h"

// A record, all numbers 32-bit in the machine's own order (the file never
// leaves the machine that wrote it):
//   "ZVPICT1\n"
//   key length, key bytes
//   count of numbers, the numbers
//   count of pictures, then per picture: width, height, bytes per pixel
//   (0 x 0 x 0 for an empty one) and its rows, without padding
// and nothing after the last picture.

namespace {

constexpr char kMagic[8] = {'Z', 'V', 'P', 'I', 'C', 'T', '1', '\n'};
constexpr std::uint32_t kMaxKeyBytes = 1 << 16;
constexpr std::uint32_t kMaxNumbers = 256;
constexpr std::uint32_t kMaxPictures = 256;
constexpr int kMaxSide = 1 << 14;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads a byte of every page. Memory the system filled straight from a
// file is slow to reach the first time (measured: about 7 microseconds a
// page on a virtual machine, 4 ms for a background), and whoever reads it
// first pays for that: better the reader's thread now than the window's
// first paint.
void TouchPages(const std::uint8_t* bytes, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t at = 0; at < count; at += 4096) sum += bytes[at];
    volatile unsigned sink = sum;
    (void)sink;
}

bool ReadWord(std::FILE* file, std::uint32_t& value) { return std::fread(&value, sizeof value, 1, file) == 1; }

bool WriteWord(std::FILE* file, std::uint32_t value) { return std::fwrite(&value, sizeof value, 1, file) == 1; }

std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// The record's key must be `key`, or only begin with it when `whole` is false.
bool ReadRecord(std::FILE* file, long long fileBytes, const std::string& key, bool whole, PictureRecord& record) {
    char magic[sizeof kMagic];
    if (std::fread(magic, 1, sizeof magic, file) != sizeof magic || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return false;
    std::uint32_t keyBytes = 0;
    if (!ReadWord(file, keyBytes) || keyBytes > kMaxKeyBytes || keyBytes < key.size() ||
        (whole && keyBytes != key.size()) || keyBytes > fileBytes)
        return false;
    std::string& stored = record.key;
    stored.assign(keyBytes, '\0');
    if (keyBytes > 0 && std::fread(&stored[0], 1, keyBytes, file) != keyBytes) return false;
    if (stored.compare(0, key.size(), key) != 0) return false;

    std::uint32_t count = 0;
    if (!ReadWord(file, count) || count > kMaxNumbers) return false;
    record.numbers.resize(count);
    for (std::int32_t& number : record.numbers) {
        std::uint32_t word = 0;
        if (!ReadWord(file, word)) return false;
        number = static_cast<std::int32_t>(word);
    }

    if (!ReadWord(file, count) || count > kMaxPictures) return false;
    long long expected = static_cast<long long>(sizeof kMagic) + 4 + keyBytes + 4 + 4LL * record.numbers.size() + 4;
    record.pictures.resize(count);
    for (PixelImage& picture : record.pictures) {
        std::uint32_t width = 0, height = 0, bytesPerPixel = 0;
        if (!ReadWord(file, width) || !ReadWord(file, height) || !ReadWord(file, bytesPerPixel)) return false;
        expected += 12;
        if (width == 0 && height == 0 && bytesPerPixel == 0) continue;
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
            (bytesPerPixel != 3 && bytesPerPixel != 4))
            return false;
        // The pixels must be in the file before memory is taken for them.
        const long long bytes = static_cast<long long>(width) * height * bytesPerPixel;
        expected += bytes;
        if (expected > fileBytes) return false;
        if (!picture.CreateUnfilled(static_cast<int>(width), static_cast<int>(height),
                                    static_cast<int>(bytesPerPixel)) ||
            std::fread(picture.Pixels(), 1, static_cast<std::size_t>(bytes), file) != static_cast<std::size_t>(bytes))
            return false;
        TouchPages(picture.Pixels(), static_cast<std::size_t>(bytes));
    }
    return expected == fileBytes;
}

bool ReadRecordFile(const std::string& path, const std::string& key, bool whole, PictureRecord& record) {
    record = PictureRecord{};
    struct stat info;
    const int fd = OpenRegularFile(path, &info);
    if (fd < 0) return false;
    const std::unique_ptr<std::FILE, FileClose> file(fdopen(fd, "rb"));
    if (!file) {
        close(fd);
        return false;
    }
    if (!ReadRecord(file.get(), static_cast<long long>(info.st_size), key, whole, record)) {
        record = PictureRecord{};
        return false;
    }
    return true;
}

}  // namespace

std::uint64_t ContentDigest(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t h = Mix(size ^ 0x9e3779b97f4a7c15ULL);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ Mix(word)) * 0x9e3779b97f4a7c15ULL;
        h = (h << 29) | (h >> 35);
    }
    std::uint64_t tail = 0;
    if (i < size) std::memcpy(&tail, bytes + i, size - i);
    return Mix(h ^ Mix(tail + (size - i)));
}

bool ReadPictureRecord(const std::string& path, const std::string& key, PictureRecord& record) {
    return ReadRecordFile(path, key, true, record);
}

bool ReadPictureRecordStartingWith(const std::string& path, const std::string& keyStart, PictureRecord& record) {
    return ReadRecordFile(path, keyStart, false, record);
}

bool WritePictureRecord(const std::string& path, const std::string& key, const std::vector<std::int32_t>& numbers,
                        const std::vector<const PixelImage*>& pictures) {
    if (key.size() > kMaxKeyBytes || numbers.size() > kMaxNumbers || pictures.size() > kMaxPictures) return false;
    for (const PixelImage* picture : pictures)
        if (!picture || (picture->HasPixels() && (picture->Width() > kMaxSide || picture->Height() > kMaxSide)))
            return false;
    // Nobody waits for it to reach the disk: a record lost in a crash is
    // made again at the next start.
    return WriteFileAtomically(
        path,
        [&](std::FILE* file) {
            bool ok = std::fwrite(kMagic, 1, sizeof kMagic, file) == sizeof kMagic &&
                      WriteWord(file, static_cast<std::uint32_t>(key.size())) &&
                      std::fwrite(key.data(), 1, key.size(), file) == key.size() &&
                      WriteWord(file, static_cast<std::uint32_t>(numbers.size()));
            for (std::size_t i = 0; ok && i < numbers.size(); ++i)
                ok = WriteWord(file, static_cast<std::uint32_t>(numbers[i]));
            ok = ok && WriteWord(file, static_cast<std::uint32_t>(pictures.size()));
            for (std::size_t i = 0; ok && i < pictures.size(); ++i) {
                const PixelImage& picture = *pictures[i];
                if (!picture.HasPixels()) {
                    ok = WriteWord(file, 0) && WriteWord(file, 0) && WriteWord(file, 0);
                    continue;
                }
                ok = WriteWord(file, static_cast<std::uint32_t>(picture.Width())) &&
                     WriteWord(file, static_cast<std::uint32_t>(picture.Height())) &&
                     WriteWord(file, static_cast<std::uint32_t>(picture.BytesPerPixel()));
                for (int y = 0; ok && y < picture.Height(); ++y) {
                    const auto rowBytes = static_cast<std::size_t>(picture.Width()) * picture.BytesPerPixel();
                    ok = std::fwrite(picture.Row(y), 1, rowBytes, file) == rowBytes;
                }
            }
            return ok;
        },
        false);
}
