// /: a panel over the page in which the operator types a part of a label
// or a name and chooses among the settings that hold it. Enter goes to the
// chosen setting's page with its line highlighted; Escape leaves the screen
// exactly as it was. A click chooses a match, and a second click goes there.

#include <optional>
#include <string>
#include <vector>

#include "console/mouse.hpp"
#include "kelvard/colours.hpp"
#include "kelvard/editor.hpp"
#include "kelvard/key_tables.hpp"
#include "kelvard/panel.hpp"
#include "kelvard/search.hpp"

namespace kelvard {

namespace {

// The panel covers the page lines, rows 4 to 22; header, title, the prompt
// row and the help bar stay in sight.
constexpr PanelBox box{4, 1, 22, 80};
constexpr int search_row = 5;
constexpr int heading_row = 7;
constexpr int first_match_row = 8;
constexpr int shown_matches = 12;
constexpr int status_row = 21;

constexpr int text_column = 9;
constexpr std::size_t longest_text = 40;
constexpr int page_column = 3;
constexpr int page_width = 4;
constexpr int label_column = 8;
constexpr int label_width = 42;
constexpr int name_column = 51;
constexpr int name_width = 28;  // the longest name, and a blank before the frame
static_assert(name_column + name_width == box.right - 1);
constexpr std::string_view no_match = "No label or name holds this text.";

constexpr char more_above = '\x18';  // code page 437 arrows on the frame
constexpr char more_below = '\x19';

struct Search {
    std::vector<std::string> labels;  ///< of every setting, read once as the search opens
    std::string text = {};
    std::vector<std::size_t> matches = {};  ///< where the matches stand in settings()
    int chosen = 0;
    int top = 0;  ///< the first match in sight

    [[nodiscard]] const Setting& match(int index) const { return settings()[matches[static_cast<std::size_t>(index)]]; }
    [[nodiscard]] const std::string& label(int index) const { return labels[matches[static_cast<std::size_t>(index)]]; }

    void find() {
        matches = search_settings(text, labels);
        chosen = 0;
        top = 0;
    }
    void choose(int step) {
        const int target = chosen + step;
        if (target < 0 || target >= static_cast<int>(matches.size())) return;
        chosen = target;
        if (chosen < top) top = chosen;
        if (chosen >= top + shown_matches) top = chosen - shown_matches + 1;
    }
};

std::string right_aligned(const std::string& text, int width) {
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))), ' ') + text;
}

/// A label that does not fit its column ends in "..".
std::string fitted(const std::string& label) {
    if (label.size() <= static_cast<std::size_t>(label_width)) return label;
    return label.substr(0, static_cast<std::size_t>(label_width - 2)) + "..";
}

void draw_match(console::Console& con, int row, const Setting& s, const std::string& label, bool chosen) {
    const console::ColourPair colours = chosen ? colour::chosen_match : colour::panel;
    write_field(con, row, box.left + 1, "", colours, 1);
    write_field(con, row, page_column, right_aligned(std::to_string(s.page), page_width), colours,
                label_column - page_column);
    write_field(con, row, label_column, fitted(label), colours, name_column - label_column);
    write_field(con, row, name_column, s.name, colours, name_width + 1);
}

/// Where the line of hints begins: it ends a blank before the frame.
int hints_column() { return box.right - 1 - static_cast<int>(console::hint_line(search_keys).size()); }

void draw_search(console::Console& con, const Search& s) {
    draw_panel(con, box, "Find a setting");
    draw_rule(con, box, search_row + 1);
    draw_rule(con, box, status_row - 1);

    write_field(con, heading_row, page_column, "Page", colour::panel_caption);
    write_field(con, heading_row, label_column, "Setting", colour::panel_caption);
    write_field(con, heading_row, name_column, "Name", colour::panel_caption);

    const int count = static_cast<int>(s.matches.size());
    for (int i = 0; i < shown_matches && s.top + i < count; ++i) {
        const int index = s.top + i;
        draw_match(con, first_match_row + i, s.match(index), s.label(index), index == s.chosen);
    }
    if (count == 0) write_field(con, first_match_row, label_column, no_match, colour::panel);
    con.set_colour(colour::panel_frame);
    if (s.top > 0) {
        con.move_cursor(first_match_row, box.right);
        con.write_glyphs(std::string(1, more_above));
    }
    if (s.top + shown_matches < count) {
        con.move_cursor(first_match_row + shown_matches - 1, box.right);
        con.write_glyphs(std::string(1, more_below));
    }

    const std::string status = count == 0   ? "No setting matches"
                               : count == 1 ? "1 setting matches"
                                            : std::to_string(count) + " settings match";
    write_field(con, status_row, page_column, status, colour::panel);
    write_field(con, status_row, hints_column(), console::hint_line(search_keys), colour::panel_caption);

    write_field(con, search_row, page_column, "Find:", colour::panel_caption);
    write_field(con, search_row, text_column, s.text, colour::search_text, static_cast<int>(longest_text));
    con.move_cursor(search_row, text_column + static_cast<int>(s.text.size()));
}

/// A mouse event in the search, as the key it stands for: a click on a
/// match chooses it, and on the chosen match it is Enter; a click on a hint
/// is that hint's key; the wheel is Up and Down.
std::optional<SearchAction> pointed_action(Search& s, const console::MouseEvent& mouse) {
    if (mouse.action == console::MouseAction::wheel_up) return SearchAction::choose_up;
    if (mouse.action == console::MouseAction::wheel_down) return SearchAction::choose_down;
    if (mouse.row == status_row) return console::hint_action(search_keys, mouse.column - hints_column());
    const int in_sight = mouse.row - first_match_row;
    const int index = s.top + in_sight;
    const bool on_a_match = in_sight >= 0 && in_sight < shown_matches && index < static_cast<int>(s.matches.size()) &&
                            mouse.column > box.left && mouse.column < box.right;
    if (!on_a_match) return std::nullopt;
    if (index == s.chosen) return SearchAction::go;
    s.choose(index - s.chosen);
    return std::nullopt;
}

void go_to(Editor& e, const Setting& s) { show_line(e, s.page, s.line); }

}  // namespace

void open_search(Editor& e) {
    auto& con = e.console;
    const console::Screen kept = con.screen();
    Search s{setting_labels(e.directory)};
    s.find();
    for (;;) {
        draw_search(con, s);
        const std::string key = con.wait_key();
        const auto mouse = console::mouse_event(key);
        const auto action = mouse ? pointed_action(s, *mouse) : console::action_of(search_keys, key);
        if (!action) continue;
        switch (*action) {
            case SearchAction::type:
                if (s.text.size() == longest_text) {
                    con.beep();
                    break;
                }
                s.text += key;
                s.find();
                break;
            case SearchAction::erase:
                if (s.text.empty()) break;
                s.text.pop_back();
                s.find();
                break;
            case SearchAction::choose_up: s.choose(-1); break;
            case SearchAction::choose_down: s.choose(+1); break;
            case SearchAction::go:
                if (s.matches.empty()) break;
                con.restore_screen(kept);
                go_to(e, s.match(s.chosen));
                return;
            case SearchAction::back: con.restore_screen(kept); return;
        }
    }
}

}  // namespace kelvard
