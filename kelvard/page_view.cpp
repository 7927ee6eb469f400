// The page frame: header, title, the lines of the current page and the
// highlight bar.

#include <string>

#include "kelvard/colours.hpp"
#include "kelvard/editor.hpp"
#include "kelvard/value_text.hpp"

namespace kelvard {

namespace {

constexpr std::string_view header = "     Host 3.20b Configure Program ";
// Rows 4 to 22 hold the page's lines, line N on row N + 3, so at most 19 lines fit; draw_line and
// line_on_row both count from this row.
constexpr int first_line_row = 4;
constexpr int last_line_row = 22;

}  // namespace

void draw_page(const Editor& e) {
    auto& con = e.console;
    con.set_colour(colour::title);
    con.move_cursor(1, 20);
    con.write_line(header);
    con.move_cursor(3, 20);
    const Page& p = page(e.current_page);
    con.write_text(p.title);
    con.set_colour(colour::page);
    // Every line row is blanked first, so the lines of a longer page drawn before leave nothing
    // behind when this page has fewer.
    for (int row = first_line_row; row <= last_line_row; ++row) {
        con.move_cursor(row, 1);
        con.write_blanks(80);
    }
    for (int line = 1; line <= e.line_count(); ++line) draw_line(e, line, line == e.current_line);
}

void show_line(Editor& e, int page, int line) {
    e.current_page = page;
    e.current_line = line;
    // Kept for each page, so that coming back to a page can start on the line left last; page must
    // be a valid index into remembered_line.
    e.remembered_line[static_cast<std::size_t>(page)] = line;
    draw_page(e);
}

void draw_line(const Editor& e, int line, bool highlighted) {
    e.console.set_colour(highlighted ? colour::highlighted : colour::page);
    e.console.move_cursor(line + first_line_row - 1, 1);
    render_line(e, line);
}

int line_on_row(const Editor& e, int row) {
    const int line = row - first_line_row + 1;
    return line >= 1 && line <= e.line_count() ? line : 0;
}

void render_line(const Editor& e, int line) {
    auto& con = e.console;
    const Page& p = page(e.current_page);
    if (line >= 1 && line <= p.line_count()) {
        const Setting& s = p.lines[static_cast<std::size_t>(line - 1)];
        const std::string label = page_label(s, e.directory);
        con.write_text(label);
        // Pads from the label's end to just before value_column, so every value on a page starts
        // in the same column whatever its label's length.
        con.write_blanks(s.value_column - 1 - static_cast<int>(label.size()));
        con.write_text(screen_value_text(s.kind, e.config.get(s.word)));
    }
    // Blanks to column 79, so a highlighted line is a bar 79 columns wide.
    con.write_blanks(80 - con.cursor_column());
    con.write_line("");
}

}  // namespace kelvard
