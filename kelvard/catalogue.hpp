#pragma once
// The page catalogue: eleven pages, 146 lines, one setting a line. What a
// line shows, which word of the record it shows and how its value is
// written, and what Enter asks and which limits it keeps, all stand in one
// row; drawing and editing read the same rows.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/failure.hpp"
#include "files/game_directory.hpp"
#include "kelvard/host_config.hpp"
#include "race_names/race_names.hpp"

namespace kelvard {

/// How a value is written after its label on the page. Enter asks yes or
/// no on a flag line and takes a number on every other.
enum class ValueKind { number, percent, flag, ratio, money, storms, fuel, tenths };

struct CatalogueLine {
    std::string_view label;
    Word word;
    ValueKind kind;
    std::int32_t lower = 0;
    std::int32_t upper = 0;
    std::string_view prompt = {};  ///< when it differs from the label
};

/// A page of one line per race: the label is the race's name and a phrase.
struct RaceTable {
    std::string_view field;
    race_names::NameForm form;
    std::string_view phrase;
    ValueKind kind;
    std::int32_t lower;
    std::int32_t upper;
};

struct Page {
    std::string_view title;  ///< 36 characters, so a title covers the one before
    std::span<const CatalogueLine> lines = {};
    std::optional<RaceTable> races = {};

    [[nodiscard]] int line_count() const { return races ? race_names::race_count : static_cast<int>(lines.size()); }
};

inline constexpr int page_count = 11;

/// Pages 1..11.
const Page& page(int number);

/// What a line edits and how it shows it: everything but its label.
struct CatalogueRow {
    Word word;
    ValueKind kind;
    std::int32_t lower;
    std::int32_t upper;
};

/// The row of line `line` of page `page_number`; empty when the page has no
/// such line. Reads no file.
std::optional<CatalogueRow> catalogue_row(int page_number, int line);

/// A line ready to draw or edit, per-race labels filled in.
struct Line {
    std::string label;
    std::string_view other_prompt;  ///< set where Enter asks with other words than the label
    Word word;
    ValueKind kind;
    std::int32_t lower;
    std::int32_t upper;
    bool value_at_column_61;  ///< per-race lines put the value at column 61
    [[nodiscard]] bool asks_yes_no() const { return kind == ValueKind::flag; }
    /// What Enter asks: the label, unless the line asks otherwise.
    [[nodiscard]] std::string_view prompt() const { return other_prompt.empty() ? label : other_prompt; }
};

/// Line `line` of page `page_number`; race names come from RACE.NM of the
/// game directory. Empty when the page has no such line.
std::optional<Line> catalogue_line(int page_number, int line, const files::GameDirectory& directory);

/// A race name for a label, a prompt or a report line. A name that cannot
/// be read comes back empty rather than ending the program in the middle of
/// an editing session; the first such failure is kept in `unread` when one
/// is given, to be told.
std::string race_name_or_blank(const files::GameDirectory& directory, int race, race_names::NameForm form,
                               std::optional<base::Failure>* unread = nullptr);

}  // namespace kelvard
