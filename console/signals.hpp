#pragma once
// The signals that end a program, and the last resort of a crash: the
// terminal's settings and its own screen given back from the signal handler
// itself, with calls a handler may make, before the process dies by the
// same signal.

#include <termios.h>

#include <array>
#include <csignal>
#include <string_view>
#include <vector>

namespace console {

/// Every signal a program can catch whose default action ends it, but for
/// the crash signals: all signals, real-time ones included, less those whose
/// default is to be ignored or to stop, which the system defines. While a
/// program holds the terminal each one only ends the wait for a key, so
/// that the terminal is given back before the program ends with 128 + the
/// signal number.
const std::vector<int>& ending_signals();

/// The signals of a crash, after which the program cannot go on.
inline constexpr std::array<int, 5> crash_signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

/// What a crash gives back before it dies: `bytes` written to `fd` and
/// `settings` set on it. Prepared while the terminal is taken, and again
/// whenever they change.
void prepare_crash_restore(int fd, const termios& settings, std::string_view bytes);
/// Nothing is left to give back: a crash ends the process as it would.
void forget_crash_restore();

}  // namespace console
