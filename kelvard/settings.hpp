#pragma once
// The 146 lines of the page catalogue as named settings. A setting's name
// is its record field's name, with ".N" for an element of a table (the race
// 1-11, or the mineral 1-4: Neutronium, Duranium, Tritanium, Molybdenum).
// Scripts, the help panel and completions all use these names.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/game_directory.hpp"
#include "kelvard/catalogue.hpp"
#include "kelvard/host_config.hpp"

namespace kelvard {

struct Setting {
    std::string name;  ///< "mine_hit_odds", "tax_rate.3", "small_meteor_min.1"
    int page;          ///< 1..11
    int line;          ///< 1..the page's line count
    Word word;
    ValueKind kind;
    std::int32_t lower;  ///< the limits Enter keeps; 0 and 1 for yes/no
    std::int32_t upper;
    std::int32_t default_value;

    [[nodiscard]] bool is_yes_no() const { return kind == ValueKind::flag; }
};

/// Every setting in page and line order.
std::span<const Setting> settings();

/// The setting of that name; nullptr when there is none.
const Setting* find_setting(std::string_view name);

/// The setting shown on a line of a page.
const Setting& setting_at(int page, int line);

/// How a kind of value reads to a person: "yes/no", "number", "percent",
/// "ratio", "money", "storms", "fuel", "tenths".
std::string_view kind_name(ValueKind kind);

/// The label as the page shows it, blanks at both ends removed; race names
/// come from RACE.NM of the game directory.
std::string setting_label(const Setting& setting, const files::GameDirectory& directory);

}  // namespace kelvard
