#pragma once
// Running a full-screen program on the user's terminal.

#include <functional>
#include <string_view>

#include "console/console.hpp"
#include "console/terminal_backend.hpp"

namespace console {

/// Takes over the terminal, runs `body` on a console shown there and gives
/// the terminal back. The exit status of run_program; 1 with a line on
/// standard error when there is no usable terminal.
int run_on_terminal(std::string_view program_name, const std::function<void(Console&)>& body,
                    TerminalOptions options = {});

}  // namespace console
