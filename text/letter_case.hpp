#pragma once
// Letter case as the host's own machine knew it: the ASCII letters a-z and
// A-Z alone, whatever the locale. File names, option values and searched
// labels are compared so; every other byte stands for itself.

#include <string>
#include <string_view>

namespace text {

/// Letters a-z to upper case, nothing else.
std::string to_upper(std::string_view text);

/// Letters A-Z to lower case, nothing else.
std::string to_lower(std::string_view text);

/// Whether two texts are the same but for the case of their ASCII letters.
bool same_ignoring_case(std::string_view a, std::string_view b);

}  // namespace text
