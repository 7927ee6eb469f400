/*
 * Emulates a terminal for tests: feed passes each byte through a state machine for text, UTF-8, C0
 * controls, escape, control and string sequences, and the ones it knows move the cursor or change
 * cells on the main or alternate screen. Anything it does not expect is recorded in problems_ with
 * the offset of the byte being read, so a test can insist that a stream uses only what is handled
 * here. The cursor and scrolling region are kept from 0, while cell and row_text take rows and
 * columns from 1.
 */
#include "tests/support/terminal_stream.hpp"

#include <algorithm>
#include <cstdio>

namespace test {

namespace {

std::string hex(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char buffer[8];
        // Printable ASCII passes through; the backslash is written as \x5C like other bytes so
        // that every escape in the output reads one way.
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            std::snprintf(buffer, sizeof buffer, "\\x%02X", b);
            out += buffer;
        }
    }
    return out;
}

/// The numbers of a parameter string, -1 where one is left out.
std::vector<int> numbers(std::string_view params) {
    std::vector<int> out;
    int value = -1;
    for (char c : params) {
        if (c >= '0' && c <= '9') {
            // Digits accumulate, capped at 100000 so a long run cannot overflow; any other byte
            // ends a parameter. "1;;5" gives 1, -1, 5 and an empty string gives just -1, so the
            // result is never empty.
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            value = std::min(value, 100000);
        } else {
            out.push_back(value);
            value = -1;
        }
    }
    out.push_back(value);
    return out;
}

/// Parameter i, or `fallback` when it is left out or 0 (counts of 0 mean 1).
int count(const std::vector<int>& p, std::size_t i, int fallback = 1) {
    // Both "0" and a missing value give the fallback, so CSI 0 A moves one row like CSI A.
    return i < p.size() && p[i] > 0 ? p[i] : fallback;
}

}  // namespace

VtScreen::VtScreen(int rows, int columns, bool back_colour_erase)
    : VtScreen(rows, columns, Behaviour{.back_colour_erase = back_colour_erase}) {}

VtScreen::VtScreen(int rows, int columns, Behaviour behaviour)
    : rows_(rows),
      columns_(columns),
      behaviour_(behaviour),
      main_(static_cast<std::size_t>(rows * columns)),
      alternate_cells_(static_cast<std::size_t>(rows * columns)),
      bottom_(rows - 1) {}

const VtCell& VtScreen::cell(int row, int column) const {
    const auto& cells = alternate_ ? alternate_cells_ : main_;
    // Takes row and column from 1; std::vector::at throws std::out_of_range outside the screen.
    return cells.at(static_cast<std::size_t>((row - 1) * columns_ + (column - 1)));
}

VtCell& VtScreen::at(int row, int column) {
    auto& cells = alternate_ ? alternate_cells_ : main_;
    return cells.at(static_cast<std::size_t>(row * columns_ + column));
}

std::string VtScreen::row_text(int row) const {
    std::string text;
    for (int c = 1; c <= columns_; ++c) text += cell(row, c).glyph;
    return text;
}

bool VtScreen::contains(std::string_view needle) const {
    for (int r = 1; r <= rows_; ++r) {
        if (row_text(r).find(needle) != std::string::npos) return true;
    }
    return false;
}

void VtScreen::problem(const std::string& what) {
    problems_.push_back("at byte " + std::to_string(offset_) + ": " + what);
}

VtCell VtScreen::blank() const {
    // Erasing fills with the current background (xterm's back colour erase).
    VtCell c;
    if (behaviour_.back_colour_erase) c.background = pen_.background;
    return c;
}

// ---------------------------------------------------------------- the stream

