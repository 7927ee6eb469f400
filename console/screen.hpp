#pragma once
// The 25 x 80 cell screen: the one truth of what the user sees. Pure model,
// no I/O; a backend turns it into terminal output.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;

/// Colours of a cell in the PC text palette.
struct Colours {
    std::uint8_t foreground = 7;  ///< 0-15
    std::uint8_t background = 0;  ///< 0-7
    bool blink = false;
    bool operator==(const Colours&) const = default;
};

/// One character cell: a byte (drawn as its code page 437 glyph) and its colours.
struct Cell {
    unsigned char byte = ' ';
    Colours colours;
    bool operator==(const Cell&) const = default;
};

/// The cell grid with a cursor and the current colours. Rows and columns
/// count from 1. The cursor column may stand at 81 after column 80 was filled.
class Screen {
public:
    Screen();

    [[nodiscard]] const Cell& cell(int row, int column) const;
    [[nodiscard]] int cursor_row() const { return row_; }
    [[nodiscard]] int cursor_column() const { return column_; }
    [[nodiscard]] Colours colours() const { return colours_; }
    /// Number of scrolls so far; lets line input follow text that moved up.
    [[nodiscard]] long scroll_count() const { return scrolls_; }

    void set_colours(Colours c) { colours_ = c; }
    void move_cursor(int row, int column);
    void clear();
    /// Writes one byte at the cursor in the current colours; the cursor moves
    /// one column (to 81 at most). The caller makes the line end before a
    /// byte that would fall past column 80.
    void put(unsigned char byte);
    /// put for each byte of a run that fits the row from the cursor on.
    void put_run(std::string_view bytes);
    /// Column 1 of the next row; on row 24 or 25 rows 1-24 scroll up and the
    /// cursor goes to row 24. Row 25 never scrolls.
    void line_end();

    /// Row text, 80 bytes, for tests and dumps.
    [[nodiscard]] std::string row_text(int row) const;
    /// Row colours as runs, "fg/bg*count" (blink as "fg+b/bg*count"), for tests.
    [[nodiscard]] std::string row_colours(int row) const;

private:
    std::array<Cell, screen_rows * screen_columns> cells_{};
    int row_ = 1;
    int column_ = 1;
    long scrolls_ = 0;
    Colours colours_{};
};

}  // namespace console
