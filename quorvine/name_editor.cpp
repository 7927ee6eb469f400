// Start-up and the key loop of the race list: a race key (or a click on the
// race's row) renames that race, S saves RACE.NM and quits, Q quits without
// saving.

#include "quorvine/name_editor.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/lock_wait_on_screen.hpp"
#include "console/mouse.hpp"
#include "files/byte_file.hpp"
#include "files/directory_lock.hpp"
#include "files/file_failure.hpp"
#include "quorvine/key_tables.hpp"

namespace quorvine {

namespace {

[[noreturn]] void leave(console::Console& con) {
    con.set_colour(colour::plain);
    con.clear_screen();
    con.end_program();
}

/// While another program saves this game, S says so where the list asks
/// for a race (where draw_race_list writes "Choose race to change: ").
void show_lock_wait(console::Console& con) {
    con.move_cursor(21, 3);
    con.set_colour(colour::text);
    con.write_text("Another program is saving this game: waiting for it to finish");
}

/// RACE.NM's 682 bytes as the file holds them now, missing bytes zero;
/// nothing when there is no file.
std::optional<race_names::NameTable> names_on_disk(const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, race_names::file_name);
    if (!files::regular_file_exists(path, "open")) return std::nullopt;
    race_names::NameTable table;
    const files::Bytes bytes = files::read_bytes(path, 1, race_names::file_size);
    std::copy(bytes.begin(), bytes.end(), table.bytes().begin());
    return table;
}

/// S: RACE.NM saved under the game directory's lock. What another program
/// saved since the start is not lost: it becomes RACE.BAK, as every file a
/// save replaces does, and the shell is told after the screen.
void save(console::Console& con, const race_names::NameTable& table, const race_names::NameTable& as_read,
          const files::GameDirectory& directory) {
    console::LockWaitOnScreen wait(con, show_lock_wait);
    const files::LockWaitScope waiting(wait);
    const auto path = files::locate_file(directory, race_names::file_name);
    const files::DirectoryLock lock(files::folder_of(path));
    const auto now = names_on_disk(directory);
    if (!now)
        con.warn_after_end(files::changed_meanwhile(path, std::nullopt));
    else if (now->bytes() != as_read.bytes())
        con.warn_after_end(files::changed_meanwhile(path, files::locate_file(directory, race_names::backup_file_name)));
    // A failed save stops the program with RACE.NM as it was.
    race_names::save_race_names(table, directory);
}

/// A click on a race's row stands for that race's key; the rest of the
/// mouse does nothing on the list (its text is no key).
std::string clicked_key(const console::MouseEvent& mouse) {
    const int race = mouse.action == console::MouseAction::click ? race_on_row(mouse.row) : 0;
    return race == 0 ? std::string() : std::string(race_keys[static_cast<std::size_t>(race - 1)]);
}

}  // namespace

int race_of_key(std::string_view key) {
    for (std::size_t i = 0; i < race_keys.size(); ++i) {
        if (race_keys[i] == key) return static_cast<int>(i) + 1;
    }
    return 0;
}

void run_quorvine(console::Console& con, const files::GameDirectory& directory) {
    race_names::NameTable table;
    // A missing RACE.NM is created empty here; its fields load as zeros.
    race_names::load_race_names(table, directory);
    const race_names::NameTable as_read = table;
    show_status(con, directory, table, as_read, StatusKeys::left_out);
    show_welcome(con);
    draw_race_list(con, table);
    // The names before each renaming that changed them, for U.
    std::vector<race_names::NameTable> renamings;

    for (;;) {
        show_status(con, directory, table, as_read, StatusKeys::named);
        std::string key = con.wait_key();
        if (const auto mouse = console::mouse_event(key)) key = clicked_key(*mouse);
        // Every key the table does not name is ignored without a sound.
        const auto action = console::action_of(race_list_keys, key);
        if (!action) continue;
        switch (*action) {
            // Quitting drops every change without asking, so only the upper-case Q does it.
            case ListAction::quit: leave(con);
            case ListAction::save: save(con, table, as_read, directory); leave(con);
            case ListAction::rename: {
                const race_names::NameTable before = table;
                edit_race(con, table, race_of_key(key));
                if (table.bytes() != before.bytes()) renamings.push_back(before);
                break;
            }
            case ListAction::undo:
                if (renamings.empty()) {
                    // Back at the names as they were read: nothing is left to take back.
                    con.beep();
                    break;
                }
                table = renamings.back();
                renamings.pop_back();
                draw_race_list(con, table);
                break;
        }
    }
}

}  // namespace quorvine
