#include "text/number_text.hpp"

namespace text {

std::string number_text(std::int64_t n) {
    const bool negative = n < 0;
    // Work on the magnitude as unsigned so the most negative value has one too.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    return (negative ? "-" : " ") + std::to_string(magnitude);
}

std::string tenths_number_text(std::int32_t tenths) {
    const bool negative = tenths < 0;
    const std::int64_t magnitude = negative ? -static_cast<std::int64_t>(tenths) : tenths;
    const std::int64_t whole = magnitude / 10;
    const std::int64_t tenth = magnitude % 10;
    std::string text = negative ? "-" : " ";
    if (whole != 0 || tenth == 0) text += std::to_string(whole);
    if (tenth != 0) text += "." + std::to_string(tenth);
    return text;
}

}  // namespace text