void VtScreen::feed(std::string_view bytes) {
    // Each byte increments offset_ exactly once, either before a continue or at the bottom of the
    // loop, so problems name the byte that was being read.
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        switch (state_) {
            case State::ground: break;
            case State::utf8:
                // A continuation byte adds its six bits; the character is checked only when the
                // last one arrives.
                if ((b & 0xC0) == 0x80) {
                    sequence_ += ch;
                    utf8_value_ = (utf8_value_ << 6) | (b & 0x3F);
                    if (--utf8_left_ > 0) {
                        ++offset_;
                        continue;
                    }
                    state_ = State::ground;
                    // Rejects overlong forms (below the minimum for its length), values past
                    // 0x10FFFF and UTF-16 surrogates; E2 82 AC passes with value 0x20AC.
                    if (utf8_value_ < utf8_minimum_ || utf8_value_ > 0x10FFFF ||
                        (utf8_value_ >= 0xD800 && utf8_value_ <= 0xDFFF)) {
                        problem("invalid UTF-8 " + hex(sequence_));
                    } else if (utf8_value_ >= 0x80 && utf8_value_ <= 0x9F) {
                        problem("C1 control encoded in UTF-8 " + hex(sequence_));
                    } else {
                        print(sequence_);
                    }
                    ++offset_;
                    continue;
                }
                problem("incomplete UTF-8 " + hex(sequence_));
                state_ = State::ground;
                // The offending byte is not consumed: after the report it is handled below as
                // ground text or a control.
                break;  // the byte starts something new
            case State::escape:
                sequence_ += ch;
                if (b == '[') {
                    state_ = State::csi;
                } else if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
                    problem("string sequence (OSC, DCS, APC, PM or SOS) " + hex(sequence_));
                    state_ = State::string;
                } else if (b >= 0x20 && b <= 0x2F) {
                    state_ = State::escape_intermediate;
                } else if (b >= 0x30 && b <= 0x7E) {
                    state_ = State::ground;
                    escape_final(b);
                } else {
                    problem("broken escape sequence " + hex(sequence_));
                    state_ = State::ground;
                }
                ++offset_;
                continue;
            case State::escape_intermediate:
                sequence_ += ch;
                if (b >= 0x20 && b <= 0x2F) {
                    ++offset_;
                    continue;
                }
                state_ = State::ground;
                // G0 as ASCII, G1 as line drawing: charset choices that
                // change nothing while SO is never sent.
                if (sequence_ != "\x1b(B" && sequence_ != "\x1b)0") problem("escape sequence " + hex(sequence_));
                ++offset_;
                continue;
            case State::csi:
                sequence_ += ch;
                // Parameter and intermediate bytes from 0x20 to 0x3F stay in sequence_; a final
                // byte from 0x40 to 0x7E ends it, and a control byte or one above 0x7E breaks it.
                if (b >= 0x40 && b <= 0x7E) {
                    state_ = State::ground;
                    csi_final(b);
                } else if (b < 0x20 || b > 0x7E) {
                    problem("broken control sequence " + hex(sequence_));
                    state_ = State::ground;
                }
                ++offset_;
                continue;
            case State::string:
                sequence_ += ch;
                if (b == 0x07) state_ = State::ground;
                if (b == 0x1B) state_ = State::string_escape;
                ++offset_;
                continue;
            case State::string_escape:
                state_ = b == '\\' ? State::ground : State::string;
                ++offset_;
                continue;
        }

        // Ground: text or the start of a control.
        if (b == 0x1B) {
            state_ = State::escape;
            sequence_ = "\x1b";
        } else if (b < 0x20 || b == 0x7F) {
            control(b);
        } else if (b < 0x80) {
            print(std::string(1, ch));
        } else if (b >= 0xC2 && b <= 0xF4) {
            state_ = State::utf8;
            sequence_ = std::string(1, ch);
            utf8_left_ = b >= 0xF0 ? 3 : (b >= 0xE0 ? 2 : 1);
            utf8_value_ = b & (b >= 0xF0 ? 0x07 : (b >= 0xE0 ? 0x0F : 0x1F));
            utf8_minimum_ = b >= 0xF0 ? 0x10000 : (b >= 0xE0 ? 0x800 : 0x80);
        } else if (b <= 0x9F) {
            problem("raw C1 control " + hex(std::string(1, ch)));
        } else {
            problem("byte that starts no UTF-8 character " + hex(std::string(1, ch)));
        }
        ++offset_;
    }
}

void VtScreen::control(unsigned char byte) {
    switch (byte) {
        case 0x07: ++bells_; return;
        case 0x08:
            moved();
            if (column_ > 0) --column_;
            wrap_pending_ = false;
            return;
        case 0x09:
            // Moves to the next multiple of 8 but no further than the last column: column 13 goes
            // to 16.
            column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
            wrap_pending_ = false;
            return;
        case 0x0A:
            moved();
            line_feed();
            return;
        case 0x0D:
            moved();
            column_ = 0;
            wrap_pending_ = false;
            return;
        case 0x0F: return;  // shift in: back to G0, which stays ASCII
        default: problem("C0 control " + hex(std::string(1, static_cast<char>(byte))));
    }
}

