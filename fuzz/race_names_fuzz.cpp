// RACE.NM of any bytes: every lookup (races -1 to 12, forms 0 to 4), the
// whole-table load, the race list screen of quorvine, and the save.
//
// Input: the bytes of RACE.NM.

#include <algorithm>

#include "fuzz_support.hpp"
#include "quorvine/name_editor.hpp"
#include "race_names/race_names.hpp"

namespace {

using race_names::NameForm;

/// The 1-based column where each form's field starts on a race's row of the list.
int list_column(NameForm form) {
    // Any form value other than these three falls out of the switch and gives 0; the checks below
    // call this only with the three forms the list shows.
    switch (form) {
        case NameForm::long_name: return 6;
        case NameForm::plural: return 37;
        case NameForm::adjective: return 58;
    }
    return 0;
}

}  // namespace

// The input becomes RACE.NM, then the lookups, the whole-table load, the list screen and the save
// are checked in that order; the save comes last because it rewrites the file the earlier checks
// read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& game = fuzz::game_folder();
    const fuzz::Bytes stored(data, data + size);
    game.put(race_names::file_name, stored);
    // With the backup removed, the one found after the save can only be the copy this run's save
    // made.
    game.remove(race_names::backup_file_name);
    const fuzz::GameFolder::Inside inside(game);
    const auto dir = game.directory();

    // Races and forms reach one step past each end, so both sides of every bound are looked up;
    // forms 0 and 4 are cast to NameForm values outside the three forms.
    for (std::int16_t race = -1; race <= 12; ++race) {
        for (std::int16_t form = 0; form <= 4; ++form) {
            const std::string field = race_names::read_race_field(dir, race, static_cast<race_names::NameForm>(form));
            const std::string name = race_names::read_race_name(dir, race, static_cast<race_names::NameForm>(form));
            // Outside the races or forms, both lookups must give empty strings.
            if (race < 1 || race > race_names::race_count || form < 1 || form > 3) {
                fuzz::check(field.empty() && name.empty(), "a lookup outside the races or forms gave a name");
                continue;
            }
            const auto& layout = race_names::layouts[static_cast<std::size_t>(form)];
            fuzz::check(field.size() == layout.width, "a field has the wrong width");
            for (std::size_t i = 0; i < field.size(); ++i) {
                // For a form whose field starts at position 1 and is 30 wide, race 3's first byte
                // sits at 0 + 2 * 30 = 60.
                const auto at = static_cast<std::size_t>(layout.first_position - 1) +
                                static_cast<std::size_t>(race - 1) * layout.width + i;
                // A byte past a short file's end counts as 0, which the cleaning turns into a
                // blank.
                const std::uint8_t b = at < stored.size() ? stored[at] : 0;
                // Bytes below 12 or above 127 become blanks: 10 and 200 show as ' ', while 12 and
                // 127 stay as they are.
                const auto expected = (b < 12 || b > 127) ? ' ' : static_cast<char>(b);
                fuzz::check(field[i] == expected, "a field is not the cleaned stored bytes");
            }
            // The name is the field with blanks trimmed from both ends; an empty name is found in
            // any field.
            fuzz::check(name.empty() || (name.front() != ' ' && name.back() != ' '), "a name keeps blanks at an end");
            fuzz::check(field.find(name) != std::string::npos, "a name is not part of its field");
        }
    }

    race_names::NameTable table;
    // The table must hold the first file_size bytes unchanged, zeros past a short file's end, with
    // none of the lookups' cleaning.
    race_names::load_race_names(table, dir);
    for (std::size_t i = 0; i < race_names::file_size; ++i)
        fuzz::check(table.bytes()[i] == (i < stored.size() ? stored[i] : 0), "the loaded table differs from RACE.NM");

    // Whatever bytes the names hold, each field keeps its columns on the list.
    console::ScriptedBackend backend;
    console::Console con(backend);
    // Race r's row is r + 3, so race 1 is on row 4.
    quorvine::draw_race_list(con, table);
    for (int race = 1; race <= race_names::race_count; ++race) {
        const std::string row = con.screen().row_text(race + 3);
        for (NameForm form : {NameForm::long_name, NameForm::plural, NameForm::adjective}) {
            const std::string field = table.field(race, form);
            fuzz::check(row.compare(static_cast<std::size_t>(list_column(form) - 1), field.size(), field) == 0,
                        "a field left its columns on the race list");
        }
    }

    // Saving writes the 682 bytes and keeps a longer file's tail.
    race_names::save_race_names(table, dir);
    const auto saved = game.read(race_names::file_name);
    // A short file grows to file_size; a longer one keeps its length.
    fuzz::check(saved && saved->size() == std::max(stored.size(), race_names::file_size), "RACE.NM has a wrong size");
    fuzz::check(std::equal(table.bytes().begin(), table.bytes().end(), saved->begin()), "RACE.NM lost the names");
    // For a short file the tail range is empty on both sides, so this check passes.
    fuzz::check(
        std::equal(saved->begin() + race_names::file_size, saved->end(),
                   stored.begin() + static_cast<std::ptrdiff_t>(std::min(stored.size(), race_names::file_size))),
        "RACE.NM lost its tail");
    // The backup must hold exactly the input bytes.
    fuzz::check(game.read(race_names::backup_file_name) == stored, "RACE.BAK is not the file the save replaced");
    fuzz::check(game.other_files({race_names::file_name, race_names::backup_file_name}).empty(),
                "a save left a file behind");
    return 0;
}
