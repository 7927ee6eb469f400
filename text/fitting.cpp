/*
 * Fits text into a width by keeping its end after a "..." mark.
 */
#include "text/fitting.hpp"

namespace text {

std::string end_that_fits(std::string_view text, std::size_t width) {
    constexpr std::string_view cut_mark = "...";
    if (text.size() <= width) return std::string(text);
    if (width <= cut_mark.size()) return std::string(cut_mark.substr(0, width));
    // Width 6 on "abcdefgh" gives "...fgh".
    return std::string(cut_mark) + std::string(text.substr(text.size() - (width - cut_mark.size())));
}

}  // namespace text
