#pragma once

// Each fuzz input becomes a file the reader opens by name, in a folder of
// the fuzzing process's own in shared memory (disk writes would dominate).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz {

inline const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/dev/shm/zorvek-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        return std::string(made) + "/";
    }();
    return folder;
}

inline void WriteInput(const std::string& name, const unsigned char* data, std::size_t size) {
    std::FILE* file = std::fopen((Folder() + name).c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

}  // namespace fuzz
