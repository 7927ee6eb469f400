// The two screens of the race name editor: the welcome text and the race list.

#include <optional>
#include <string>

#include "console/mouse.hpp"
#include "quorvine/key_tables.hpp"
#include "quorvine/name_editor.hpp"

namespace quorvine {

namespace {

constexpr int first_race_row = 4;  // race r stands on row r + 3
constexpr int first_key_row = 18;  // S, then Q, a row each

// Fields go out with write_glyphs: a stray byte 10 or 13 in RACE.NM shows
// as its glyph in its own cell instead of breaking the row, so the columns
// hold and the operator can see which name to retype.
void write_field(console::Console& con, const race_names::NameTable& table, int race, race_names::NameForm form,
                 console::Foreground field_colour) {
    con.set_colour(field_colour);
    con.write_text(" ");
    con.write_glyphs(table.field(race, form));
}

/// A click leaves the welcome screen, as any key does; the wheel does not.
std::optional<WelcomeAction> welcome_action(const std::string& key) {
    if (const auto mouse = console::mouse_event(key)) {
        if (mouse->action == console::MouseAction::click) return WelcomeAction::leave;
        return std::nullopt;
    }
    return console::action_of(welcome_keys, key);
}

}  // namespace

int race_on_row(int row) {
    const int race = row - first_race_row + 1;
    return race >= 1 && race <= race_names::race_count ? race : 0;
}

void show_welcome(console::Console& con) {
    con.clear_screen();
    con.set_colour(colour::title);
    con.write_line(" Welcome to Vostrel Name your own race screen");
    con.write_line("     Version 3.0");
    con.set_colour(colour::text);
    con.write_line("    This program is to be used to change the race names");
    con.write_line("    of any or all the players in the game. The host or");
    con.write_line("    players can use this program. See DULMARET.DOC for");
    con.write_line("    more details. The Race Name Data is stored in the ");
    con.write_line("    file RACE.NM");
    con.write_line("");
    con.write_line("    Please press your favorite key...");
    while (welcome_action(con.wait_key()) != WelcomeAction::leave) {
    }
}

void draw_race_list(console::Console& con, const race_names::NameTable& table) {
    using race_names::NameForm;
    // Cleared in whatever colour was set last (the welcome text's or the
    // last entry's); the background stays black, so the empty cells look alike.
    con.clear_screen();
    for (int race = 1; race <= race_names::race_count; ++race) {
        con.set_colour(colour::race_key);
        con.move_cursor(race + first_race_row - 1, 1);
        con.write_text(race_keys[static_cast<std::size_t>(race - 1)]);
        con.write_text(" : ");
        write_field(con, table, race, NameForm::long_name, colour::long_name);
        write_field(con, table, race, NameForm::plural, colour::plural);
        write_field(con, table, race, NameForm::adjective, colour::adjective);
    }
    con.set_colour(colour::text);
    int row = first_key_row;
    for (const std::string_view hint : console::hint_texts(race_list_keys)) {
        con.move_cursor(row++, 1);
        con.write_line(hint);
    }
    con.move_cursor(21, 3);
    con.set_colour(colour::choose_prompt);
    con.write_line("Choose race to change: ");
}

}  // namespace quorvine
