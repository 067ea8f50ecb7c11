#pragma once

// Small layouts built in code for the board's tests.

#include <cstdio>
#include <set>
#include <string>
#include <tuple>

#include "board/board_types.h"

// (level, row, column) of an anchor.
using Anchor = std::tuple<int, int, int>;

// 144 tiles side by side on level 0: rows 0, 2, ... 16, columns 0, 2, ... 30.
inline std::set<Anchor> FlatLayout144() {
    std::set<Anchor> anchors;
    for (int row = 0; row <= 16; row += 2)
        for (int column = 0; column <= 30; column += 2) anchors.insert({0, row, column});
    return anchors;
}

// The text form as the game writes it: "row column level" and CR LF.
inline std::string LayoutText(const std::set<Anchor>& anchors) {
    std::string text;
    char line[32];
    for (const auto& [level, row, column] : anchors) {
        std::snprintf(line, sizeof line, "%d %d %d\r\n", row, column, level);
        text += line;
    }
    return text;
}

template <class Grid>
std::set<Anchor> MaskAnchors(const Grid& grid) {
    std::set<Anchor> anchors;
    for (int level = 0; level < kLevels; ++level)
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                if (grid.mask[CellIndex(level, row, column)] == 1) anchors.insert({level, row, column});
    return anchors;
}
