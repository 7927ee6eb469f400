#pragma once
// What a terminal can be told, from the description curses loaded for it
// (terminfo): the strings the frame writer chooses from.

#include <string>

namespace console {

/// A string of the description curses loaded for the terminal, with its
/// parameters filled in and without padding; empty where it has none.
std::string terminal_string(const char* name, int first = 0, int second = 0);

/// One of the strings below with its parameters filled in.
std::string filled(const std::string& text, int first = 0, int second = 0);

/// What a terminal can be told, from its description; a string is empty
/// where the terminal has no such capability.
struct Capabilities {
    std::string cursor_address;  // row and column, from 0
    std::string row_address;
    std::string column_address;
    std::string parm_up, parm_down, parm_left, parm_right;  // by a count
    std::string up, down, left, right;                      // by one
    std::string carriage_return;
    std::string clear_screen;  // home and erase all
    std::string clear_to_end_of_line;
    std::string erase_chars;                // a count of cells from the cursor on
    std::string repeat_char;                // a character and a count
    std::string insert_char;                // one blank in at the cursor, the rest of the row along
    std::string parm_insert_char;           // by a count
    std::string enter_insert, exit_insert;  // insert mode
    std::string exit_attributes;
    std::string bold, reverse, blink;
    std::string set_foreground, set_background;
    std::string bell;
    int colours = 0;
    bool back_colour_erase = false;   // erased cells take the pen's background
    bool auto_margins = false;        // writing the last column wraps
    bool newline_glitch = false;      // ... only at the next character
    bool move_in_attributes = false;  // the cursor may move with a rendition set
    bool line_feed_returns = false;   // the terminal driver sends a line feed as CR LF

    /// The description curses loaded (setupterm or newterm) for the terminal.
    static Capabilities of_current_terminal();
};

}  // namespace console
