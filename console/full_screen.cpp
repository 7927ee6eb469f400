#include "console/full_screen.hpp"

#include <string>

#include "console/run_program.hpp"
#include "console/terminal_backend.hpp"

namespace console {

int run_on_terminal(std::string_view program_name, const std::function<void(Console&)>& body, TerminalOptions options) {
    hold_standard_descriptors();
    try {
        TerminalBackend terminal(options);
        Console con(terminal);
        return run_program(con, program_name, [&] { body(con); });
    } catch (const base::Failure& failure) {
        tell_shell(failure.shell_line(program_name));
        return 1;
    } catch (const std::exception& exception) {
        // Taking over the terminal failed for a cause no one foresaw; the
        // terminal went back as the backend was undone.
        tell_shell(std::string(program_name) + ": " + exception.what());
        return 1;
    }
}

}  // namespace console
