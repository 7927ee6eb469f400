#pragma once
// The settings of the record: one Setting for each of the 146 lines of the
// eleven pages. What a line shows and where, which word of the record it
// holds, what Enter asks and which limits it keeps, its name and its
// default all stand in one row; the page view, Enter, the help panel, the
// search, the scripting options, the report and the completions all read
// these rows (the page catalogue, catalogue.cpp).
//
// A setting's name is its record field's name, with ".N" for an element of
// a table: the race 1-11, or the mineral 1-4 (Neutronium, Duranium,
// Tritanium, Molybdenum).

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

/// One line of a page: one setting of the record. The catalogue's rows give
/// the first eight members; the rest follow from the record's fields and
/// the line's place on its page.
struct Setting {
    /// As the page shows it, with the blanks that keep its columns; on a
    /// race line, the words after the race's name.
    std::string_view label;
    Word word;
    ValueKind kind;
    std::int32_t lower = 0;  ///< the limits Enter keeps; 0 and 1 for yes/no
    std::int32_t upper = 0;
    std::string_view prompt = {};  ///< what Enter asks, where its words differ from the label's
    int race = 0;                  ///< on a race line, the race whose name begins the label
    race_names::NameForm form = race_names::NameForm::long_name;  ///< ... in this form

    std::string name = {};  ///< "mine_hit_odds", "tax_rate.3", "small_meteor_min.1"
    int page = 0;           ///< 1..11
    int line = 0;           ///< 1..the page's line count
    std::int32_t default_value = 0;
    int value_column = 0;  ///< where the value begins: right after a label, column 61 on race lines

    [[nodiscard]] bool is_yes_no() const { return kind == ValueKind::flag; }
};

inline constexpr int page_count = 11;

struct Page {
    std::string_view title;  ///< 36 characters, so a title covers the one before
    std::span<const Setting> lines;

    [[nodiscard]] int line_count() const { return static_cast<int>(lines.size()); }
};

/// Pages 1..11.
const Page& page(int number);

/// Every setting in page and line order.
std::span<const Setting> settings();

/// The setting of that name; nullptr when there is none.
const Setting* find_setting(std::string_view name);

/// The setting shown on a line of a page; throws std::out_of_range when the
/// page has no such line.
const Setting& setting_at(int page, int line);

/// The setting that holds a word of the record; nullptr for a word no line shows.
const Setting* setting_of(Word word);

/// How a kind of value reads to a person: "yes/no", "number", "percent",
/// "ratio", "money", "storms", "fuel", "tenths".
std::string_view kind_name(ValueKind kind);

/// The label as the page writes it, blanks included; a race line's begins
/// with a blank and the race's name from RACE.NM of the game directory.
std::string page_label(const Setting& setting, const files::GameDirectory& directory);

/// What Enter writes on row 23 before the answer.
std::string prompt_text(const Setting& setting, const files::GameDirectory& directory);

/// The label as the page shows it, blanks at both ends removed.
std::string setting_label(const Setting& setting, const files::GameDirectory& directory);

/// A race name for a label, a prompt or a report line. A name that cannot
/// be read comes back empty rather than ending the program in the middle of
/// an editing session; the first such failure is kept in `unread` when one
/// is given, to be told.
std::string race_name_or_blank(const files::GameDirectory& directory, int race, race_names::NameForm form,
                               std::optional<base::Failure>* unread = nullptr);

}  // namespace kelvard
