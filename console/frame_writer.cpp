#include "console/frame_writer.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "text/cp437.hpp"

namespace console {

namespace {

constexpr int last_column = screen_columns - 1;

/// Graphic renditions next to each other become one: "ESC[44m ESC[1m" is
/// sent as "ESC[44;1m".
std::string merged_renditions(const std::string& bytes) {
    std::string out;
    std::optional<std::string> run;  // the parameters gathered so far
    auto flush = [&] {
        if (run) out += "\x1b[" + *run + "m";
        run.reset();
    };
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes.compare(i, 2, "\x1b[") == 0) {
            std::size_t end = i + 2;
            while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
            if (end < bytes.size() && bytes[end] == 'm') {
                const std::string parameters = bytes.substr(i + 2, end - i - 2);
                if (!run) {
                    run = parameters;
                } else {
                    // An empty list means 0 (all off), which must stay first.
                    *run = (run->empty() ? "0" : *run) + ";" + (parameters.empty() ? "0" : parameters);
                }
                i = end + 1;
                continue;
            }
        }
        flush();
        out += bytes[i++];
    }
    flush();
    return out;
}

std::size_t index(int row, int column) { return static_cast<std::size_t>(row * screen_columns + column); }

bool is_ascii(char32_t glyph) { return glyph >= 0x20 && glyph < 0x7F; }

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

}  // namespace

// ---------------------------------------------------------------- choices

FrameWriter::FrameWriter(Capabilities capabilities) : caps_(std::move(capabilities)) {}

std::size_t FrameWriter::cost(const std::string& bytes) const {
    // What reaches the terminal: the driver may add a CR to each line feed.
    const auto feeds = caps_.line_feed_returns ? std::count(bytes.begin(), bytes.end(), '\n') : 0;
    return bytes.size() + static_cast<std::size_t>(feeds);
}

std::string FrameWriter::cheapest(const std::vector<std::string>& choices) const {
    const std::string* best = nullptr;
    for (const auto& c : choices) {
        if (!c.empty() && (best == nullptr || cost(c) < cost(*best))) best = &c;
    }
    return best ? *best : std::string();
}

std::string FrameWriter::horizontal(int from, int to, bool may_return) const {
    if (from == to) return {};
    std::vector<std::string> choices{with(caps_.column_address, to)};
    // A move by a count only from a column that is known.
    if (from >= 0 && to > from) {
        choices.push_back(with(caps_.parm_right, to - from));
        if (to - from == 1) choices.push_back(caps_.right);
    }
    if (from >= 0 && to < from) {
        choices.push_back(with(caps_.parm_left, from - to));
        if (!caps_.left.empty()) choices.push_back(repeated(caps_.left, from - to));
    }
    if (may_return && !caps_.carriage_return.empty()) {
        const std::string rest = to > 0 ? horizontal(0, to, false) : std::string();
        if (to == 0 || !rest.empty()) choices.push_back(caps_.carriage_return + rest);
    }
    return cheapest(choices);
}

std::string FrameWriter::vertical(int from, int to) const {
    if (from == to) return {};
    std::vector<std::string> choices{with(caps_.row_address, to)};
    const int n = std::abs(to - from);
    const std::string& one = to > from ? caps_.down : caps_.up;
    choices.push_back(with(to > from ? caps_.parm_down : caps_.parm_up, n));
    // A line feed that the driver sends as CR LF also moves to column 1.
    const bool keeps_column = one.find('\n') == std::string::npos || !caps_.line_feed_returns;
    if (!one.empty() && keeps_column && n <= 3) choices.push_back(repeated(one, n));
    return cheapest(choices);
}

void FrameWriter::move_to(std::string& out, State& s, int row, int column) const {
    if (s.row == row && s.column == column) return;
    std::vector<std::string> choices{with(caps_.cursor_address, row, column)};
    // From an unknown row only an absolute move; from an unknown column, a
    // move up or down and then across from a carriage return or absolutely.
    if (s.row >= 0) {
        const std::string up_down = vertical(s.row, row);
        const std::string across = horizontal(s.column, column);
        const bool vertical_done = row == s.row || !up_down.empty();
        const bool horizontal_done = column == s.column || !across.empty();
        if (vertical_done && horizontal_done) choices.push_back(up_down + across);
        if (caps_.line_feed_returns && row > s.row && row - s.row <= 3) {
            const std::string rest = column > 0 ? horizontal(0, column) : std::string();
            if (column == 0 || !rest.empty()) choices.push_back(repeated("\n", row - s.row) + rest);
        }
    }
    // A terminal that cannot move with a rendition set (no msgr) gets its
    // plain one first, as curses does.
    if (!caps_.move_in_attributes && s.pen != Pen{}) {
        out += caps_.exit_attributes;
        s.pen = Pen{};
    }
    out += cheapest(choices);
    s.row = row;
    s.column = column;
    s.wraps_to = -1;
}

