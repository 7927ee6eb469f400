/*
 * Models the 25 x 80 cells as one flat row-major array with a cursor and current colours. put and
 * put_run write at the cursor and move it right, and line_end moves down or scrolls rows 1-24.
 * Every reader clamps its row and column into range.
 */
#include "console/screen.hpp"

#include <algorithm>

namespace console {

namespace {
// Row-major offset from 1-based coordinates: row 2, column 1 gives 80; row 25, column 80 gives
// 1999, the last cell.
int index_of(int row, int column) { return (row - 1) * screen_columns + (column - 1); }
}  // namespace

Screen::Screen() { clear(); }

const Cell& Screen::cell(int row, int column) const {
    row = std::clamp(row, 1, screen_rows);
    column = std::clamp(column, 1, screen_columns);
    return cells_[index_of(row, column)];
}

void Screen::move_cursor(int row, int column) {
    row_ = std::clamp(row, 1, screen_rows);
    column_ = std::clamp(column, 1, screen_columns);
}

void Screen::clear() {
    cells_.fill(Cell{' ', colours_});
    row_ = 1;
    column_ = 1;
}

void Screen::put(unsigned char byte) {
    if (column_ > screen_columns) return;  // callers break the line first
    cells_[index_of(row_, column_)] = Cell{byte, colours_};
    ++column_;
}

void Screen::put_run(std::string_view bytes) {
    // Cells left on the row from the cursor: at column 75 that is 6, so a 10-byte run writes 6
    // bytes and leaves the cursor at 81; at column 81 it is 0.
    const auto room = static_cast<std::size_t>(screen_columns + 1 - column_);
    const std::size_t count = std::min(bytes.size(), room);
    Cell* cell = &cells_[index_of(row_, column_)];
    const Colours colours = colours_;  // a local the stores below cannot change
    for (std::size_t i = 0; i < count; ++i) cell[i] = Cell{static_cast<unsigned char>(bytes[i]), colours};
    column_ += static_cast<int>(count);
}

void Screen::line_end() {
    column_ = 1;
    // Rows 1-23 just move down; rows 24 and 25 both scroll and land on row 24.
    if (row_ < screen_rows - 1) {
        ++row_;
        return;
    }
    // Rows 1-24 move up one; the status row 25 stays where it is.
    auto first = cells_.begin();
    auto last_scrolling = first + index_of(screen_rows - 1, 1);
    std::copy(first + screen_columns, last_scrolling + screen_columns, first);
    std::fill(last_scrolling, last_scrolling + screen_columns, Cell{' ', colours_});
    row_ = screen_rows - 1;
    ++scrolls_;
}

std::string Screen::row_text(int row) const {
    std::string text;
    for (int column = 1; column <= screen_columns; ++column) text += static_cast<char>(cell(row, column).byte);
    return text;
}

std::string Screen::row_colours(int row) const {
    std::string runs;
    int column = 1;
    while (column <= screen_columns) {
        Colours c = cell(row, column).colours;
        int count = 0;
        // Counts a run of equal neighbours: 70 cells of 7/0 then 10 of 14/1 give "7/0*70 14/1*10".
        while (column <= screen_columns && cell(row, column).colours == c) {
            ++count;
            ++column;
        }
        if (!runs.empty()) runs += ' ';
        runs += std::to_string(c.foreground) + (c.blink ? "+b" : "") + "/" + std::to_string(c.background) + "*" +
                std::to_string(count);
    }
    return runs;
}

}  // namespace console
