#pragma once
// Text into a page: every character HTML gives a meaning to is written as
// its entity, so a race name shows as the text it is, whatever it holds.

#include <string>
#include <string_view>

namespace html {

/// UTF-8 `text` for an element's content or a double-quoted attribute
/// value: & < > " ' as entities, and a control character (which HTML does
/// not allow in a page) as U+FFFD. Line feeds and tabs stay.
std::string escape(std::string_view text);

}  // namespace html
