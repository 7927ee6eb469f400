/*
 * Loads a terminal type's terminfo description with setupterm, reads what is asked from it, then
 * clears the current terminal and frees the loaded one, so no description stays current between
 * calls.
 */
#include "tests/support/terminal_type.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace test {

std::optional<console::Capabilities> capabilities_of(const char* term) {
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK) return std::nullopt;
    TERMINAL* loaded = cur_term;
    console::Capabilities caps = console::Capabilities::of_current_terminal();
    set_curterm(nullptr);
    del_curterm(loaded);
    return caps;
}

std::string string_of(const char* term, const char* name) {
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK) return {};
    TERMINAL* loaded = cur_term;
    const char* text = tigetstr(name);
    // tigetstr gives a null pointer when the type lacks the string and (char*)-1 when the name is
    // no string capability; both become "".
    std::string value = text != nullptr && text != reinterpret_cast<const char*>(-1) ? text : "";
    set_curterm(nullptr);
    del_curterm(loaded);
    return value;
}

}  // namespace test
