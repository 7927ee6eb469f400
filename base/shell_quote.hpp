#pragma once
// Text from outside (a game directory's name, a line of a settings file, an
// option as typed) on standard error: the terminal must see only what a
// person reads. Control characters, the characters that reorder or hide
// text (bidi overrides, a byte-order mark) and bytes that are not UTF-8
// are written as the shell writes them, the way GNU tools quote a file
// name: 'game'$'\033''[31m'. Text without them is left as it is.

#include <string>
#include <string_view>

namespace base {

/// Whether the text holds nothing a terminal could act on, nothing that
/// reorders or hides what follows, and only UTF-8.
bool is_safe_to_show(std::string_view text);

/// The text as it is when it is safe to show; else in single quotes, with
/// each character that is not shown as $'\NNN' (\n, \t and the like by name).
std::string quoted_if_needed(std::string_view text);

/// The text always in single quotes, as a diagnostic names a word: 'xml',
/// or quoted_if_needed's form when it is not safe to show.
std::string quoted(std::string_view text);

}  // namespace base
