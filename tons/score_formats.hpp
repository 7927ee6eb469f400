#pragma once
// The score board read without writing anything: the same rows as CSV or
// JSON for programs, or as a page for the players. Only the table run
// (text) writes TONS.LOG.

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "files/game_directory.hpp"
#include "tons/score_table.hpp"

namespace tons {

enum class Format { text, csv, json, html };

/// The format a --format value names ("text", "csv", "json", "html"); nothing for any other.
std::optional<Format> format_named(std::string_view name);

/// Each race's adjective as the rows give it: the stored field without the
/// blanks at either end, each byte as its code page 437 glyph in UTF-8 (so
/// a name with characters beyond ASCII reads as quorvine shows it, where
/// the table shows blanks). Race 1 first.
using AdjectiveTexts = std::array<std::string, race_count>;

/// The adjectives of RACE.NM of the game directory as the rows give them;
/// all empty when there is no RACE.NM (none is made).
AdjectiveTexts read_adjective_texts(const files::GameDirectory& directory);

/// The header "race,adjective,total,this_turn" and a row per race, each line
/// ended by a line feed; a field is quoted as RFC 4180 asks.
std::string score_csv(const AdjectiveTexts& adjectives, const Tonnage& tonnage);

/// An array of one object per race: race, adjective, total, this_turn.
std::string score_json(const AdjectiveTexts& adjectives, const Tonnage& tonnage);

/// Reads TONS.HST and RACE.NM and prints the rows in `format` (csv, json
/// or html) on `out`, nothing else; creates and writes no file. A missing
/// TONS.HST or a failed read is one line on `err`, with nothing on `out`.
/// Returns the exit status.
int run_tons_data(const files::GameDirectory& directory, Format format, std::ostream& out, std::ostream& err);

}  // namespace tons
