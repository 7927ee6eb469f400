#pragma once
// The console operations every program uses: colours, cursor, text,
// numbers, keys, line entry, pauses, the bell and the end of the program.
// Drawing goes to the cell screen; the backend shows it whenever the
// program waits.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "console/backend.hpp"
#include "console/screen.hpp"

namespace console {

/// A foreground (0-15, or 16-31 blinking) on a background (0-7).
struct ColourPair {
    int foreground;
    int background;
};

/// A foreground alone (0-15, or 16-31 blinking), on whatever background is set.
struct Foreground {
    int colour;
};

class Console {
public:
    explicit Console(Backend& backend) : backend_(backend) {}

    [[nodiscard]] const Screen& screen() const { return screen_; }
    /// Puts back a screen kept from screen(): every cell, the cursor and the
    /// current colours, as they were. A panel drawn over a page closes so.
    void restore_screen(const Screen& kept) { screen_ = kept; }
    [[nodiscard]] Backend& backend() { return backend_; }

    /// Blanks all 25 rows in the current colours; cursor to 1, 1.
    void clear_screen();
    /// Foreground 0-15, or 16-31 for colour - 16 blinking; background shows mod 8.
    void set_colour(int foreground, int background);
    void set_colour(ColourPair c) { set_colour(c.foreground, c.background); }
    /// Changes the foreground only.
    void set_colour(int foreground);
    void set_colour(Foreground f) { set_colour(f.colour); }
    void move_cursor(int row, int column);
    [[nodiscard]] int cursor_row() const { return screen_.cursor_row(); }
    [[nodiscard]] int cursor_column() const { return screen_.cursor_column(); }

    /// Each byte to the cursor; bytes 10 and 13 are line ends; a byte past
    /// column 80 makes a line end first.
    void write_text(std::string_view text);
    void write_line(std::string_view text);
    /// write_text of `count` blanks (none when count is 0 or less).
    void write_blanks(int count);
    /// write_text for stored fields that must keep their columns: every
    /// byte, 10 and 13 included, takes one cell and shows as its glyph.
    void write_glyphs(std::string_view text);
    /// number_text(n) and one blank.
    void write_number(std::int64_t n);

    /// The row under the screen, where the window has one: `text` (its
    /// first 80 bytes, each shown as its glyph) in `colours`, the rest of
    /// the row blank in them. Shown from the next wait on; the screen's
    /// rows, cursor and colours stay as they are.
    void set_status(std::string_view text, ColourPair colours);

    /// The next key without waiting: "" when none is waiting.
    std::string read_key();
    /// The next key, waiting for it without using the processor. The key
    /// loops use this where they would poll read_key until it gives a key.
    std::string wait_key();
    /// Line entry with echo after "? "; see line_input.cpp for its rules.
    std::string read_line();
    /// Returns after `seconds` or at a key, which then stays for read_key.
    void pause_seconds(int seconds);
    /// Shows the screen, then waits until `fd` can be read or `timeout` has
    /// passed; keys typed meanwhile wait for read_key. True when it can be
    /// read; a signal that ends the program ends the wait (Interrupted).
    bool wait_readable(int fd, Milliseconds timeout);
    void beep();
    /// Ends the program, with exit status 0 unless told otherwise.
    [[noreturn]] void end_program(int exit_code = 0);

    /// Writes the failure line and "Hit any key to return to system", waits
    /// for a key where someone can press one, restores the terminal and
    /// tells the failure on standard error, "PROGRAM: PATH: reason". Returns
    /// the exit status.
    int failure_stop(std::string_view program, const base::Failure& failure);

    /// A failure that does not end the program, told on standard error once
    /// the terminal is restored, however the program ends.
    void warn_after_end(const base::Failure& warning) { warnings_.push_back(warning); }
    [[nodiscard]] const std::vector<base::Failure>& warnings() const { return warnings_; }

private:
    void line_end();
    std::string take_key(std::optional<Milliseconds> timeout);

    Backend& backend_;
    Screen screen_;
    std::deque<std::string> waiting_keys_;
    std::vector<base::Failure> warnings_;
};

}  // namespace console
