#pragma once
// Runs the whole race name editor on a scripted console in a fresh game
// directory, with an invented RACE.NM.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvine/name_editor.hpp"
#include "race_names/race_names.hpp"
#include "tests/support/name_tables.hpp"
#include "tests/support/screen_dump.hpp"
#include "tests/support/temp_dir.hpp"

namespace test {

/// Invented names of the eleven races: long, plural, adjective.
inline race_names::NameTable sample_names() {
    static constexpr RaceNameList names = {{
        {"The Amber Conclave", "Amberites", "Amberite"},
        {"The Veyl Ascendancy", "Veyl", "Veylan"},
        {"The Corsair Union of Dask", "Daskari", "Daskari"},
        {"The Ninefold Hive", "Hivelings", "Hiveling"},
        {"The Lantern Republic", "Lanterners", "Lantern"},
        {"The Grey Tide", "Tidefolk", "Tidal"},
        {"The Brass Reliquary", "Reliquarians", "Reliquary"},
        {"The Sable Compact", "Sablers", "Sable"},
        {"The Orchard Worlds", "Orchardmen", "Orchard"},
        {"The Hollow Crown", "Hollowborn", "Hollow"},
        {"The Last Meridian", "Meridians", "Meridian"},
    }};
    return name_table(names);
}

/// A field padded with blanks to its width, as the list and the file hold it.
inline std::string padded(std::string_view name, std::size_t width) {
    std::string s(name);
    s.resize(width, ' ');
    return s;
}

/// The list rows 4-14 of the sample names, trailing blanks removed.
inline const std::vector<std::string> sample_list_rows = {
    "1 :  The Amber Conclave             Amberites            Amberite",
    "2 :  The Veyl Ascendancy            Veyl                 Veylan",
    "3 :  The Corsair Union of Dask      Daskari              Daskari",
    "4 :  The Ninefold Hive              Hivelings            Hiveling",
    "5 :  The Lantern Republic           Lanterners           Lantern",
    "6 :  The Grey Tide                  Tidefolk             Tidal",
    "7 :  The Brass Reliquary            Reliquarians         Reliquary",
    "8 :  The Sable Compact              Sablers              Sable",
    "9 :  The Orchard Worlds             Orchardmen           Orchard",
    "a :  The Hollow Crown               Hollowborn           Hollow",
    "b :  The Last Meridian              Meridians            Meridian",
};

/// The 25 rows of the list screen with these race rows.
inline std::vector<std::string> list_screen(const std::vector<std::string>& race_rows = sample_list_rows) {
    std::vector<std::string> rows(25);
    for (std::size_t i = 0; i < race_rows.size(); ++i) rows[3 + i] = race_rows[i];
    rows[17] = "S : Save Data and Quit";
    rows[18] = "Q : Quit ( don't save )";
    rows[20] = "  Choose race to change:";
    return rows;
}

/// A row of colour runs as Screen::row_colours writes it, neighbouring runs
/// of the same colours joined: {{"15/0", 4}, {"10/0", 76}} gives "15/0*4 10/0*76".
inline std::string colour_runs(const std::vector<std::pair<std::string, int>>& runs) {
    std::vector<std::pair<std::string, int>> joined;
    for (const auto& run : runs) {
        if (!joined.empty() && joined.back().first == run.first) {
            joined.back().second += run.second;
        } else {
            joined.push_back(run);
        }
    }
    std::string text;
    for (const auto& [colours, count] : joined)
        text += (text.empty() ? "" : " ") + colours + "*" + std::to_string(count);
    return text;
}

/// The colours of the list screen; `blank` is the foreground of the cells
/// the list leaves empty (the screen is cleared in whatever colour was set last).
inline std::vector<std::string> list_colours(int blank) {
    const std::string b = std::to_string(blank) + "/0";
    std::vector<std::string> rows(25, colour_runs({{b, 80}}));
    for (int r = 4; r <= 14; ++r)
        rows[static_cast<std::size_t>(r - 1)] =
            colour_runs({{"15/0", 4}, {"10/0", 31}, {"14/0", 21}, {"12/0", 13}, {b, 11}});
    rows[17] = colour_runs({{"10/0", 22}, {b, 58}});
    rows[18] = colour_runs({{"10/0", 23}, {b, 57}});
    rows[20] = colour_runs({{b, 2}, {"7+b/0", 23}, {b, 55}});
    return rows;
}

class QuorvineRun {
public:
    TempDir dir;
    Session session{"quorvine"};

    /// In a window of 26 rows, which shows the status row; 25, which does not.
    explicit QuorvineRun(int window_rows = 26) { session.backend.set_window_rows(window_rows); }

    [[nodiscard]] fs::path race_nm() const { return dir / "RACE.NM"; }
    void write_names(const race_names::NameTable& t) { write_file(race_nm(), bytes_of(t)); }

    /// Runs quorvine on the game directory with these keys (parse_keys
    /// text); nothing when it still waits for a key at the end of the script.
    std::optional<int> run(std::string_view keys) {
        session.backend.add_script(keys);
        return session.run([&] { quorvine::run_quorvine(session.console, dir.game_directory()); });
    }
    [[nodiscard]] const console::Screen& screen() const { return session.console.screen(); }
    [[nodiscard]] std::vector<std::string> rows() const { return screen_rows(screen()); }
    [[nodiscard]] std::vector<std::string> colours() const { return colour_rows(screen()); }
    /// Row r (1-based), trailing blanks removed.
    [[nodiscard]] std::string row_text(int r) const { return rows()[static_cast<std::size_t>(r - 1)]; }
    [[nodiscard]] std::string row_colours(int r) const { return screen().row_colours(r); }
    /// Row 26, as status_text gives it.
    [[nodiscard]] std::string status() const { return status_text(session.backend.shown_status()); }
};

}  // namespace test