void FrameWriter::set_pen(std::string& out, State& s, const Pen& pen) const {
    if (s.pen == pen) return;
    out += pen_change(s.pen, pen);
    s.pen = pen;
}

const std::string& FrameWriter::with(const std::string& capability, int first, int second) const {
    // The same few strings are asked for again and again while a frame is
    // built: each is filled in once.
    const auto key = std::tuple(&capability, first, second);
    auto found = filled_.find(key);
    if (found == filled_.end()) found = filled_.emplace(key, filled(capability, first, second)).first;
    return found->second;
}

const std::string& FrameWriter::pen_change(const Pen& from, const Pen& to) const {
    auto packed = [](const Pen& p) {
        return static_cast<std::uint32_t>((p.foreground + 1) | (p.background + 1) << 5 | p.bold << 10 |
                                          p.reverse << 11 | p.blink << 12);
    };
    const auto key = std::pair(packed(from), packed(to));
    auto found = pen_changes_.find(key);
    if (found != pen_changes_.end()) return found->second;
    std::string bytes;
    Pen pen = from;
    // Attributes and the terminal's own colours only come back through a reset.
    const bool reset = (pen.bold && !to.bold) || (pen.reverse && !to.reverse) || (pen.blink && !to.blink) ||
                       (pen.foreground >= 0 && to.foreground < 0) || (pen.background >= 0 && to.background < 0);
    if (reset) {
        bytes += caps_.exit_attributes;
        pen = Pen{};
    }
    if (to.bold && !pen.bold) bytes += caps_.bold;
    if (to.reverse && !pen.reverse) bytes += caps_.reverse;
    if (to.blink && !pen.blink) bytes += caps_.blink;
    if (to.foreground >= 0 && to.foreground != pen.foreground) bytes += with(caps_.set_foreground, to.foreground);
    if (to.background >= 0 && to.background != pen.background) bytes += with(caps_.set_background, to.background);
    return pen_changes_.emplace(key, merged_renditions(bytes)).first->second;
}

std::size_t FrameWriter::pen_cost(const Pen& from, const Pen& to) const {
    return from == to ? 0 : cost(pen_change(from, to));
}

std::size_t FrameWriter::cost_up_to(const std::string& bytes, const State& s, const Cells& frame, int row,
                                    int column) const {
    // A choice that leaves the pen the next cell needs saves a change there.
    const std::size_t after =
        column < screen_columns ? pen_cost(s.pen, pen_for(frame[index(row, column)], s.pen, nullptr)) : 0;
    return cost(bytes) + after;
}

Pen FrameWriter::pen_for(const TerminalCell& want, const Pen& current, const TerminalCell* next) const {
    if (want.glyph != U' ') return want.pen;
    // What of the pen does not show on a blank may stay as it is, or be
    // what the next cell needs: whichever costs least up to that cell.
    std::vector<Pen> choices{want.pen};
    Pen kept = current;
    kept.background = want.pen.background;
    kept.reverse = want.pen.reverse;
    if (kept.reverse) {
        kept.foreground = want.pen.foreground;
        kept.bold = want.pen.bold;
    }
    choices.push_back(kept);
    if (next != nullptr && look_alike(TerminalCell{U' ', next->pen}, want)) choices.push_back(next->pen);
    const Pen* best = nullptr;
    std::size_t best_cost = 0;
    for (const Pen& pen : choices) {
        const std::size_t c = pen_cost(current, pen) + (next != nullptr ? pen_cost(pen, next->pen) : 0);
        if (best == nullptr || c < best_cost) {
            best = &pen;
            best_cost = c;
        }
    }
    return *best;
}

bool FrameWriter::erasable(const TerminalCell& want) const {
    return want.glyph == U' ' && !want.pen.reverse && (caps_.back_colour_erase || want.pen.background < 0);
}

bool FrameWriter::differs(const Cells& frame, int row, int column) const {
    const std::size_t i = index(row, column);
    if (frame[i] == shown_[i]) return false;
    // The cell under the cursor keeps all its colours: some terminals draw
    // the cursor in the colour of the character it stands on.
    if (i == cursor_cell_) return frame[i] != shown_[i];
    return !look_alike(frame[i], shown_[i]);
}

