#pragma once
// The bytes that bring a terminal from what it shows to what the cell
// screen holds: as few as the terminal's description allows, gathered into
// one frame so that a whole answer to a key reaches the terminal in one
// write. No I/O here: the terminal backend sends what this builds.
//
// Only what every terminal of a description does alike is relied on. Where
// terminals differ (above all where the cursor stands after a write into
// the last column) the position counts as unknown, and the next move is
// absolute or starts from a carriage return.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "console/screen.hpp"
#include "console/terminal_cells.hpp"
#include "console/terminal_description.hpp"

namespace console {

class FrameWriter {
public:
    /// The terminal starts in its plain rendition, its screen unknown.
    explicit FrameWriter(Capabilities capabilities);

    /// The bytes that make the terminal show `frame` with the cursor at
    /// `cursor_row`, `cursor_column` (from 1): the cells that differ from
    /// what it shows, or, while that is unknown, a cleared screen and all.
    std::string update(const TerminalFrame& frame, int cursor_row, int cursor_column);
    /// As update, with the status row under the frame where one is given.
    /// Its bottom-right cell is then the one that may stand at the
    /// terminal's edge. Whether there is one or not changes, the whole is
    /// drawn again.
    std::string update(const TerminalFrame& frame, const TerminalRow* status, int cursor_row, int cursor_column);
    /// What the terminal shows is unknown again (resized, or left for the
    /// shell); the next update draws the whole frame.
    void forget() {
        shown_valid_ = false;
        drawn_ = true;
    }
    /// The terminal's size, which may be larger than the frame (at its top
    /// left): where the terminal wraps and scrolls is at its own edge.
    void set_window(int rows, int columns) {
        window_rows_ = rows;
        window_columns_ = columns;
    }
    /// The bytes that leave the terminal in its plain rendition.
    std::string plain();
    /// The bytes that clear the screen in the terminal's own colours where
    /// it shows more than blanks on black, for a terminal without a screen
    /// of the program's own: what the program drew does not stay in the
    /// shell's. Leaves the plain rendition; nothing when nothing shows.
    std::string wipe();

    /// The pen as this terminal can show it: what its description cannot
    /// set, or cannot set back with its reset, is left out, so that no
    /// absent string is ever taken as sent.
    [[nodiscard]] Pen sendable(Pen pen) const;

    [[nodiscard]] const Capabilities& capabilities() const { return caps_; }

    /// Where the cursor is and how the terminal writes: what each choice of
    /// bytes starts from.
    struct State {
        // From 0; -1 while unknown: at the start, and after a write into the
        // last column (the row too where the terminal may have wrapped).
        int row = -1;
        int column = -1;
        /// After a write into the last column of the row above: this row,
        /// where the next character goes; -1 otherwise.
        int wraps_to = -1;
        Pen pen;
        /// The row being drawn as the terminal shows it.
        std::array<TerminalCell, screen_columns> line{};
    };

private:
    /// The frame and the status row under it, where one is shown: the
    /// rows drawn are the first rows_.
    using Cells = std::array<TerminalCell, (screen_rows + 1) * screen_columns>;

    /// The cells of the rows drawn.
    [[nodiscard]] std::span<TerminalCell> drawn(Cells& cells) const {
        return std::span(cells).first(static_cast<std::size_t>(rows_ * screen_columns));
    }
    [[nodiscard]] std::span<const TerminalCell> drawn(const Cells& cells) const {
        return std::span(cells).first(static_cast<std::size_t>(rows_ * screen_columns));
    }

    /// Bytes as the terminal receives them.
    [[nodiscard]] std::size_t cost(const std::string& bytes) const;
    /// The shortest of the choices that exist (empty ones do not).
    [[nodiscard]] std::string cheapest(const std::vector<std::string>& choices) const;
    /// A move along the row from `from` (-1: unknown) to `to`.
    [[nodiscard]] std::string horizontal(int from, int to, bool may_return = true) const;
    [[nodiscard]] std::string vertical(int from, int to) const;
    void move_to(std::string& out, State& s, int row, int column) const;
    /// move_to, or the cells up to `column` written again where that is shorter.
    void go_to(std::string& out, State& s, const Cells& frame, int row, int column) const;
    void set_pen(std::string& out, State& s, const Pen& pen) const;
    /// A string of the description with its parameters filled in.
    [[nodiscard]] const std::string& with(const std::string& capability, int first = 0, int second = 0) const;
    /// The bytes that change the pen, one rendition sequence where the
    /// terminal's strings allow.
    [[nodiscard]] const std::string& pen_change(const Pen& from, const Pen& to) const;
    [[nodiscard]] std::size_t pen_cost(const Pen& from, const Pen& to) const;
    /// The cost of `bytes` that leave `s`, with the change of pen that the
    /// cell at `column` then needs.
    [[nodiscard]] std::size_t cost_up_to(const std::string& bytes, const State& s, const Cells& frame, int row,
                                         int column) const;
    /// The pen `want` is written with, from `current`, before `next` if any.
    [[nodiscard]] Pen pen_for(const TerminalCell& want, const Pen& current, const TerminalCell* next) const;
    /// Whether erasing gives the cell `want`.
    [[nodiscard]] bool erasable(const TerminalCell& want) const;
    [[nodiscard]] bool erasable_at(const Cells& frame, int row, int column) const;
    /// Whether the terminal shows the cell otherwise than `frame` has it.
    [[nodiscard]] bool differs(const Cells& frame, int row, int column) const;
    void advance(State& s, int count) const;
    /// One cell written where the cursor is, in its own pen.
    void put(std::string& out, State& s, const TerminalCell& cell) const;
    void write_cells(std::string& out, State& s, const Cells& frame, int row, int from, int to) const;
    /// The bottom-right cell of a terminal that wraps as soon as the last
    /// column is written: put in by inserting, so the screen never scrolls.
    void insert_last_cell(std::string& out, State& s, const Cells& frame) const;
    void draw_row(std::string& out, const Cells& frame, int row);
    void clear_all(std::string& out, const Cells& frame);

    Capabilities caps_;
    int window_rows_ = screen_rows;
    int window_columns_ = screen_columns;
    /// The rows drawn: the screen's, and the status row when it is shown.
    int rows_ = screen_rows;
    Cells shown_{};
    bool shown_valid_ = false;
    bool drawn_ = false;  // anything at all, since the start
    std::size_t cursor_cell_ = 0;
    /// For each cell of the row being drawn, the column of the next
    /// character (not a blank) after it.
    std::array<int, screen_columns> next_character_{};
    State state_;
    mutable std::map<std::tuple<const std::string*, int, int>, std::string> filled_;
    mutable std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> pen_changes_;
};

}  // namespace console
