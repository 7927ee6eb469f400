#pragma once
// How a program ends: normally, by a failure of a file or console operation,
// or by a signal. Operations throw these; run_program turns them into the
// failure stop and an exit status.

#include <functional>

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
/// end_program, 1 after the failure stop, 128 + signal after a signal.
int run_program(Console& console, const std::function<void()>& body);

}  // namespace console
