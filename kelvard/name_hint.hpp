#pragma once
// What a script is told when a name names no setting: the table that a name
// without its element (or with one the table lacks) belongs to, or the
// settings whose names are closest to it, so that a slip in typing is put
// right at once.

#include <string>
#include <string_view>
#include <vector>

#include "kelvard/settings.hpp"

namespace kelvard {

/// The settings whose names are the fewest edits away from `name` (a
/// character added, dropped, changed, or two swapped; letter case ignored),
/// when that is at most one edit in three characters: at most three of
/// them, in page order.
std::vector<const Setting*> closest_settings(std::string_view name);

/// "no such setting", and what the name may have meant:
/// "; tax_rate is a table: tax_rate.1 … tax_rate.11", or
/// "; did you mean tax_rate.3?".
std::string no_such_setting(std::string_view name);

}  // namespace kelvard