bool FrameWriter::erasable_at(const Cells& frame, int row, int column) const {
    const TerminalCell& want = frame[index(row, column)];
    return erasable(want) && (index(row, column) != cursor_cell_ || want.pen.foreground < 0);
}

void FrameWriter::advance(State& s, int count) const {
    s.wraps_to = -1;
    if (s.column + count <= last_column) {
        s.column += count;
        return;
    }
    // Written into the last column: terminals keep the cursor there, past
    // it (tmux) or, wrapping at once without xenl, at the start of the next
    // row. None of it is relied on but what they agree on: with automatic
    // margins the next character goes to the start of the next row. In a
    // wider window the cursor simply moves on, out of the frame.
    s.column = -1;
    if (window_columns_ != screen_columns || !caps_.auto_margins) return;
    if (s.row >= 0 && s.row < rows_ - 1) s.wraps_to = s.row + 1;
    if (!caps_.newline_glitch) s.row = -1;
}

void FrameWriter::put(std::string& out, State& s, const TerminalCell& cell) const {
    set_pen(out, s, cell.pen);
    text::append_utf8(out, cell.glyph);
    s.line[static_cast<std::size_t>(s.column)] = TerminalCell{cell.glyph, s.pen};
    advance(s, 1);
}

void FrameWriter::write_cells(std::string& out, State& s, const Cells& frame, int row, int from, int to) const {
    for (int c = from; c < to;) {
        const TerminalCell& want = frame[index(row, c)];
        // A run of one character may go out once, with a count; only for
        // ASCII: tmux repeats nothing else ("═" then REP 5 shows one "═"),
        // and terminals differ after other glyphs, so line drawing goes out
        // in full.
        int end = c + 1;
        if (is_ascii(want.glyph) && !caps_.repeat_char.empty()) {
            while (end < to && index(row, end) != cursor_cell_ && look_alike(frame[index(row, end)], want)) ++end;
        }
        // The next character of the row, which is likely written next.
        const int n = next_character_[static_cast<std::size_t>(c)];
        const TerminalCell* next = n < screen_columns ? &frame[index(row, n)] : nullptr;
        set_pen(out, s, index(row, c) == cursor_cell_ ? want.pen : pen_for(want, s.pen, next));
        const std::string run = end - c > 1 ? with(caps_.repeat_char, static_cast<int>(want.glyph), end - c) : "";
        if (!run.empty() && run.size() < static_cast<std::size_t>(end - c)) {
            out += run;
        } else {
            end = c + 1;
            text::append_utf8(out, want.glyph);
        }
        for (int i = c; i < end; ++i) s.line[static_cast<std::size_t>(i)] = TerminalCell{want.glyph, s.pen};
        advance(s, end - c);
        c = end;
    }
}

void FrameWriter::insert_last_cell(std::string& out, State& s, const Cells& frame) const {
    const std::string one = !caps_.insert_char.empty() ? caps_.insert_char : with(caps_.parm_insert_char, 1);
    const bool mode = !caps_.enter_insert.empty() && !caps_.exit_insert.empty();
    // Without a way to insert, the cell is left as it is (curses does so too).
    if (one.empty() && !mode) return;
    const bool by_mode = one.empty() || (mode && cost(caps_.enter_insert + caps_.exit_insert) < cost(one));
    // The last cell goes one column early; the one before it, inserted in
    // front, pushes it into the last column.
    const int row = rows_ - 1;
    const int before = last_column - 1;
    move_to(out, s, row, before);
    put(out, s, frame[index(row, last_column)]);
    move_to(out, s, row, before);
    out += by_mode ? caps_.enter_insert : one;
    s.line[static_cast<std::size_t>(last_column)] = s.line[static_cast<std::size_t>(before)];
    put(out, s, frame[index(row, before)]);
    if (by_mode) out += caps_.exit_insert;
}

void FrameWriter::go_to(std::string& out, State& s, const Cells& frame, int row, int column) const {
    // Writing the cells in between again may cost less than a move over them.
    if (s.row == row && s.column >= 0 && s.column < column) {
        std::string moved;
        State by_move = s;
        move_to(moved, by_move, row, column);
        std::string rewritten;
        State by_writing = s;
        write_cells(rewritten, by_writing, frame, row, s.column, column);
        if (cost_up_to(rewritten, by_writing, frame, row, column) < cost_up_to(moved, by_move, frame, row, column)) {
            out += rewritten;
            s = by_writing;
            return;
        }
        out += moved;
        s = by_move;
        return;
    }
    move_to(out, s, row, column);
}

