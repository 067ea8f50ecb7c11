#pragma once

// Pictures made for a canvas, kept on disk from one start to the next.
// Decoding a tile set and a background photo and scaling them for the
// window costs more processor time than building the whole window, and the
// result is the same as long as the files and the sizes are. A record holds
// the key it was made for (everything it was made from, spelled out as
// text), a few numbers and the pictures, raw.
//
// The file is read as outside input: a record whose key differs, that is
// cut short, too large, or damaged in any other way counts as absent, and
// the caller makes the pictures again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "images/pixel_image.h"

struct PictureRecord {
    // What it was made for, as read.
    std::string key;
    std::vector<std::int32_t> numbers;
    // Pictures of no pixels stay empty.
    std::vector<PixelImage> pictures;
};

// A 64-bit digest of some bytes, to name a file's content in a key. Meant to
// tell different files apart, not to stand against anyone who makes two
// files collide on purpose (nobody gains anything by it here).
std::uint64_t ContentDigest(const void* data, std::size_t size);

// Reads the record at `path` if it was made for `key`. False, with `record`
// empty, when there is none or it cannot be used.
bool ReadPictureRecord(const std::string& path, const std::string& key, PictureRecord& record);
// The same for a record whose key begins with `keyStart`: a reader that
// knows the files before the sizes reads the record early and compares
// record.key with the whole key once it has it.
bool ReadPictureRecordStartingWith(const std::string& path, const std::string& keyStart, PictureRecord& record);

// Writes a record, replacing what was at `path` so that a reader never sees
// half of it. False when it could not be written; nothing is left behind.
bool WritePictureRecord(const std::string& path, const std::string& key, const std::vector<std::int32_t>& numbers,
                        const std::vector<const PixelImage*>& pictures);