void VtScreen::print(std::string glyph) {
    // The deferred wrap happens only here, when the next glyph arrives: a pending wrap with
    // autowrap on, or a cursor parked one past the end by Wrap::beyond, first moves to the start
    // of the next line.
    if ((wrap_pending_ && autowrap_) || column_ == columns_) {
        column_ = 0;
        line_feed();
    }
    wrap_pending_ = false;
    if (insert_) {
        // Insert mode pushes the rest of the row one cell right, losing the last cell.
        for (int c = columns_ - 1; c > column_; --c) at(row_, c) = at(row_, c - 1);
    }
    VtCell& c = at(row_, column_);
    // The cell takes the whole pen, colours and attributes, before its glyph is set.
    c = pen_;
    c.glyph = glyph;
    last_glyph_ = std::move(glyph);
    if (column_ < columns_ - 1) {
        ++column_;
    } else if (autowrap_) {
        switch (behaviour_.wrap) {
            case Wrap::pending: wrap_pending_ = true; break;
            case Wrap::beyond: column_ = columns_; break;
            case Wrap::at_once:
                column_ = 0;
                line_feed();
                break;
        }
    }
}

void VtScreen::moved() {
    // Plain means foreground 39, background 49 and no bold, blink or reverse.
    const bool plain = pen_.foreground == 39 && pen_.background == 49 && !pen_.bold && !pen_.blink && !pen_.reverse;
    if (!behaviour_.moves_in_attributes && !plain)
        problem("cursor moved with a rendition set, which this terminal smears " + hex(sequence_));
}

void VtScreen::line_feed() {
    wrap_pending_ = false;
    // Only the bottom margin scrolls; a cursor below the region moves down to the last row and
    // stops there.
    if (row_ == bottom_) {
        scroll_up(top_, bottom_, 1);
    } else if (row_ < rows_ - 1) {
        ++row_;
    }
}

void VtScreen::reverse_line_feed() {
    wrap_pending_ = false;
    if (row_ == top_) {
        scroll_down(top_, bottom_, 1);
    } else if (row_ > 0) {
        --row_;
    }
}

void VtScreen::scroll_up(int top, int bottom, int n) {
    for (int r = top; r <= bottom; ++r) {
        // Walking from the top down reads row r + n before it is overwritten; with top 0, bottom
        // 24 and n 1, row 0 takes row 1 and row 24 becomes blank.
        for (int c = 0; c < columns_; ++c) at(r, c) = r + n <= bottom ? at(r + n, c) : blank();
    }
}

void VtScreen::scroll_down(int top, int bottom, int n) {
    for (int r = bottom; r >= top; --r) {
        // Walks from the bottom up for the same reason, so each source row is read before it is
        // overwritten.
        for (int c = 0; c < columns_; ++c) at(r, c) = r - n >= top ? at(r - n, c) : blank();
    }
}

void VtScreen::erase(int row, int first_column, int last_column) {
    for (int c = std::max(0, first_column); c <= std::min(columns_ - 1, last_column); ++c) at(row, c) = blank();
}

void VtScreen::escape_final(unsigned char byte) {
    switch (byte) {
        case '7':
            saved_row_ = row_;
            saved_column_ = column_;
            return;
        case '8':
            row_ = saved_row_;
            column_ = saved_column_;
            wrap_pending_ = false;
            return;
        case '=':
        case '>': return;  // keypad modes: what the keys send, not what is shown
        case 'D':
            moved();
            line_feed();
            return;
        case 'E':
            moved();
            column_ = 0;
            line_feed();
            return;
        case 'M':
            moved();
            reverse_line_feed();
            return;
        default: problem("escape sequence " + hex(sequence_));
    }
}

