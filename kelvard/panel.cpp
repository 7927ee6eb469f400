/*
 * Draws framed panels on the console: draw_panel paints the double frame, fills the inside with
 * the panel colour and centres the title in the top edge; draw_rule lays a single rule across an
 * inside row, joined to the side edges; write_field puts text at a place, cut or padded to a
 * width. Every call sets its colour before writing, so rules and fields can follow the panel in
 * any order.
 */
#include "kelvard/panel.hpp"

#include <string>

#include "kelvard/colours.hpp"

namespace kelvard {

namespace {

// Code page 437 line drawing.
constexpr char top_left = '\xC9';
constexpr char top_right = '\xBB';
constexpr char bottom_left = '\xC8';
constexpr char bottom_right = '\xBC';
constexpr char double_across = '\xCD';
constexpr char double_down = '\xBA';
constexpr char rule_left = '\xC7';
constexpr char rule_right = '\xB6';
constexpr char single_across = '\xC4';

// A corner at each end with width - 2 fill characters between, so the edge spans exactly the box's
// columns; width must be at least 2.
std::string edge(char left, char across, char right, int width) {
    return left + std::string(static_cast<std::size_t>(width - 2), across) + right;
}

}  // namespace

void draw_panel(console::Console& con, const PanelBox& box, std::string_view title) {
    const int width = box.right - box.left + 1;
    con.set_colour(colour::panel_frame);
    con.move_cursor(box.top, box.left);
    con.write_glyphs(edge(top_left, double_across, top_right, width));
    // The colour is set again for each side glyph because the blanks between them switch to the
    // panel colour.
    for (int row = box.top + 1; row < box.bottom; ++row) {
        con.set_colour(colour::panel_frame);
        con.move_cursor(row, box.left);
        con.write_glyphs(std::string(1, double_down));
        con.set_colour(colour::panel);
        con.write_blanks(width - 2);
        con.set_colour(colour::panel_frame);
        con.write_glyphs(std::string(1, double_down));
    }
    con.move_cursor(box.bottom, box.left);
    con.write_glyphs(edge(bottom_left, double_across, bottom_right, width));

    // The title is cut to width - 6 characters, given a blank on each side and centred: a
    // 40-column box titled "Race" gives " Race ", 6 wide, starting at left + 17.
    const std::string shown = " " + std::string(title.substr(0, static_cast<std::size_t>(width - 6))) + " ";
    con.move_cursor(box.top, box.left + (width - static_cast<int>(shown.size())) / 2);
    con.write_glyphs(shown);
}

void draw_rule(console::Console& con, const PanelBox& box, int row) {
    con.set_colour(colour::panel_frame);
    con.move_cursor(row, box.left);
    con.write_glyphs(edge(rule_left, single_across, rule_right, box.right - box.left + 1));
}

void write_field(console::Console& con, int row, int column, std::string_view text, console::ColourPair colours,
                 int width) {
    con.set_colour(colours);
    con.move_cursor(row, column);
    const std::string_view shown = text.substr(0, static_cast<std::size_t>(width));
    con.write_glyphs(shown);
    con.write_blanks(width - static_cast<int>(shown.size()));
}

void write_field(console::Console& con, int row, int column, std::string_view text, console::ColourPair colours) {
    write_field(con, row, column, text, colours, static_cast<int>(text.size()));
}

}  // namespace kelvard
