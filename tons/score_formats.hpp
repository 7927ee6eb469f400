#pragma once
// The score board for programs rather than people: the same rows as CSV or
// JSON on standard output. TONS.LOG is written exactly as the table run
// writes it; only what standard output shows changes.

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "files/game_directory.hpp"
#include "tons/score_table.hpp"

namespace tons {

enum class Format { text, csv, json };

/// The format a --format value names ("text", "csv", "json"); nothing for any other.
std::optional<Format> format_named(std::string_view name);

/// Each race's adjective as the rows give it: the stored field without the
/// blanks at either end, each byte as its code page 437 glyph in UTF-8 (so
/// a name with characters beyond ASCII reads as quorvine shows it, where
/// the table shows blanks). Race 1 first.
using AdjectiveTexts = std::array<std::string, race_count>;

/// The adjectives of RACE.NM of the game directory as the rows give them.
AdjectiveTexts read_adjective_texts(const files::GameDirectory& directory);

/// The header "race,adjective,total,this_turn" and a row per race, each line
/// ended by a line feed; a field is quoted as RFC 4180 asks.
std::string score_csv(const AdjectiveTexts& adjectives, const Tonnage& tonnage);

/// An array of one object per race: race, adjective, total, this_turn.
std::string score_json(const AdjectiveTexts& adjectives, const Tonnage& tonnage);

/// Writes TONS.LOG and then the rows in `format` (csv or json) on `out`,
/// nothing else. A missing TONS.HST or a failed file is one line on `err`,
/// with nothing on `out` and TONS.LOG as it was. Returns the exit status.
int run_tons_data(const files::GameDirectory& directory, Format format, std::ostream& out, std::ostream& err);

}  // namespace tons
