// Renaming a race: three line entries below the list, one per name form.

#include "quorvine/name_editor.hpp"

namespace quorvine {

void edit_race(console::Console& con, race_names::NameTable& table, int race) {
    for (const NameEntry& entry : name_entries) {
        // The label covers "Choose race to change: " on row 21.
        con.move_cursor(21, 3);
        con.set_colour(colour::entry_label);
        con.write_text(entry.label);
        show_entry_status(con, entry);
        con.set_colour(entry.entry_colour);
        const std::string typed = con.read_line();
        // set_field cuts a longer entry to the field width and fills with blanks.
        if (typed.size() >= shortest_name) table.set_field(race, entry.form, typed);
        draw_race_list(con, table);
    }
}

}  // namespace quorvine
