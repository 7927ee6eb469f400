#pragma once
// Blanks around text: stored names are filled out with blanks to their
// field width, labels carry the blanks that keep their columns, and lines of
// a script may be indented with blanks or tabs.

#include <string_view>

namespace text {

/// The text without blanks at either end.
std::string_view trim_blanks(std::string_view text);

/// The text without blanks and tabs at either end.
std::string_view trim_blanks_and_tabs(std::string_view text);

/// The text without the blanks at its end.
std::string_view trim_trailing_blanks(std::string_view text);

}  // namespace text
