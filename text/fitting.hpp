#pragma once
// Text cut to the room a row leaves it: a path keeps its end, where the
// last folders name what it is.

#include <string>
#include <string_view>

namespace text {

/// `text` where it fits `width`; else its end, after "..." that marks the
/// cut, `width` long in all.
std::string end_that_fits(std::string_view text, std::size_t width);

}  // namespace text
