/*
 * Trims blanks, or blanks and tabs, from the ends of text by returning a view into the caller's
 * text, so each result lives only as long as that text; text of nothing but trimmed characters
 * gives an empty view.
 */
#include "text/blanks.hpp"

namespace text {

namespace {

std::string_view trim(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string_view trim_blanks(std::string_view text) { return trim(text, " "); }

std::string_view trim_blanks_and_tabs(std::string_view text) { return trim(text, " \t"); }

std::string_view trim_trailing_blanks(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace text
