#pragma once
// The race name editor: the welcome screen, the list of the eleven races
// with their three names, and the entries that rename a race. Works on the
// NameTable loaded from RACE.NM once at the start; writes it back only on S.

#include <array>
#include <string_view>

#include "console/console.hpp"
#include "files/game_directory.hpp"
#include "quorvine/colours.hpp"
#include "race_names/race_names.hpp"

namespace quorvine {

/// One entry of the rename form: the field it fills, its label at row 21,
/// and the colour of the "? " and the typed text.
struct NameEntry {
    race_names::NameForm form;
    std::string_view label;
    console::Foreground entry_colour;
};

/// A single character is no name: such an entry (and an empty one) keeps
/// the old name.
inline constexpr std::size_t shortest_name = 2;

inline constexpr std::array<NameEntry, 3> name_entries = {{
    {.form = race_names::NameForm::long_name,
     .label = "Enter New Long form of Race Name ",
     .entry_colour = colour::long_name},
    {.form = race_names::NameForm::plural, .label = "Enter Plural form of Race Name ", .entry_colour = colour::plural},
    {.form = race_names::NameForm::adjective,
     .label = "Enter Adjective form of Race Name ",
     .entry_colour = colour::adjective},
}};

/// The whole program on a console, on RACE.NM of `directory` (empty: the
/// current directory). Ends through end_program or a failure.
void run_quorvine(console::Console& console, const files::GameDirectory& directory);

/// The race a key chooses, 1..11, or 0 for any other key.
int race_of_key(std::string_view key);

/// The welcome text; returns at the first key or click, which does nothing
/// else.
void show_welcome(console::Console& console);

/// The race whose names stand on a row of the list, 1..11; 0 on any other row.
int race_on_row(int row);

/// Races on rows 4-14 (key, long name, plural, adjective at full width),
/// the S and Q lines, and the blinking "Choose race to change: ".
void draw_race_list(console::Console& console, const race_names::NameTable& table);

/// The three entries for a race: long name, plural, adjective. An entry of
/// two or more characters replaces the field; the list is redrawn after each.
void edit_race(console::Console& console, race_names::NameTable& table, int race);

/// How the status row under the screen names keys: U, which no line of the
/// race list names, or none where another key is asked for.
enum class StatusKeys { named, left_out };
/// The status row, where the window has one: the game directory and how
/// many races' names differ from RACE.NM as it was read (status_line.cpp).
void show_status(console::Console& console, const files::GameDirectory& directory, const race_names::NameTable& table,
                 const race_names::NameTable& as_read, StatusKeys keys);
/// The status row while a name is typed: what the entry takes.
void show_entry_status(console::Console& console, const NameEntry& entry);

}  // namespace quorvine
