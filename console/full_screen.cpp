#include "console/full_screen.hpp"

#include <iostream>

#include "console/run_program.hpp"
#include "console/terminal_backend.hpp"

namespace console {

int run_on_terminal(std::string_view program_name, const std::function<void(Console&)>& body) {
    hold_standard_descriptors();
    try {
        TerminalBackend terminal;
        Console con(terminal);
        return run_program(con, program_name, [&] { body(con); });
    } catch (const base::Failure& failure) {
        std::cerr << failure.shell_line(program_name) << '\n';
        return 1;
    } catch (const std::exception& exception) {
        // Taking over the terminal failed for a cause no one foresaw; the
        // terminal went back as the backend was undone.
        std::cerr << program_name << ": " << exception.what() << '\n';
        return 1;
    }
}

}  // namespace console
