#pragma once
// The score board: the tons sunk per race, read from TONS.HST (which the
// host writes), as a twelve-line table written to TONS.LOG and shown as
// plain lines, each race named by its adjective from RACE.NM.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "files/game_directory.hpp"
#include "race_names/race_names.hpp"

namespace tons {

using race_names::race_count;
inline constexpr std::string_view tonnage_file = "TONS.HST";
inline constexpr std::string_view log_file = "TONS.LOG";

/// The two counts TONS.HST holds for a race.
struct RaceTons {
    std::int32_t total = 0;
    std::int32_t this_turn = 0;
    bool operator==(const RaceTons&) const = default;
};

/// Race 1 first: element race - 1.
using Tonnage = std::array<RaceTons, race_count>;

// ---------------------------------------------------------------------------
// TONS.HST and the table (score_table.cpp)

/// TONS.HST: the eleven totals, then the eleven this-turn values, each a
/// signed 32-bit little-endian integer: 88 bytes. Bytes past the end of a
/// shorter file count as 0; a longer file's further bytes are ignored.
Tonnage read_tonnage(const std::filesystem::path& path);

/// The header line of the table, 44 characters ending in a blank.
inline constexpr std::string_view table_header = " Tons sunk      TOTAL       :     THIS TURN ";

/// One race line: the adjective as given (RACE.NM's full 12-character
/// field), the total in 9 columns, this turn's number text.
std::string race_line(std::string_view adjective, std::int32_t total, std::int32_t this_turn);

/// Each race's adjective as the table shows it: RACE.NM's full 12-character
/// field, cleaned as read_race_field cleans it. Race 1 first.
using Adjectives = std::array<std::string, race_count>;

/// The adjectives, read from RACE.NM of the game directory.
Adjectives read_adjectives(const files::GameDirectory& directory);

/// The twelve lines of the table, header first, without line ends.
std::vector<std::string> score_table(const Adjectives& adjectives, const Tonnage& tonnage);

/// Replaces TONS.LOG of the game directory with the lines, each ended by
/// carriage return and line feed; never leaves it half-written.
void write_score_log(const files::GameDirectory& directory, const std::vector<std::string>& lines);

// ---------------------------------------------------------------------------
// The program (score_board.cpp)

/// The game directory from the command-line words (those before the first
/// option): joined, every blank dropped, a backslash appended unless the
/// text ends in a separator.
files::GameDirectory tons_directory(const std::vector<std::string>& words);

/// The whole program on a console: the banner, then the two error lines
/// when TONS.HST is missing (exit status 1), else TONS.LOG written and the
/// table shown. Ends through end_program or a base::Failure.
void run_tons(console::Console& console, const files::GameDirectory& directory);

}  // namespace tons
