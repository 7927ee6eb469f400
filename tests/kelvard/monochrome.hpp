#pragma once
// The screen as a terminal without colours shows it: the most common
// background plain, every other background reversed, bright foregrounds
// bold. Panels must stay readable so.

#include <array>
#include <string>
#include <vector>

#include "console/screen.hpp"

namespace test {

/// A character a cell: '.' plain, 'b' bold, 'r' reversed, 'R' reversed and bold.
inline std::vector<std::string> monochrome(const console::Screen& screen) {
    std::array<int, 8> count{};
    for (int r = 1; r <= console::screen_rows; ++r) {
        for (int c = 1; c <= console::screen_columns; ++c) ++count[screen.cell(r, c).colours.background];
    }
    int common = 0;
    for (int b = 1; b < 8; ++b) {
        if (count[static_cast<std::size_t>(b)] > count[static_cast<std::size_t>(common)]) common = b;
    }
    std::vector<std::string> rows;
    for (int r = 1; r <= console::screen_rows; ++r) {
        std::string row;
        for (int c = 1; c <= console::screen_columns; ++c) {
            const console::Colours colours = screen.cell(r, c).colours;
            const bool reversed = colours.background != common;
            const bool bold = colours.foreground >= 8;
            row += reversed ? (bold ? 'R' : 'r') : (bold ? 'b' : '.');
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace test
