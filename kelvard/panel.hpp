#pragma once
// A framed panel drawn over the page: a double frame with a title in its
// top edge, rules across it, and text in its rows. Every byte is written as
// its glyph, so names from RACE.NM never reach the terminal as controls.

#include <string_view>

#include "console/console.hpp"

namespace kelvard {

/// The rows and columns a panel covers, frame included.
struct PanelBox {
    int top;
    int left;
    int bottom;
    int right;
};

/// The inside in panel colours, the frame around it, the title in its top edge.
void draw_panel(console::Console& console, const PanelBox& box, std::string_view title);

/// A single rule across the inside of the panel at `row`, joined to the frame.
void draw_rule(console::Console& console, const PanelBox& box, int row);

/// `text` from row, column in `colours`: cut to `width`, or filled out to it with blanks.
void write_field(console::Console& console, int row, int column, std::string_view text, console::ColourPair colours,
                 int width);

/// `text` from row, column in `colours`, as long as it is.
void write_field(console::Console& console, int row, int column, std::string_view text, console::ColourPair colours);

}  // namespace kelvard
