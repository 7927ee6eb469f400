// Start-up and the key loop of the race list: a race key renames that race,
// S saves RACE.NM and quits, Q quits without saving.

#include "quorvine/name_editor.hpp"

#include "quorvine/key_tables.hpp"

namespace quorvine {

namespace {

[[noreturn]] void leave(console::Console& con) {
    con.set_colour(colour::plain);
    con.clear_screen();
    con.end_program();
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
    show_welcome(con);
    draw_race_list(con, table);

    for (;;) {
        const std::string key = con.wait_key();
        // Every key the table does not name is ignored without a sound.
        const auto action = console::action_of(race_list_keys, key);
        if (!action) continue;
        switch (*action) {
            // Quitting drops every change without asking, so only the upper-case Q does it.
            case ListAction::quit: leave(con);
            case ListAction::save:
                // A failed save stops the program with RACE.NM as it was.
                race_names::save_race_names(table, directory);
                leave(con);
            case ListAction::rename: edit_race(con, table, race_of_key(key)); break;
        }
    }
}

}  // namespace quorvine
