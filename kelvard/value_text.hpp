#pragma once
// How values of the record are written: on the page after their labels, and
// in the settings report.

#include <cstdint>
#include <string>
#include <string_view>

#include "kelvard/settings.hpp"

namespace kelvard {

/// " YES" for 1, " NO" for 0, " Error!" for anything else.
std::string flag_text(std::int32_t value);

/// What follows a ratio: " : 1", or "  : 1" for a value of 9 or less, so
/// that the colons of one- and two-digit values line up.
std::string ratio_suffix(std::int32_t value);

/// A value held in tenths of a percent, with its " %". Values 1 to 9 read
/// " 0.5 %"; all others are written as values of 10 and more are, with the
/// list blank after the number on the screen (" 1.5  %") and without it in
/// the report (" 1.5 %").
std::string tenths_percent_text(std::int32_t value, bool on_screen);

/// The value text of a page line, as the screen writes it after the label.
std::string screen_value_text(ValueKind kind, std::int32_t value);

/// The screen's value text in the screen's units, without the blanks that
/// keep its columns: "75 %", "5 : 1", "0.5 %", "5000 MC", "YES".
std::string plain_value_text(ValueKind kind, std::int32_t value);

}  // namespace kelvard
