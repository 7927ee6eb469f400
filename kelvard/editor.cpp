// Start-up and the key loop of the page view: page keys, arrows, Enter,
// the help panel, the search, defaults, save and cancel, and the mouse.

#include "kelvard/editor.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>

#include "base/failure.hpp"
#include "console/lock_wait_on_screen.hpp"
#include "console/mouse.hpp"
#include "console/run_program.hpp"
#include "files/directory_lock.hpp"
#include "files/file_failure.hpp"
#include "kelvard/colours.hpp"
#include "kelvard/key_tables.hpp"
#include "kelvard/report.hpp"

namespace kelvard {

namespace {

void show_page(Editor& e, int page_number) {
    show_line(e, page_number, e.remembered_line[static_cast<std::size_t>(page_number)]);
}

void move_line(Editor& e, int step) {
    const int target = e.current_line + step;
    if (target < 1 || target > e.line_count()) return;
    draw_line(e, e.current_line, false);
    e.current_line = target;
    e.remembered_line[static_cast<std::size_t>(e.current_page)] = target;
    draw_line(e, e.current_line, true);
}

/// A mouse event in the page view, as the key it stands for: a click on a
/// line highlights it, and on the highlighted line it is Enter; a click on a
/// word of the help bar is that word's key; the wheel is Up and Down.
std::optional<PageAction> pointed_action(Editor& e, const console::MouseEvent& mouse) {
    if (mouse.action == console::MouseAction::wheel_up) return PageAction::line_up;
    if (mouse.action == console::MouseAction::wheel_down) return PageAction::line_down;
    if (mouse.row == help_bar_row) return console::hint_action(page_view_keys, mouse.column - 1);
    const int line = line_on_row(e, mouse.row);
    if (line == 0) return std::nullopt;
    if (line == e.current_line) return PageAction::edit;
    move_line(e, line - e.current_line);
    return std::nullopt;
}

/// While another program saves this game, S says so on the prompt row.
void show_lock_wait(console::Console& con) {
    constexpr int prompt_row = 23;
    con.set_colour(colour::prompt);
    con.move_cursor(prompt_row, 1);
    con.write_blanks(console::screen_columns);
    con.move_cursor(prompt_row, 1);
    con.write_text(" Another program is saving this game: waiting for it to finish");
}

[[noreturn]] void save_and_end(Editor& e) {
    auto& con = e.console;
    // A failure of either file shows where the save messages go.
    con.move_cursor(22, 10);
    con.set_colour(colour::saved_message);
    {
        console::LockWaitOnScreen wait(con, show_lock_wait);
        const files::LockWaitScope waiting(wait);
        const files::DirectoryLock lock(files::folder_of(files::locate_file(e.directory, record_file_name)));
        // Nothing of what another program saved meanwhile is lost: it
        // becomes the backup, and the shell is told after the screen.
        if (auto changed = record_changed_meanwhile(e.directory, e.as_read)) con.warn_after_end(*changed);
        if (const auto unread = save_configuration(e.config, e.directory))
            con.warn_after_end(blank_names_warning(*unread));
    }
    // What is on disk now is what the status row counts changes from.
    e.as_read = e.config;
    show_status(e, StatusKeys::left_out);
    con.write_line("Data saved to disk as:  KELVARD.HST");
    con.move_cursor(23, 10);
    con.write_line(e.directory.text + "CONFIG.TXT file has been made");
    try {
        con.pause_seconds(6);
    } catch (const console::Interrupted&) {
        // The files are saved: a signal now only cuts the pause short, and
        // the program ends as after it.
    }
    con.set_colour(colour::ended);
    con.clear_screen();
    con.end_program();
}

[[noreturn]] void cancel_and_end(Editor& e) {
    auto& con = e.console;
    con.move_cursor(23, 10);
    con.set_colour(colour::cancelled_message);
    con.write_line(" Changes NOT saved Exiting program");
    show_status(e, StatusKeys::left_out);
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
        // A folder on the way that may not be entered is there all the same.
        const int error = files::folder_error(directory);
        if (error != 0 && error != ENOENT && error != ENOTDIR) throw files::file_failure(error, "enter", shown);
        throw base::Failure("Path not found: the game directory " + directory.typed + " does not exist", shown,
                            std::strerror(error == 0 ? ENOENT : error));
    }

    Editor e{con, directory, {}};
    e.remembered_line.fill(1);
    con.set_colour(colour::screen);
    con.clear_screen();
    e.as_read = read_host_config(e.directory);
    if (e.as_read) e.config = *e.as_read;
    // RACE.NM is tried once now, as the lookups open it: a file that cannot
    // be read ends the program before any edit, instead of a report with
    // blank names at the end.
    race_names::try_race_names(e.directory);
    draw_page(e);
    con.move_cursor(help_bar_row, 1);
    con.set_colour(colour::help_bar);
    con.write_text(console::hint_line(page_view_keys, help_bar_width));

    for (;;) {
        show_status(e);
        // Keys the table does not name are ignored.
        const std::string key = con.wait_key();
        const auto mouse = console::mouse_event(key);
        const auto action = mouse ? pointed_action(e, *mouse) : console::action_of(page_view_keys, key);
        if (!action) continue;
        switch (*action) {
            case PageAction::page_up: show_page(e, e.current_page > 1 ? e.current_page - 1 : page_count); break;
            case PageAction::page_down: show_page(e, e.current_page < page_count ? e.current_page + 1 : 1); break;
            case PageAction::line_up: move_line(e, -1); break;
            case PageAction::line_down: move_line(e, +1); break;
            case PageAction::edit: undoable(e, [&] { edit_item(e, e.current_line); }); break;
            case PageAction::explain:
                show_status(e, StatusKeys::left_out);
                explain_line(e);
                break;
            case PageAction::find:
                show_status(e, StatusKeys::left_out);
                open_search(e);
                break;
            case PageAction::defaults:
                undoable(e, [&] {
                    reset_host_config(e.config);
                    draw_page(e);
                });
                break;
            case PageAction::undo: undo_last_change(e); break;
            case PageAction::save: save_and_end(e);
            case PageAction::cancel: cancel_and_end(e);
        }
    }
}

}  // namespace kelvard
