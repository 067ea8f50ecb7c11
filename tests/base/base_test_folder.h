/*
 * Gives a test a scratch directory that lives as long as the object, with helpers that build paths
 * inside it and fill files.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A folder of its own for each test, removed afterwards.
class TestFolder {
public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvek-base-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs the string's own buffer; on failure the
        // path stays empty.
        path_ = mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    std::string Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }

private:
    std::string path_;
};
