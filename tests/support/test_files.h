/*
 * Stream errors raise nothing here: a file that cannot be opened reads back as an empty string,
 * and writing creates missing parent folders first.
 */
#pragma once

// Whole files written and read back by the tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
