// The status row under the screen, row 26, where the window has one: the
// game directory, how many races' names differ from RACE.NM as it was read
// (a race renamed and renamed back is saved as it stands), and U, which no
// line of the race list names; while a name is typed, what the entry takes.

#include <string>

#include "console/status_row.hpp"
#include "quorvine/key_tables.hpp"
#include "quorvine/name_editor.hpp"

namespace quorvine {

namespace {

int races_not_saved(const race_names::NameTable& table, const race_names::NameTable& as_read) {
    int count = 0;
    for (int race = 1; race <= race_names::race_count; ++race) {
        bool differs = false;
        for (const NameEntry& entry : name_entries)
            differs = differs || table.field(race, entry.form) != as_read.field(race, entry.form);
        count += differs ? 1 : 0;
    }
    return count;
}

std::string races_text(int count) {
    if (count == 0) return "saved";
    return std::to_string(count) + (count == 1 ? " race" : " races") + " renamed, not saved";
}

}  // namespace

void show_status(console::Console& con, const files::GameDirectory& directory, const race_names::NameTable& table,
                 const race_names::NameTable& as_read, StatusKeys keys) {
    const std::string key_text = keys == StatusKeys::named ? console::status_hints(race_list_keys) : "";
    con.set_status(console::status_text(" ", directory.text, races_text(races_not_saved(table, as_read)), key_text),
                   colour::status_line);
}

void show_entry_status(console::Console& con, const NameEntry& entry) {
    const std::string width = std::to_string(race_names::layouts[static_cast<std::size_t>(entry.form)].width);
    con.set_status(" " + std::to_string(shortest_name) + " to " + width + " characters" +
                       std::string(console::status_dot) + "fewer keep the old name" + std::string(console::status_dot) +
                       "a comma only in double quotes",
                   colour::status_line);
}

}  // namespace quorvine
