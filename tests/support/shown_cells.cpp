/*
 * Converts cells read back from a terminal into console::TerminalCell values and walks the screen
 * row by row, column by column, returning the first cell that console::look_alike rejects with a
 * description of both sides. Rows and columns are counted from 1 here, while the frame is indexed
 * row-major from 0.
 */
#include "tests/support/shown_cells.hpp"

#include <sstream>

#include "console/screen.hpp"

namespace test {

console::TerminalCell terminal_cell(const VtCell& shown) {
    auto colour = [](int code, int base) -> short {
        // Normal colours 30–37 (or 40–47) become 0–7 and bright ones 90–97 (or 100–107) become
        // 8–15, so foreground 93 gives 93 - 30 - 60 + 8 = 11; anything else, such as 39 or 49,
        // gives -1.
        if (code >= base && code <= base + 7) return static_cast<short>(code - base);
        if (code >= base + 60 && code <= base + 67) return static_cast<short>(code - base - 60 + 8);
        return -1;
    };
    console::TerminalCell c;
    // One UTF-8 character.
    const auto* b = reinterpret_cast<const unsigned char*>(shown.glyph.data());
    const std::size_t n = shown.glyph.size();
    // The lead byte keeps 5, 4 or 3 bits by length and each following byte adds 6: C3 A9 gives
    // (0x03 << 6) | 0x29 = 0xE9.
    char32_t value = n == 1 ? b[0] : b[0] & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < n; ++i) value = (value << 6) | (b[i] & 0x3F);
    c.glyph = value;
    c.pen.foreground = colour(shown.foreground, 30);
    c.pen.background = colour(shown.background, 40);
    c.pen.bold = shown.bold;
    c.pen.reverse = shown.reverse;
    c.pen.blink = shown.blink;
    return c;
}

namespace {

/// Where the cell at row, column does not look like `want`; empty when it does.
std::string cell_difference(const VtCell& cell, const console::TerminalCell& want, int row, int column) {
    auto describe = [](const console::TerminalCell& c) {
        std::ostringstream out;
        out << "U+" << std::hex << static_cast<int>(c.glyph) << std::dec << " " << c.pen.foreground << "/"
            << c.pen.background << (c.pen.bold ? " bold" : "") << (c.pen.reverse ? " reverse" : "")
            << (c.pen.blink ? " blink" : "");
        return out.str();
    };
    const console::TerminalCell got = terminal_cell(cell);
    if (console::look_alike(want, got)) return {};
    return "row " + std::to_string(row) + " column " + std::to_string(column) + " shows '" + cell.glyph + "' " +
           describe(got) + " against " + describe(want);
}

}  // namespace

std::string frame_difference(const std::function<const VtCell&(int row, int column)>& shown,
                             const console::TerminalFrame& frame) {
    for (int r = 1; r <= console::screen_rows; ++r) {
        for (int c = 1; c <= console::screen_columns; ++c) {
            // Row r, column c sits at (r - 1) * screen_columns + c - 1 in the frame.
            const console::TerminalCell& want =
                frame[static_cast<std::size_t>((r - 1) * console::screen_columns + c - 1)];
            if (auto d = cell_difference(shown(r, c), want, r, c); !d.empty()) return d;
        }
    }
    return {};
}

std::string status_difference(const std::function<const VtCell&(int row, int column)>& shown,
                              const console::TerminalRow& status) {
    for (int c = 1; c <= console::screen_columns; ++c) {
        const auto& want = status[static_cast<std::size_t>(c - 1)];
        // Only console::status_row of the shown screen is read; no other row is compared.
        if (auto d = cell_difference(shown(console::status_row, c), want, console::status_row, c); !d.empty()) return d;
    }
    return {};
}

}  // namespace test
