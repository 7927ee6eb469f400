// The status row under the help bar, row 26, where the window has one: it
// tells what the screen of 25 rows does not. Which page of the eleven
// shows, the game directory, how many settings differ from the record as
// it was read or last saved, and the keys the help bar leaves out; while
// Enter asks, what the answer takes, in the words of the help panel.
//
// Settings that differ are counted, not the steps U would take back: a
// setting changed and changed back again is saved as it stands.

#include <string>

#include "console/status_row.hpp"
#include "kelvard/colours.hpp"
#include "kelvard/editor.hpp"
#include "kelvard/key_tables.hpp"

namespace kelvard {

namespace {

int settings_not_saved(const Editor& e) {
    const HostConfig saved = e.as_read.value_or(HostConfig{});
    int count = 0;
    for (const Setting& s : settings()) count += e.config.get(s.word) != saved.get(s.word) ? 1 : 0;
    return count;
}

std::string changes_text(int count) {
    if (count == 0) return "saved";
    return std::to_string(count) + (count == 1 ? " change" : " changes") + " not saved";
}

}  // namespace

void show_status(const Editor& e, StatusKeys keys) {
    const std::string page_text =
        " Page " + std::to_string(e.current_page) + " of " + std::to_string(page_count) + "  ";
    const std::string key_text = keys == StatusKeys::named ? console::status_hints(page_view_keys) : "";
    e.console.set_status(
        console::status_text(page_text, e.directory.text, changes_text(settings_not_saved(e)), key_text),
        colour::status_line);
}

void show_entry_status(const Editor& e, const Setting& s) {
    std::string line = " ";
    if (s.is_yes_no()) {
        line += "Y or N";
    } else {
        const std::string unit = s.kind == ValueKind::tenths ? " tenths" : "";
        line += std::to_string(s.lower) + " to " + std::to_string(s.upper) + unit;
        line += std::string(console::status_dot) + "Enter alone stores " + std::to_string(s.lower) +
                std::string(console::status_dot);
        // No number below 0 can be typed: with a lower limit of 0 only the upper one is ever applied.
        line += s.lower == 0 ? "larger numbers become " + std::to_string(s.upper) : "others become the nearer limit";
    }
    e.console.set_status(line, colour::status_line);
}

}  // namespace kelvard
