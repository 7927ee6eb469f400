#pragma once
// What a terminal makes of a program's output. A strict reader of the byte
// stream keeps the grid of cells that an xterm-like terminal would show and
// names every run of bytes that a curses layer does not send on its own:
// text that is no valid UTF-8, C1 controls (raw or as U+0080..U+009F),
// string sequences (OSC, DCS, APC, PM, SOS), terminal queries, C0 controls
// outside the few that move the cursor, and escape sequences outside the
// cursor, erase, scroll, colour and mode sequences of the terminal types
// the tests use. A data byte that reached the terminal as a control would
// show as such a problem, or as a cell without its glyph. The same reader
// turns tmux's captured rows into cells and gives the benchmark the screen
// before and after each key.

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// A cell as the terminal shows it: its character (UTF-8) and the pen it
/// was written with, colours as terminal codes (30-37, 90-97, 39 default;
/// 40-47, 100-107, 49 default).
struct VtCell {
    std::string glyph = " ";
    int foreground = 39;
    int background = 49;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

/// Where the cursor stands after a character is written into the last
/// column. Terminals agree only that the next character goes to the next
/// row; what a move from there does differs.
enum class Wrap {
    pending,  // on the last column, until the next character (xterm, vt100, linux)
    beyond,   // past the last column, where a move left counts from (tmux)
    at_once,  // at the start of the next row, the screen scrolled on the last (am without xenl)
};

/// How a terminal behaves where terminals differ.
struct Behaviour {
    /// Without, erased cells take the terminal's own colours rather than
    /// the pen's background (as vt220 does).
    bool back_colour_erase = true;
    Wrap wrap = Wrap::pending;
    /// Without (no msgr), a move with an attribute or colour set smears it:
    /// each such move is named as a problem.
    bool moves_in_attributes = true;
};

class VtScreen {
public:
    explicit VtScreen(int rows = 25, int columns = 80, bool back_colour_erase = true);
    VtScreen(int rows, int columns, Behaviour behaviour);

    /// Reads more of the stream; a sequence may be split across calls.
    void feed(std::string_view bytes);

    /// Every byte run a curses layer would not send, with its offset.
    [[nodiscard]] const std::vector<std::string>& problems() const { return problems_; }
    [[nodiscard]] int bells() const { return bells_; }
    /// Whether the alternate screen (full-screen programs) is shown.
    [[nodiscard]] bool alternate() const { return alternate_; }
    /// Whether the terminal reports the mouse (mode 1000), and does so in the
    /// SGR encoding (1006); while it reports, it selects no text.
    [[nodiscard]] bool mouse_reports() const { return mouse_reports_; }
    [[nodiscard]] bool sgr_mouse() const { return sgr_mouse_; }
    [[nodiscard]] int rows() const { return rows_; }
    [[nodiscard]] int columns() const { return columns_; }
    /// The cell at row, column (from 1) of the screen shown.
    [[nodiscard]] const VtCell& cell(int row, int column) const;
    /// A row's characters, trailing blanks included.
    [[nodiscard]] std::string row_text(int row) const;
    /// The cursor (from 1); column columns() + 1 after the last column was written.
    [[nodiscard]] int cursor_row() const { return row_ + 1; }
    [[nodiscard]] int cursor_column() const { return column_ + (wrap_pending_ ? 2 : 1); }
    /// The pen the next character is written with.
    [[nodiscard]] const VtCell& pen() const { return pen_; }
    /// How many graphic renditions set or reset a colour (30-49, 90-107),
    /// the terminal's own colours included.
    [[nodiscard]] int colour_sequences() const { return colour_sequences_; }
    /// Whether some row contains `needle`.
    [[nodiscard]] bool contains(std::string_view needle) const;

private:
    enum class State { ground, utf8, escape, escape_intermediate, csi, string, string_escape };

    void problem(const std::string& what);
    void print(std::string glyph);
    void control(unsigned char byte);
    void escape_final(unsigned char byte);
    void csi_final(unsigned char final_byte);
    void sgr(const std::vector<int>& codes);
    void set_mode(bool is_private, const std::vector<int>& codes, bool on);
    /// The cursor moved by a control: a problem where the terminal cannot
    /// move with the pen it has.
    void moved();
    void line_feed();
    void reverse_line_feed();
    void scroll_up(int top, int bottom, int count);
    void scroll_down(int top, int bottom, int count);
    void erase(int row, int first_column, int last_column);
    VtCell& at(int row, int column);  // from 0
    [[nodiscard]] VtCell blank() const;

    int rows_;
    int columns_;
    Behaviour behaviour_;
    std::vector<VtCell> main_;
    std::vector<VtCell> alternate_cells_;
    bool alternate_ = false;
    bool mouse_reports_ = false;
    bool sgr_mouse_ = false;

    // Cursor from 0, with xterm's pending wrap after the last column; with
    // tmux's, the column is columns_ until the next character or move.
    int row_ = 0;
    int column_ = 0;
    bool wrap_pending_ = false;
    int saved_row_ = 0;
    int saved_column_ = 0;
    int top_ = 0;
    int bottom_;
    bool autowrap_ = true;
    bool insert_ = false;
    VtCell pen_;
    std::string last_glyph_ = " ";

    State state_ = State::ground;
    std::string sequence_;  // the bytes of the sequence being read
    int utf8_left_ = 0;
    char32_t utf8_value_ = 0;
    char32_t utf8_minimum_ = 0;
    std::size_t offset_ = 0;
    int bells_ = 0;
    int colour_sequences_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace test
