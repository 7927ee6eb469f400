#pragma once
// How a program ends: normally, by a failure of a file or console operation,
// or by a signal. Operations throw these; run_program turns them into the
// failure stop and an exit status.

#include <functional>
#include <string_view>

#include "base/failure.hpp"

namespace console {

class Console;

/// Thrown by end_program: the program is over.
struct ProgramEnd {
    int exit_code = 0;
};

/// A signal (Ctrl-C, hang-up, termination) ends the program without saving.
struct Interrupted {
    int signal_number = 0;
};

/// Runs a program body on a console and returns its exit status: 0 after
/// end_program, 1 after the failure stop, 128 + signal after a signal. Any
/// other exception (no memory left, a fault in the program's own logic)
/// takes the failure stop as well. Output that could not be written ends
/// with status 1 and a line on standard error, but for a reader that left
/// early (a closed pipe), which ends it quietly. `program` names it on
/// standard error.
int run_program(Console& console, std::string_view program, const std::function<void()>& body);

/// Writes `line` and a line end to standard error with write(2), at once:
/// the line a failure or a warning leaves in the shell.
void tell_shell(std::string_view line);

/// Makes sure descriptors 0, 1 and 2 are open: a program started with one
/// closed would give its number to the next file it opens, and then write
/// its screen or its messages into that file. A closed one is taken by
/// /dev/null, read-only, so that writing to it still fails.
void hold_standard_descriptors();

}  // namespace console