// ---------------------------------------------------------------- frames

void FrameWriter::draw_row(std::string& out, const Cells& frame, int row) {
    // On a terminal that wraps at once, writing the bottom-right cell would
    // scroll the screen: it is put in by inserting, after the rest. Under a
    // status row that is the status row's last cell.
    const bool insert_last = row == rows_ - 1 && window_rows_ == rows_ && window_columns_ == screen_columns &&
                             caps_.auto_margins && !caps_.newline_glitch;
    const int end = insert_last ? last_column : screen_columns;
    // What each cell of the row needs, worked out once for the row.
    std::array<bool, screen_columns> changed{};
    for (int c = 0; c < end; ++c) changed[static_cast<std::size_t>(c)] = differs(frame, row, c);
    int following = screen_columns;
    for (int c = screen_columns - 1; c >= 0; --c) {
        next_character_[static_cast<std::size_t>(c)] = following;
        if (frame[index(row, c)].glyph != U' ') following = c;
    }
    auto next_change = [&](int from) {
        for (int c = from; c < end; ++c) {
            if (changed[static_cast<std::size_t>(c)]) return c;
        }
        return screen_columns;
    };
    State& s = state_;
    std::copy_n(shown_.begin() + static_cast<std::ptrdiff_t>(index(row, 0)), screen_columns, s.line.begin());
    for (int c = next_change(0); c < screen_columns;) {
        const TerminalCell& want = frame[index(row, c)];
        if (!erasable_at(frame, row, c)) {
            // After the last column of the row above, the next character
            // goes to the start of this one on every terminal that wraps.
            if (c == 0 && s.wraps_to == row) {
                s.row = row;
                s.column = 0;
            } else {
                go_to(out, s, frame, row, c);
            }
            int stop = c + 1;
            while (stop < end && changed[static_cast<std::size_t>(stop)] && !erasable_at(frame, row, stop)) ++stop;
            write_cells(out, s, frame, row, c, stop);
            c = next_change(stop);
            continue;
        }
        // Blanks of one background: erased from the cursor on, or written.
        go_to(out, s, frame, row, c);
        int stop = c + 1;
        while (stop < end && erasable_at(frame, row, stop) &&
               frame[index(row, stop)].pen.background == want.pen.background)
            ++stop;
        const int next = next_change(stop);

        std::string written;
        State by_writing = s;
        write_cells(written, by_writing, frame, row, c, stop);
        if (next < screen_columns) go_to(written, by_writing, frame, row, next);

        // Erasing takes the pen's background where the terminal erases in
        // colour (bce); elsewhere terminals differ, so the pen has the
        // terminal's own background, which erasable() asks of the cells.
        std::string erased;
        State by_erasing = s;
        Pen pen = s.pen;
        pen.reverse = false;
        pen.background = want.pen.background;
        set_pen(erased, by_erasing, pen);
        const bool to_the_end = stop == screen_columns && !caps_.clear_to_end_of_line.empty();
        const std::string erase = to_the_end ? caps_.clear_to_end_of_line : with(caps_.erase_chars, stop - c);
        erased += erase;
        TerminalCell blank;
        blank.pen.background = pen.background;
        std::fill(by_erasing.line.begin() + c, by_erasing.line.begin() + (to_the_end ? screen_columns : stop), blank);
        if (next < screen_columns) go_to(erased, by_erasing, frame, row, next);

        if (!erase.empty() &&
            cost_up_to(erased, by_erasing, frame, row, next) < cost_up_to(written, by_writing, frame, row, next)) {
            out += erased;
            s = by_erasing;
        } else {
            out += written;
            s = by_writing;
        }
        c = next;
    }
    if (insert_last && differs(frame, row, last_column)) insert_last_cell(out, s, frame);
    std::copy(s.line.begin(), s.line.end(), shown_.begin() + static_cast<std::ptrdiff_t>(index(row, 0)));
}

