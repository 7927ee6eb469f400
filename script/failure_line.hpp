#pragma once
// How a command run from a script tells a failed file operation: one line
// on standard error and exit status 1. The three programs' scripting
// options all end through here, so the line has one form.

#include <iosfwd>
#include <string_view>

#include "base/failure.hpp"

namespace script {

/// "PROGRAM: PATH: reason" on `err`; returns exit status 1.
int tell_failure(std::string_view program, const base::Failure& failure, std::ostream& err);

/// Flushes `out`; 0 when everything reached it, else tells the failure
/// (a full disk, a closed descriptor) with the system's reason and returns 1.
int output_status(std::string_view program, std::ostream& out, std::ostream& err);

}  // namespace script
