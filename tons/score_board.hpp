#pragma once
// The score board: the banner, then the table of score_table.hpp written to
// TONS.LOG and shown as plain lines, or the two lines that tell a missing
// TONS.HST.

#include <string_view>

#include "console/console.hpp"
#include "files/game_directory.hpp"
#include "tons/score_table.hpp"

namespace tons {

/// The game directory from the command line's one operand: every blank
/// dropped, a backslash appended unless the text ends in a separator.
files::GameDirectory tons_directory(std::string_view operand);

/// The whole program on a console: the banner, then the two error lines
/// when TONS.HST is missing (exit status 1), else TONS.LOG written and the
/// table shown. Ends through end_program or a base::Failure.
void run_tons(console::Console& console, const files::GameDirectory& directory);

}  // namespace tons
