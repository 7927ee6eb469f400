#pragma once
// Game directories for the score board tests: an invented RACE.NM, TONS.HST
// records, and the tables they must give, written out in full.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/plain_backend.hpp"
#include "console/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tons/score_board.hpp"

namespace tons_test {

using test::Bytes;
using Lines = std::vector<std::string>;
using Values = std::array<std::int32_t, 11>;

inline const std::array<std::string, 11> adjectives = {
    "Brannic", "Ostreth",  "Vellan", "Corrin", "Mydari",       "Quessan",
    "Teloric", "Harrowen", "Sivvan", "Durmic", "Northmarcher",  // a full 12-character field
};

/// RACE.NM with long and plural names too, so that a lookup of the wrong
/// table shows.
inline Bytes race_file() {
    Bytes bytes(682, ' ');
    auto put = [&](std::size_t at, const std::string& text) {
        std::copy(text.begin(), text.end(), bytes.begin() + at);
    };
    for (std::size_t r = 0; r < adjectives.size(); ++r) {
        put(r * 30, "The " + adjectives[r] + " Compact");
        put(330 + r * 20, adjectives[r] + "s");
        put(550 + r * 12, adjectives[r]);
    }
    return bytes;
}

/// TONS.HST: the totals, then this turn's values, little-endian.
inline Bytes tonnage_file(const Values& totals, const Values& this_turn) {
    Bytes bytes;
    for (const Values* values : {&totals, &this_turn}) {
        for (std::int32_t v : *values) {
            const auto u = static_cast<std::uint32_t>(v);
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(u >> shift));
        }
    }
    return bytes;
}

// A ten-digit total, a negative nine-digit one, the extremes, negative and
// zero this-turn values.
inline const Values sample_totals = {1250,      0,           2147483647, -123456789, 999999999, -5,
                                     123456789, -2147483648, 42,         7,          1000000000};
inline const Values sample_this_turn = {40, -60876, -1, -2147483648, 2147483647, 15, -300, 0, 1, 99999, -7};

inline const Lines sample_table = {
    " Tons sunk      TOTAL       :     THIS TURN ", "Brannic      : 1250         :     40",
    "Ostreth      : 0            :    -60876",      "Vellan       : 214748364    :    -1",
    "Corrin       : -12345678    :    -2147483648", "Mydari       : 999999999    :     2147483647",
    "Quessan      : -5           :     15",         "Teloric      : 123456789    :    -300",
    "Harrowen     : -21474836    :     0",          "Sivvan       : 42           :     1",
    "Durmic       : 7            :     99999",      "Northmarcher : 100000000    :    -7",
};

inline const Lines zero_table = {
    " Tons sunk      TOTAL       :     THIS TURN ", "Brannic      : 0            :     0",
    "Ostreth      : 0            :     0",          "Vellan       : 0            :     0",
    "Corrin       : 0            :     0",          "Mydari       : 0            :     0",
    "Quessan      : 0            :     0",          "Teloric      : 0            :     0",
    "Harrowen     : 0            :     0",          "Sivvan       : 0            :     0",
    "Durmic       : 0            :     0",          "Northmarcher : 0            :     0",
};

inline const Lines banner = {"", "Vostrel TONS score board", "Version 3.01", "   Freeware utility for Vostrel hosts"};

inline Lines with(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

/// The rows shown when TONS.HST is missing.
inline Lines missing_rows(const std::string& error_line) {
    return with(banner, {error_line, " Host 3.2 Beta 3e or better required"});
}

/// TONS.LOG of a table: every line ended by 13, 10.
inline Bytes log_bytes(const Lines& table) {
    std::string text;
    for (const auto& line : table) text += line + "\r\n";
    return Bytes(text.begin(), text.end());
}

/// The rows a run shows, as they come: the banner, the header followed by
/// two empty rows (its 13 and 10 each end a row), the race rows.
inline Lines shown_rows(const Lines& table) {
    Lines rows = banner;
    rows.push_back(table.front());
    rows.insert(rows.end(), {"", ""});
    rows.insert(rows.end(), table.begin() + 1, table.end());
    return rows;
}

/// Rows as plain lines on standard output.
inline std::string stdout_text(const Lines& rows) {
    std::string text;
    for (const auto& row : rows) text += row + "\n";
    return text;
}

/// A game directory holding RACE.NM and the given TONS.HST.
inline void make_game(const test::fs::path& folder, const Bytes& tonnage) {
    test::write_file(folder / "RACE.NM", race_file());
    test::write_file(folder / "TONS.HST", tonnage);
}

/// What a run of the score board left behind, besides its files.
struct Outcome {
    int status = -1;
    std::string out;         ///< standard output
    console::Screen screen;  ///< the cell screen model
};

/// Runs the score board on its plain backend, with standard output caught
/// in memory and no keyboard (as under cron). `earlier` lines stand on the
/// screen before it starts, as a shell's would.
inline Outcome run_tons(const files::GameDirectory& directory, const Lines& earlier = {}) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    Outcome outcome;
    {
        console::PlainBackend backend(out, -1);
        console::Console con(backend);
        for (const auto& line : earlier) con.write_line(line);
        outcome.status = console::run_program(con, "tons", [&] { tons::run_tons(con, directory); });
        outcome.screen = con.screen();
    }
    std::fclose(out);
    outcome.out.assign(buffer, size);
    std::free(buffer);
    return outcome;
}

}  // namespace tons_test
