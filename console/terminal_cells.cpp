#include "console/terminal_cells.hpp"

#include <algorithm>

#include "text/cp437.hpp"

namespace console {

namespace {

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey)
// against the terminal's, where blue/red and cyan/brown are swapped.
constexpr std::array<short, 8> terminal_colour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

TerminalFrame terminal_frame(const Screen& screen, Palette palette) {
    // Without colour, the background most of the screen has is the plain one.
    int plain_background = 0;
    if (palette == Palette::none) {
        std::array<int, 8> count{};
        for (int r = 1; r <= screen_rows; ++r) {
            for (int c = 1; c <= screen_columns; ++c) ++count[screen.cell(r, c).colours.background & 7];
        }
        plain_background = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    }
    TerminalFrame frame;
    for (int r = 1; r <= screen_rows; ++r) {
        for (int c = 1; c <= screen_columns; ++c) {
            const Cell& cell = screen.cell(r, c);
            const Colours colours = cell.colours;
            TerminalCell& out = frame[static_cast<std::size_t>((r - 1) * screen_columns + c - 1)];
            out.glyph = text::cp437_glyph(cell.byte);
            out.pen.blink = colours.blink;
            const auto fg = static_cast<std::size_t>(colours.foreground & 7);
            const auto bg = static_cast<std::size_t>(colours.background & 7);
            switch (palette) {
                case Palette::sixteen:
                    out.pen.foreground = static_cast<short>(terminal_colour[fg] + (colours.foreground & 8));
                    out.pen.background = terminal_colour[bg];
                    break;
                case Palette::eight:
                    out.pen.foreground = terminal_colour[fg];
                    out.pen.background = terminal_colour[bg];
                    out.pen.bold = colours.foreground >= 8;
                    break;
                case Palette::none:
                    out.pen.reverse = static_cast<int>(bg) != plain_background;
                    out.pen.bold = colours.foreground >= 8;
                    break;
            }
        }
    }
    return frame;
}

bool look_alike(const TerminalCell& a, const TerminalCell& b) {
    if (a.glyph != b.glyph || a.pen.background != b.pen.background || a.pen.reverse != b.pen.reverse) return false;
    if (a.glyph == U' ' && !a.pen.reverse) return true;
    return a.pen.foreground == b.pen.foreground && a.pen.bold == b.pen.bold &&
           (a.glyph == U' ' || a.pen.blink == b.pen.blink);
}

}  // namespace console