void VtScreen::csi_final(unsigned char final_byte) {
    std::string_view body(sequence_);
    body.remove_prefix(2);
    body.remove_suffix(1);
    char prefix = 0;
    if (!body.empty() && (body.front() == '?' || body.front() == '>' || body.front() == '<' || body.front() == '=')) {
        prefix = body.front();
        body.remove_prefix(1);
    }
    const auto intermediate = body.find_first_of(" !\"#$%&'()*+,-./");
    // Intermediate bytes, the prefixes >, < and =, and private sequences other than set and reset
    // mode are not handled and become problems.
    if (intermediate != std::string_view::npos || (prefix != 0 && prefix != '?') ||
        (prefix == '?' && final_byte != 'h' && final_byte != 'l')) {
        problem("control sequence " + hex(sequence_));
        return;
    }
    const std::vector<int> p = numbers(body);
    const int n = count(p, 0);
    const bool inside = row_ >= top_ && row_ <= bottom_;
    // A rendition leaves the wait for the wrap; everything else ends it.
    if (final_byte != 'm') wrap_pending_ = false;
    if (std::string_view("ABCDEFGHadef`rsu").find(static_cast<char>(final_byte)) != std::string_view::npos) moved();
    switch (final_byte) {
        case '@':
            // Inserting n blanks shifts the rest of the row right from the cursor, walking from
            // the end so nothing is read after it is overwritten; cells pushed past the edge are
            // lost.
            for (int c = columns_ - 1; c >= column_; --c) at(row_, c) = c - n >= column_ ? at(row_, c - n) : blank();
            return;
        // Inside the scrolling region the move stops at its margin, outside it at the screen's
        // edge: from row 3 with top 2, CSI 5 A stops at row 2.
        case 'A': row_ = std::max(inside ? top_ : 0, row_ - n); return;
        case 'B': row_ = std::min(inside ? bottom_ : rows_ - 1, row_ + n); return;
        case 'C':
        case 'a': column_ = std::min(columns_ - 1, column_ + n); return;
        case 'D': column_ = std::max(0, column_ - n); return;
        case 'E':
        case 'F':
            row_ = std::clamp(row_ + (final_byte == 'E' ? n : -n), 0, rows_ - 1);
            column_ = 0;
            return;
        case 'G':
        // The column is given from 1 and capped at the width: CSI G lands on column 0, and any
        // value past the width on the last column.
        case '`': column_ = std::min(columns_, n) - 1; return;
        case 'd': row_ = std::min(rows_, n) - 1; return;
        case 'e': row_ = std::min(rows_ - 1, row_ + n); return;
        case 'H':
        case 'f':
            row_ = std::min(rows_, n) - 1;
            column_ = std::min(columns_, count(p, 1)) - 1;
            return;
        case 'J': {
            // A left-out parameter is -1 and becomes 0, erasing from the cursor to the end; 3 is
            // accepted and erases nothing, and anything above 3 is a problem.
            const int how = std::max(0, p[0]);
            if (how == 0 || how == 2) {
                erase(row_, how == 0 ? column_ : 0, columns_ - 1);
                for (int r = row_ + 1; r < rows_; ++r) erase(r, 0, columns_ - 1);
            }
            if (how == 1 || how == 2) {
                erase(row_, 0, how == 1 ? column_ : columns_ - 1);
                for (int r = 0; r < row_; ++r) erase(r, 0, columns_ - 1);
            }
            if (how > 3) problem("control sequence " + hex(sequence_));
            return;
        }
        case 'K': {
            const int how = std::max(0, p[0]);
            if (how == 0)
                erase(row_, column_, columns_ - 1);
            else if (how == 1)
                erase(row_, 0, column_);
            else if (how == 2)
                erase(row_, 0, columns_ - 1);
            else
                problem("control sequence " + hex(sequence_));
            return;
        }
        case 'L':
            // Inserting and deleting lines act only on a cursor inside the region, shifting the
            // rows from the cursor to the bottom margin.
            if (inside) scroll_down(row_, bottom_, n);
            return;
        case 'M':
            if (inside) scroll_up(row_, bottom_, n);
            return;
        case 'P':
            for (int c = column_; c < columns_; ++c) at(row_, c) = c + n < columns_ ? at(row_, c + n) : blank();
            return;
        case 'S': scroll_up(top_, bottom_, n); return;
        case 'T':
            if (p.size() > 1) break;  // mouse tracking, not scrolling
            scroll_down(top_, bottom_, n);
            return;
        case 'X': erase(row_, column_, column_ + n - 1); return;
        case 'b':
            // tmux repeats nothing but an ASCII character, and terminals
            // differ after other glyphs.
            if (last_glyph_.size() > 1) problem("repeat of a glyph beyond ASCII " + hex(sequence_));
            // Repeats the last printed glyph n times through print, so wrapping and insert mode
            // apply to each copy.
            for (int i = 0; i < n; ++i) print(last_glyph_);
            return;
        case 'h':
        case 'l': set_mode(prefix == '?', p, final_byte == 'h'); return;
        case 'm': sgr(p); return;
        case 'r':
            // The region is given from 1 and a left-out bottom means the last row; setting it
            // sends the cursor home.
            top_ = count(p, 0) - 1;
            bottom_ = std::min(rows_, count(p, 1, rows_)) - 1;
            row_ = 0;
            column_ = 0;
            return;
        case 's':
        case 'u':
            // Only the bare forms CSI s and CSI u, whose parameters are a single left-out value,
            // save and restore the cursor.
            if (p.size() != 1 || p[0] >= 0) break;
            if (final_byte == 's') {
                saved_row_ = row_;
                saved_column_ = column_;
            } else {
                row_ = saved_row_;
                column_ = saved_column_;
            }
            return;
        case 't':
            // Keeping and giving back the window title around the alternate
            // screen; other window operations move, resize or report.
            if (p[0] == 22 || p[0] == 23) return;
            break;
        default: break;
    }
    problem("control sequence " + hex(sequence_));
}

