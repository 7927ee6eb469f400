#include "console/full_screen.hpp"

#include <iostream>

#include "console/run_program.hpp"
#include "console/terminal_backend.hpp"

namespace console {

int run_on_terminal(std::string_view program_name, const std::function<void(Console&)>& body) {
    try {
        TerminalBackend terminal;
        Console con(terminal);
        return run_program(con, [&] { body(con); });
    } catch (const base::Failure& failure) {
        std::cerr << program_name << ": " << failure.what() << '\n';
        return 1;
    }
}

}  // namespace console
