#pragma once

// SHA-256 (FIPS 180-4), enough to check a downloaded file against the digest
// its update reply gives. Fed piece by piece while the file arrives.

#include <cstddef>
#include <cstdint>
#include <string>

class Sha256 {
public:
    Sha256();
    void Add(const void* data, std::size_t size);
    // The digest as 64 lower-case hexadecimal digits. Ends the computation.
    std::string HexDigest();

private:
    void Block(const std::uint8_t* block);

    std::uint32_t state_[8];
    std::uint8_t buffer_[64];
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
};

// Compares two hexadecimal digests ignoring the case of the letters.
bool SameDigest(const std::string& a, const std::string& b);
