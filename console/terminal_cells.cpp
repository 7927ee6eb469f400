/*
 * Turns the cell screen and its status row into terminal cells: each cell's CP437 byte becomes a
 * glyph and its PC colours become a Pen for the palette in use. terminal_frame and terminal_row
 * first find the screen's plain background, which matters only without colour, and hand it to
 * terminal_cell for every cell, so a status row is judged by the screen above it. look_alike
 * compares only what a terminal visibly shows of two cells.
 */
#include "console/terminal_cells.hpp"

#include <algorithm>

#include "text/cp437.hpp"

namespace console {

namespace {

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey)
// against the terminal's, where blue/red and cyan/brown are swapped.
constexpr std::array<short, 8> terminal_colour = {0, 4, 2, 6, 1, 5, 3, 7};

/// Without colour, the background most of the screen has is the plain one.
int plain_background(const Screen& screen, Palette palette) {
    // With colour, terminal_cell ignores the plain background, so the count is skipped.
    if (palette != Palette::none) return 0;
    std::array<int, 8> count{};
    for (int r = 1; r <= screen_rows; ++r) {
        for (int c = 1; c <= screen_columns; ++c) ++count[screen.cell(r, c).colours.background & 7];
    }
    // max_element returns the first of equal counts, so a tie goes to the lower colour: a screen
    // half blue and half black gets black (0) as plain.
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

TerminalCell terminal_cell(const Cell& cell, Palette palette, int plain) {
    const Colours colours = cell.colours;
    TerminalCell out;
    out.glyph = text::cp437_glyph(cell.byte);
    out.pen.blink = colours.blink;
    const auto fg = static_cast<std::size_t>(colours.foreground & 7);
    const auto bg = static_cast<std::size_t>(colours.background & 7);
    switch (palette) {
        case Palette::sixteen:
            // The bright bit (8) is added after the mapping: PC light red 12 is red 4, which maps
            // to 1, giving terminal colour 9.
            out.pen.foreground = static_cast<short>(terminal_colour[fg] + (colours.foreground & 8));
            out.pen.background = terminal_colour[bg];
            break;
        case Palette::eight:
            out.pen.foreground = terminal_colour[fg];
            out.pen.background = terminal_colour[bg];
            out.pen.bold = colours.foreground >= 8;
            break;
        case Palette::none:
            // With blue (1) as the plain background, for example, a cell with a black background
            // turns reverse while every blue cell stays plain.
            out.pen.reverse = static_cast<int>(bg) != plain;
            out.pen.bold = colours.foreground >= 8;
            break;
    }
    return out;
}

}  // namespace

TerminalFrame terminal_frame(const Screen& screen, Palette palette) {
    const int plain = plain_background(screen, palette);
    TerminalFrame frame;
    for (int r = 1; r <= screen_rows; ++r) {
        // Rows are laid end to end from index 0: row r, column c lands at (r - 1) * screen_columns
        // + c - 1.
        for (int c = 1; c <= screen_columns; ++c)
            frame[static_cast<std::size_t>((r - 1) * screen_columns + c - 1)] =
                terminal_cell(screen.cell(r, c), palette, plain);
    }
    return frame;
}

TerminalRow terminal_row(const StatusRow& row, const Screen& screen, Palette palette) {
    const int plain = plain_background(screen, palette);
    TerminalRow cells;
    for (int c = 1; c <= screen_columns; ++c)
        cells[static_cast<std::size_t>(c - 1)] = terminal_cell(row.cell(c), palette, plain);
    return cells;
}

bool look_alike(const TerminalCell& a, const TerminalCell& b) {
    if (a.glyph != b.glyph || a.pen.background != b.pen.background || a.pen.reverse != b.pen.reverse) return false;
    // A blank that is not reversed shows only its background, so foreground, bold and blink may
    // differ. A reversed blank also shows its foreground and bold, but never blinks visibly.
    if (a.glyph == U' ' && !a.pen.reverse) return true;
    return a.pen.foreground == b.pen.foreground && a.pen.bold == b.pen.bold &&
           (a.glyph == U' ' || a.pen.blink == b.pen.blink);
}

}  // namespace console
