#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bounds on what a zip archive (a help book) may unpack to. The toolkit
// unpacks a page whole, in the UI thread, when it is shown: a small archive
// can hold a page of hundreds of megabytes and freeze the game for a minute.
struct ZipLimits {
    std::size_t archiveBytes = 32u << 20;
    std::size_t entries = 1000;
    std::uint64_t entryBytes = 16u << 20;
    std::uint64_t totalBytes = 64u << 20;
};

// True when path is a regular file holding a zip archive whose entries are
// stored or deflated, agree with its directory, and stay within the limits.
// Every entry is inflated to count its real size (the directory's sizes are
// the archive's word only); inflation stops as soon as a limit is passed.
bool IsZipWithinLimits(const std::string& path, const ZipLimits& limits = ZipLimits());
