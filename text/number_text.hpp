#pragma once
// The one rule by which every program turns a number into text.

#include <cstdint>
#include <string>

namespace text {

/// "-" when negative, else a blank, then the digits; no trailing blank.
/// 0 gives " 0", -32768 gives "-32768".
std::string number_text(std::int64_t n);

/// A value held in tenths, written as a single-precision number: the sign
/// character, then at most one decimal, no ".0" and no zero before the point.
/// 5 gives " .5", 15 gives " 1.5", 20 gives " 2", -5 gives "-.5".
std::string tenths_number_text(std::int32_t tenths);

}  // namespace text