void FrameWriter::clear_all(std::string& out, const Cells& frame) {
    // The screen is cleared in the background most of its blanks have.
    std::array<int, 17> blanks{};  // by background + 1
    for (const auto& cell : drawn(frame)) {
        if (erasable(cell)) ++blanks[static_cast<std::size_t>(cell.pen.background + 1)];
    }
    const auto most = static_cast<short>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin() - 1);
    // As for erasing: the background the clear must leave, and without bce
    // the terminal's own. The clear moves the cursor home, which a terminal
    // without msgr does in its plain rendition.
    Pen pen = state_.pen;
    pen.reverse = false;
    const bool coloured = caps_.back_colour_erase && blanks[static_cast<std::size_t>(most + 1)] > 0;
    pen.background = coloured ? most : short{-1};
    if (!caps_.move_in_attributes) pen = Pen{};
    set_pen(out, state_, pen);
    TerminalCell blank;
    blank.pen.background = pen.background;
    if (caps_.clear_screen.empty()) {
        // Without a clear every cell is written.
        blank.glyph = U'\0';
        state_.row = -1;
    } else {
        out += caps_.clear_screen;
        state_.row = 0;
        state_.column = 0;
    }
    state_.wraps_to = -1;
    shown_.fill(blank);
}

Pen FrameWriter::sendable(Pen pen) const {
    // Without a reset, nothing that is set could be set back.
    const bool resets = !caps_.exit_attributes.empty();
    if (!resets || caps_.bold.empty()) pen.bold = false;
    if (!resets || caps_.reverse.empty()) pen.reverse = false;
    if (!resets || caps_.blink.empty()) pen.blink = false;
    if (!resets || caps_.set_foreground.empty()) pen.foreground = -1;
    if (!resets || caps_.set_background.empty()) pen.background = -1;
    return pen;
}

std::string FrameWriter::update(const TerminalFrame& frame, int cursor_row, int cursor_column) {
    return update(frame, nullptr, cursor_row, cursor_column);
}

std::string FrameWriter::update(const TerminalFrame& asked, const TerminalRow* status, int cursor_row,
                                int cursor_column) {
    Cells frame{};
    std::copy(asked.begin(), asked.end(), frame.begin());
    if (status != nullptr) std::copy(status->begin(), status->end(), frame.begin() + asked.size());
    const int rows = status != nullptr ? screen_rows + 1 : screen_rows;
    if (rows != rows_) {
        // The row it starts or stops drawing was never kept as shown.
        rows_ = rows;
        shown_valid_ = false;
    }
    for (TerminalCell& cell : drawn(frame)) cell.pen = sendable(cell.pen);
    drawn_ = true;
    cursor_column = std::min(cursor_column, screen_columns);
    cursor_cell_ = index(cursor_row - 1, cursor_column - 1);
    auto draw = [&](std::string& out) {
        for (int row = 0; row < rows_; ++row) draw_row(out, frame, row);
        move_to(out, state_, cursor_row - 1, cursor_column - 1);
    };
    std::string whole;
    if (!shown_valid_) {
        clear_all(whole, frame);
        draw(whole);
        shown_valid_ = true;
        return whole;
    }
    // The cells that changed, or the whole frame on a cleared screen when
    // that is shorter (a screen cleared in another colour).
    const Cells shown_before = shown_;
    const State state_before = state_;
    std::string changes;
    draw(changes);
    // A whole frame sends at least one byte for each character on it.
    const auto cells = drawn(frame);
    const auto characters =
        std::count_if(cells.begin(), cells.end(), [](const TerminalCell& c) { return c.glyph != U' '; });
    if (cost(changes) <= static_cast<std::size_t>(characters)) return changes;
    const Cells shown_after_changes = shown_;
    const State state_after_changes = state_;
    shown_ = shown_before;
    state_ = state_before;
    clear_all(whole, frame);
    draw(whole);
    if (cost(changes) <= cost(whole)) {
        shown_ = shown_after_changes;
        state_ = state_after_changes;
        return changes;
    }
    return whole;
}

std::string FrameWriter::plain() {
    std::string out;
    if (state_.pen != Pen{}) out = caps_.exit_attributes;
    state_.pen = Pen{};
    return out;
}

std::string FrameWriter::wipe() {
    std::string out = plain();
    // The programs end on blanks in grey on black, which may stay.
    const auto shown = drawn(shown_);
    const bool blank = std::all_of(shown.begin(), shown.end(), [](const TerminalCell& c) {
        return c.glyph == U' ' && !c.pen.reverse && c.pen.background <= 0;
    });
    if (!drawn_ || (shown_valid_ && blank) || caps_.clear_screen.empty()) return out;
    out += caps_.clear_screen;
    shown_.fill(TerminalCell{});
    shown_valid_ = true;
    state_.row = 0;
    state_.column = 0;
    state_.wraps_to = -1;
    return out;
}

}  // namespace console
