/*
 * Reads the terminfo strings, numbers and flags of the terminal curses has loaded, strips padding
 * from the strings and fills in their parameters with tiparm. Capabilities gathers everything the
 * frame writer may choose from in one pass, while terminal_string serves single lookups.
 */
#include "console/terminal_description.hpp"

#ifndef _XOPEN_SOURCE_EXTENDED
// Defined before curses.h so that the header declares the wide-character curses interface.
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include <algorithm>
#include <cstring>

namespace console {

namespace {

/// A string of the terminal's description, without its padding ("$<5>", a
/// delay for slow terminals: the terminals meant here keep up, and padding
/// is no text to send); empty where it has none.
std::string capability(const char* name) {
    const char* text = tigetstr(name);
    // tigetstr gives null for an absent capability and (char*)-1 for a name that is not a string
    // capability; both read as empty.
    if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        // "\E[H$<5>" becomes "\E[H". A "$<" with no closing ">" is kept as plain text.
        if (c[0] == '$' && c[1] == '<') {
            const char* end = std::strchr(c, '>');
            if (end != nullptr) {
                c = end;
                continue;
            }
        }
        out += *c;
    }
    return out;
}

}  // namespace

std::string filled(const std::string& text, int first, int second) {
    // An absent capability stays empty instead of being passed to tiparm.
    if (text.empty()) return {};
    return tiparm(text.c_str(), first, second);
}

std::string terminal_string(const char* name, int first, int second) { return filled(capability(name), first, second); }

Capabilities Capabilities::of_current_terminal() {
    Capabilities c;
    c.cursor_address = capability("cup");
    c.row_address = capability("vpa");
    c.column_address = capability("hpa");
    c.parm_up = capability("cuu");
    c.parm_down = capability("cud");
    c.parm_left = capability("cub");
    c.parm_right = capability("cuf");
    c.up = capability("cuu1");
    c.down = capability("cud1");
    c.left = capability("cub1");
    c.right = capability("cuf1");
    c.carriage_return = capability("cr");
    c.clear_screen = capability("clear");
    c.clear_to_end_of_line = capability("el");
    c.erase_chars = capability("ech");
    c.repeat_char = capability("rep");
    c.insert_char = capability("ich1");
    c.parm_insert_char = capability("ich");
    c.enter_insert = capability("smir");
    c.exit_insert = capability("rmir");
    c.exit_attributes = capability("sgr0");
    c.bold = capability("bold");
    c.reverse = capability("rev");
    c.blink = capability("blink");
    c.set_foreground = capability("setaf");
    c.set_background = capability("setab");
    c.bell = capability("bel");
    // tigetnum gives -1 when absent and -2 when the name is not numeric; both count as no colours.
    c.colours = std::max(0, tigetnum("colors"));
    // tigetflag gives 0 when absent and -1 for a name that is not a flag, so only a positive value
    // means the flag is set.
    c.back_colour_erase = tigetflag("bce") > 0;
    c.auto_margins = tigetflag("am") > 0;
    c.newline_glitch = tigetflag("xenl") > 0;
    c.move_in_attributes = tigetflag("msgr") > 0;
    return c;
}

}  // namespace console
