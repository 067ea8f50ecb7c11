#pragma once

// Helpers shared by the dealing, saved game and hall of fame tests.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "board/board.h"

namespace dealtest {

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvek-deal-XXXXXX").string();
        path_ = mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // With a trailing separator, as the board's folders are kept.
    std::string Folder() const { return path_ + "/"; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Anchor {
    int row, column, level;
};

inline void WriteLayout(const std::string& path, const std::vector<Anchor>& anchors) {
    std::string text;
    for (const Anchor& a : anchors)
        text += std::to_string(a.row) + " " + std::to_string(a.column) + " " + std::to_string(a.level) + "\r\n";
    WriteBytes(path, text);
}

// 144 tiles: a flat level of 8 rows by 16 tiles, twelve tiles on level 1
// along the top row and four on level 2 over the first four of those, so
// that the top left corner holds towers three tiles high.
inline std::vector<Anchor> TowerLayout() {
    std::vector<Anchor> anchors;
    for (int row = 0; row <= 14; row += 2)
        for (int column = 0; column <= 30; column += 2) anchors.push_back({row, column, 0});
    for (int column = 0; column <= 22; column += 2) anchors.push_back({0, column, 1});
    for (int column = 0; column <= 6; column += 2) anchors.push_back({0, column, 2});
    return anchors;
}

inline std::unique_ptr<Board> MakeBoard(const std::string& layoutFolder, const std::string& layoutFile,
                                        const std::string& scoresFolder) {
    auto board = std::make_unique<Board>();
    board->layoutFolder = layoutFolder;
    board->layoutFile = layoutFile;
    board->scoresFolder = scoresFolder;
    board->SoundEffects = false;
    return board;
}

inline std::vector<std::string> ShippedLayouts() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ZORVEK_LAYOUTS_DIR))
        if (entry.path().extension() == ".zvl") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string LayoutsFolder() { return std::string(ZORVEK_LAYOUTS_DIR) + "/"; }

inline int TileAt(const Board& board, int level, int row, int column) {
    for (int t = 0; t < kTileCount; ++t)
        if (board.tiles[t].level == level && board.tiles[t].row == row && board.tiles[t].column == column) return t;
    return -1;
}

// Takes every tile but the given ones off the board, as if they had been
// removed in play (without undo entries). The kept tiles get faces that
// pair up in the order given: 0, 0, 1, 1, ...
inline void KeepOnly(Board& board, const std::vector<int>& keep) {
    int left = 0;
    for (int t = 0; t < kTileCount; ++t) {
        const auto kept = std::find(keep.begin(), keep.end(), t);
        if (kept != keep.end()) {
            board.tiles[t].face = static_cast<std::uint8_t>((kept - keep.begin()) / 2);
            ++left;
            continue;
        }
        board.SetTileCells(board.tiles[t].level, board.tiles[t].row, board.tiles[t].column, EmptyCell);
        board.tiles[t].face = EmptyCell;
    }
    board.TilesLeft = static_cast<std::uint16_t>(left);
    board.ComputeFreeTiles();
}

// Removes the first pair FindPairs lists, as a click on both would.
inline bool RemoveFirstPair(Board& board) {
    board.FindPairs(false);
    if (board.pairCount == 0) return false;
    const TilePair pair = board.pairs[0];
    board.RemovePair(pair.a, pair.b);
    return true;
}

}  // namespace dealtest
