// Start-up and the key loop of the page view: page keys, arrows, Enter,
// defaults, save and cancel.

#include "kelvard/editor.hpp"

#include <optional>
#include <utility>

#include "base/failure.hpp"
#include "console/keys.hpp"
#include "kelvard/colours.hpp"
#include "kelvard/report.hpp"

namespace kelvard {

namespace {

constexpr std::string_view help_bar =
    " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel         ";

enum class Action { page_up, page_down, line_up, line_down, edit, defaults, save, cancel };

/// The key, compared as a whole text, and what it does in the page view.
std::optional<Action> action_of(const std::string& key) {
    namespace k = console::key;
    static const std::pair<std::string, Action> bindings[] = {
        {k::page_up, Action::page_up}, {k::page_down, Action::page_down},
        {k::up, Action::line_up},      {k::down, Action::line_down},
        {k::enter, Action::edit},      {"D", Action::defaults},
        {"d", Action::defaults},       {"S", Action::save},
        {"s", Action::save},           {"C", Action::cancel},
        {"c", Action::cancel},
    };
    for (const auto& [text, action] : bindings) {
        if (text == key) return action;
    }
    return std::nullopt;
}

void show_page(Editor& e, int page_number) {
    e.current_page = page_number;
    e.current_line = e.remembered_line[static_cast<std::size_t>(page_number)];
    draw_page(e);
}

void move_line(Editor& e, int step) {
    const int target = e.current_line + step;
    if (target < 1 || target > e.line_count()) return;
    draw_line(e, e.current_line, false);
    e.current_line = target;
    e.remembered_line[static_cast<std::size_t>(e.current_page)] = target;
    draw_line(e, e.current_line, true);
}

[[noreturn]] void save_and_end(Editor& e) {
    auto& con = e.console;
    // A failure of either file shows where the save messages go.
    con.move_cursor(22, 10);
    con.set_colour(colour::saved_message);
    if (const auto unread = save_configuration(e.config, e.directory)) con.warn_after_end(blank_names_warning(*unread));
    con.write_line("Data saved to disk as:  KELVARD.HST");
    con.move_cursor(23, 10);
    con.write_line(e.directory.text + "CONFIG.TXT file has been made");
    con.pause_seconds(6);
    con.set_colour(colour::ended);
    con.clear_screen();
    con.end_program();
}

[[noreturn]] void cancel_and_end(Editor& e) {
    auto& con = e.console;
    con.move_cursor(23, 10);
    con.set_colour(colour::cancelled_message);
    con.write_line(" Changes NOT saved Exiting program");
    con.pause_seconds(3);
    con.set_colour(colour::ended);
    con.clear_screen();
    con.end_program();
}

}  // namespace

void run_kelvard(console::Console& con, const files::GameDirectory& directory) {
    // A directory that is not there is reported now, before the operator
    // makes edits that could never be saved.
    if (!directory.text.empty() && !files::find_folder(directory)) {
        std::string shown = directory.typed;
        if (shown.size() > 1 && shown.back() == '\\') shown.pop_back();
        throw base::Failure("Path not found: the game directory " + directory.typed + " does not exist", shown,
                            "Path not found");
    }

    Editor e{con, directory, {}};
    e.remembered_line.fill(1);
    con.set_colour(colour::screen);
    con.clear_screen();
    load_host_config(e.config, e.directory);
    // RACE.NM is tried once now, as the lookups open it: a file that cannot
    // be read ends the program before any edit, instead of a report with
    // blank names at the end.
    race_names::try_race_names(e.directory);
    draw_page(e);
    con.move_cursor(25, 1);
    con.set_colour(colour::help_bar);
    con.write_text(help_bar);

    for (;;) {
        const auto action = action_of(con.wait_key());
        if (!action) continue;
        switch (*action) {
            case Action::page_up: show_page(e, e.current_page > 1 ? e.current_page - 1 : page_count); break;
            case Action::page_down: show_page(e, e.current_page < page_count ? e.current_page + 1 : 1); break;
            case Action::line_up: move_line(e, -1); break;
            case Action::line_down: move_line(e, +1); break;
            case Action::edit: edit_item(e, e.current_line); break;
            case Action::defaults:
                reset_host_config(e.config);
                draw_page(e);
                break;
            case Action::save: save_and_end(e);
            case Action::cancel: cancel_and_end(e);
        }
    }
}

}  // namespace kelvard