void VtScreen::set_mode(bool is_private, const std::vector<int>& codes, bool on) {
    for (int code : codes) {
        if (!is_private) {
            // Among standard modes only 4, insert, takes effect; 34 is accepted without effect and
            // the others are problems.
            if (code == 4)
                insert_ = on;
            else if (code != 34)
                problem("mode " + hex(sequence_));
            continue;
        }
        switch (code) {
            case 47:
            case 1047:
            case 1049:
                // Entering the alternate screen twice or leaving it twice does nothing, so the
                // saved cursor is not overwritten.
                if (on == alternate_) break;
                if (on) {
                    saved_row_ = row_;
                    saved_column_ = column_;
                    alternate_ = true;
                    // The alternate screen starts blank each time it is entered, in the current
                    // background when back colour erase is on; the main screen's cells stay as
                    // they were.
                    std::fill(alternate_cells_.begin(), alternate_cells_.end(), blank());
                } else {
                    alternate_ = false;
                    row_ = saved_row_;
                    column_ = saved_column_;
                }
                break;
            case 7: autowrap_ = on; break;
            case 1000: mouse_reports_ = on; break;
            case 1006: sgr_mouse_ = on; break;
            case 1:     // cursor keys send application sequences
            case 12:    // blinking cursor
            case 25:    // cursor shown
            case 1034:  // eighth bit of a key is meta
            case 1048:  // cursor saved
                break;
            default: problem("mode " + hex(sequence_));
        }
    }
}

void VtScreen::sgr(const std::vector<int>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Left-out values count as 0, so CSI m resets the pen.
        const int c = std::max(0, codes[i]);
        if ((c >= 30 && c <= 49) || (c >= 90 && c <= 107)) ++colour_sequences_;
        if (c == 0) {
            pen_ = VtCell{};
        } else if (c == 1) {
            pen_.bold = true;
        } else if (c == 22) {
            pen_.bold = false;
        } else if (c == 5) {
            pen_.blink = true;
        } else if (c == 25) {
            pen_.blink = false;
        } else if (c == 7) {
            pen_.reverse = true;
        } else if (c == 27) {
            pen_.reverse = false;
        } else if (c == 2 || c == 3 || c == 4 || c == 10 || c == 23 || c == 24) {
            // dim, italic, underline, primary font: not used here, harmless
        } else if ((c >= 30 && c <= 37) || c == 39 || (c >= 90 && c <= 97)) {
            pen_.foreground = c;
        } else if ((c >= 40 && c <= 47) || c == 49 || (c >= 100 && c <= 107)) {
            pen_.background = c;
        } else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            const int n = codes[i + 2];
            // Indexed colours 0 to 15 map onto the 30–37 and 90–97 codes and higher ones become
            // 1000 + n, with 10 added for a background: 38;5;3 gives 33, 48;5;12 gives 104 and
            // 38;5;200 gives 1200.
            const int code = n < 8 ? 30 + n : (n < 16 ? 90 + n - 8 : 1000 + n);
            if (c == 38)
                pen_.foreground = code;
            else
                pen_.background = code + 10;
            // Skips the 5 and the index so they are not read as codes of their own.
            i += 2;
        } else {
            problem("graphic rendition " + std::to_string(c) + " in " + hex(sequence_));
        }
    }
}

}  // namespace test
