#pragma once
// The score board's table: the tons sunk per race, read from TONS.HST
// (which the host writes), as the twelve lines TONS.LOG holds, each race
// named by its adjective from RACE.NM. No screen: the table run and the
// data formats both build on it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

/// TONS.LOG ends each line with carriage return, then line feed.
inline constexpr std::string_view log_line_end = "\r\n";

/// Replaces TONS.LOG of the game directory with the lines, each ended by
/// carriage return and line feed; never leaves it half-written.
void write_score_log(const files::GameDirectory& directory, const std::vector<std::string>& lines);

}  // namespace tons
