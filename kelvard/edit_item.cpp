// Enter on a line: a yes/no question or a number entry on row 23. A prompt
// ends only by its answer; numbers outside the line's limits are set to the
// nearer limit without a message.

#include <algorithm>
#include <string>

#include "console/keys.hpp"
#include "kelvard/colours.hpp"
#include "kelvard/editor.hpp"

namespace kelvard {

namespace {

constexpr int prompt_row = 23;
/// The largest number an entry takes; a digit that goes beyond it is refused.
constexpr std::int64_t largest_entry = 32000;

void blank_prompt_row(console::Console& con, console::ColourPair colours) {
    con.set_colour(colours);
    con.move_cursor(prompt_row, 1);
    con.write_blanks(80);
}

std::int32_t ask_yes_no(console::Console& con) {
    con.set_colour(colour::entry);
    con.write_text(" (Yes or No)?");
    for (;;) {
        const std::string key = con.wait_key();
        if (key == "Y" || key == "y") return 1;
        if (key == "N" || key == "n") return 0;
    }
}

bool is_deleting_key(const std::string& key) {
    return key == console::key::backspace || key == console::key::del || key == console::key::left;
}

/// The value of the digits typed, growing no further than needed to tell
/// that it is too large (leading zeros may be many).
std::int64_t entry_value(const std::string& digits) {
    std::int64_t v = 0;
    for (char d : digits) v = std::min<std::int64_t>(v * 10 + (d - '0'), largest_entry + 1);
    return v;
}

/// The number typed up to Enter: digits echoed behind the prompt, the
/// deleting keys taking the last one back, a value above 32000 refused with
/// the bell. An empty entry is 0.
std::int32_t enter_number(console::Console& con) {
    const int row = con.cursor_row();
    const int column = con.cursor_column();
    con.set_colour(colour::entry);
    std::string digits;
    auto echo = [&](std::string_view trailing) {
        con.move_cursor(row, column);
        con.write_text(digits);
        con.write_text(trailing);
    };
    for (;;) {
        const std::string key = con.wait_key();
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
            digits += key;
            echo("   ");
        } else if (is_deleting_key(key)) {
            if (!digits.empty()) digits.pop_back();
            echo("   ");
        }
        const std::int64_t v = entry_value(digits);
        if (v > largest_entry) {
            con.beep();
            digits.clear();
            echo("        ");
        }
        if (key == console::key::enter) return static_cast<std::int32_t>(v);
    }
}

}  // namespace

void edit_item(Editor& e, int line) {
    auto& con = e.console;
    const Page& p = page(e.current_page);
    if (line < 1 || line > p.line_count()) return;
    const Setting& s = p.lines[static_cast<std::size_t>(line - 1)];
    blank_prompt_row(con, colour::prompt);
    con.move_cursor(prompt_row, 1);
    con.write_text(prompt_text(s, e.directory));
    show_entry_status(e, s);
    if (s.is_yes_no()) {
        e.config.set(s.word, ask_yes_no(con));
    } else {
        // The upper limit first, then the lower.
        std::int32_t v = enter_number(con);
        if (v > s.upper) v = s.upper;
        if (v < s.lower) v = s.lower;
        e.config.set(s.word, v);
    }
    blank_prompt_row(con, colour::page);
    draw_line(e, line, true);
}

}  // namespace kelvard
