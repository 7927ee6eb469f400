#pragma once
// Runs the whole editor on a scripted console in a fresh game directory.

#include <gtest/gtest.h>

#include <string>

#include "kelvard/editor.hpp"
#include "kelvard/host_config.hpp"
#include "race_names/race_names.hpp"
#include "tests/support/name_tables.hpp"
#include "tests/support/screen_dump.hpp"
#include "tests/support/temp_dir.hpp"

namespace test {

/// Invented race names for the per-race pages.
inline race_names::NameTable sample_race_names() {
    static constexpr RaceNameList names = {{
        {"The Solarian Concord", "Solarians", "Solarian"},
        {"The Vashti Hegemony", "Vashti", "Vashti"},
        {"The Orrin Collective", "Orrin", "Orrin"},
        {"The Kethra Dominion", "Kethrans", "Kethran"},
        {"The Free Ports of Maal", "Maalites", "Maalite"},
        {"The Thessid Swarm", "Thessids", "Thessid"},
        {"The Iron Choir", "Choristers", "Choral"},
        {"The Umbral Syndicate", "Umbrals", "Umbral"},
        {"The Quillan Reach", "Quillans", "Quillan"},
        {"The Drift Nomads", "Nomads", "Nomad"},
        {"The Pale Court of Xir", "Xirans", "Xiran"},
    }};
    return name_table(names);
}

/// `text` `count` times over: rows of line drawing.
inline std::string repeat(std::string_view text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

inline kelvard::HostConfig default_config() {
    kelvard::HostConfig c;
    kelvard::reset_host_config(c);
    return c;
}

class KelvardRun {
public:
    TempDir dir;
    Session session{"kelvard"};

    /// In a window of 26 rows, which shows the status row; 25, which does not.
    explicit KelvardRun(int window_rows = 26) { session.backend.set_window_rows(window_rows); }

    void write_record(const kelvard::HostConfig& c) {
        write_file(dir / "KELVARD.HST", Bytes(c.bytes.begin(), c.bytes.end()));
    }
    void write_names(const race_names::NameTable& t) { write_file(dir / "RACE.NM", bytes_of(t)); }
    /// Runs kelvard on the game directory with these keys (parse_keys text);
    /// nothing when it still waits for a key at the end of the script.
    std::optional<int> run(std::string_view keys) {
        session.backend.add_script(keys);
        return session.run([&] { kelvard::run_kelvard(session.console, dir.game_directory()); });
    }
    [[nodiscard]] const console::Screen& screen() const { return session.console.screen(); }
    [[nodiscard]] std::vector<std::string> rows() const { return screen_rows(screen()); }
    [[nodiscard]] std::string row_text(int r) const { return rows()[static_cast<std::size_t>(r - 1)]; }
    [[nodiscard]] std::string colours(int r) const { return screen().row_colours(r); }
    /// Row 26, as status_text gives it.
    [[nodiscard]] std::string status() const { return status_text(session.backend.shown_status()); }
    kelvard::HostConfig saved_record() {
        kelvard::HostConfig c;
        kelvard::load_host_config(c, dir.game_directory());
        return c;
    }
};

}  // namespace test
