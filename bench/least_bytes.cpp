#include "bench/least_bytes.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace bench {

namespace {

using test::VtCell;
using test::VtScreen;

constexpr int rows = 25;
constexpr int columns = 80;
constexpr int impossible = std::numeric_limits<int>::max() / 4;

/// A pen as the terminal reader names colours (30-37, 90-97, 39; 40-47, 100-107, 49).
struct Pen {
    int foreground = 39;
    int background = 49;
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    bool operator==(const Pen&) const = default;
};

Pen pen_of(const VtCell& c) { return {c.foreground, c.background, c.bold, c.reverse, c.blink}; }

int digits(int n) { return n >= 100 ? 3 : (n >= 10 ? 2 : 1); }

/// ESC [ n F, the count left out where it is 1.
int counted(int n) { return 3 + (n == 1 ? 0 : digits(n)); }

bool is_blank(const VtCell& c) { return c.glyph == " "; }

/// Whether a cell written with `pen` shows as `want`.
bool suits(const Pen& pen, const VtCell& want) {
    if (pen.background != want.background || pen.reverse != want.reverse) return false;
    if (is_blank(want) && !want.reverse) return true;
    if (pen.foreground != want.foreground || pen.bold != want.bold) return false;
    return is_blank(want) || pen.blink == want.blink;
}

bool looks_the_same(const VtCell& a, const VtCell& b) { return a.glyph == b.glyph && suits(pen_of(a), b); }

/// The shortest rendition sequence from one pen to another: the changes,
/// or a reset (an empty first parameter) and what differs from plain.
int rendition_cost(const Pen& from, const Pen& to) {
    if (from == to) return 0;
    auto colour_length = [](int code) { return code >= 100 ? 3 : 2; };
    int count = 0;
    int length = 0;
    auto add = [&](int n) {
        ++count;
        length += n;
    };
    if (from.bold != to.bold) add(to.bold ? 1 : 2);
    if (from.reverse != to.reverse) add(to.reverse ? 1 : 2);
    if (from.blink != to.blink) add(to.blink ? 1 : 2);
    if (from.foreground != to.foreground) add(colour_length(to.foreground));
    if (from.background != to.background) add(colour_length(to.background));
    const int changes = 3 + length + (count - 1);
    int reset_count = 0;
    int reset_length = 0;
    for (bool on : {to.bold, to.reverse, to.blink}) {
        if (on) {
            ++reset_count;
            reset_length += 1;
        }
    }
    if (to.foreground != 39) {
        ++reset_count;
        reset_length += colour_length(to.foreground);
    }
    if (to.background != 49) {
        ++reset_count;
        reset_length += colour_length(to.background);
    }
    const int reset = 3 + reset_count + reset_length;
    return std::min(changes, reset);
}

struct Moves {
    bool column_address, row_address, right, left, up, down, backspace, line_feed_returns;
    bool wraps_at_once;  // am without xenl: the row after the last column is not known either
};

Moves moves_of(const console::Capabilities& c) {
    return {!c.column_address.empty(),
            !c.row_address.empty(),
            !c.parm_right.empty() || !c.right.empty(),
            !c.parm_left.empty() || !c.left.empty(),
            !c.parm_up.empty() || !c.up.empty(),
            !c.parm_down.empty() || (!c.down.empty() && c.down != "\n"),
            c.left == "\b",
            c.line_feed_returns,
            c.auto_margins && !c.newline_glitch};
}

/// A move along the row from `from` (-1: not known) to `to`.
int across(const Moves& m, int from, int to) {
    if (from == to) return 0;
    int best = impossible;
    if (m.column_address) best = std::min(best, to == 0 ? 3 : 3 + digits(to + 1));
    if (to == 0) best = std::min(best, 1);  // CR
    if (to > 0 && m.right) best = std::min(best, 1 + counted(to));
    if (from < 0) return best;
    if (to > from && m.right) best = std::min(best, counted(to - from));
    if (to < from) {
        if (m.left) best = std::min(best, counted(from - to));
        if (m.backspace) best = std::min(best, from - to);
    }
    return best;
}

int up_down(const Moves& m, int from, int to) {
    if (from == to) return 0;
    int best = impossible;
    if (m.row_address) best = std::min(best, to == 0 ? 3 : 3 + digits(to + 1));
    if (to < from && m.up) best = std::min(best, counted(from - to));
    if (to > from && m.down) best = std::min(best, counted(to - from));
    if (to > from && !m.line_feed_returns) best = std::min(best, to - from);  // LF keeps the column
    return best;
}

/// The cursor from (r0, c0), perhaps after a write into the last column,
/// to (r1, c1); all from 0. Terminals differ about where the cursor stands
/// after such a write: its column counts as unknown, and its row too where
/// the terminal may have wrapped at once. An unknown row takes CUP.
int move_cost(const Moves& m, int r0, int c0, bool pending, int r1, int c1) {
    if (pending) {
        c0 = -1;
        if (m.wraps_at_once) r0 = -1;
    }
    if (r0 == r1 && c0 == c1) return 0;
    int best = (r1 == 0 && c1 == 0) ? 3 : (c1 == 0 ? 3 + digits(r1 + 1) : 4 + digits(r1 + 1) + digits(c1 + 1));
    if (r0 < 0) return best;
    const int v = up_down(m, r0, r1);
    if (v < impossible) best = std::min(best, v + across(m, c0, c1));
    if (v < impossible) best = std::min(best, 1 + v + across(m, 0, c1));
    if (m.line_feed_returns && r1 > r0) best = std::min(best, 2 * (r1 - r0) + across(m, 0, c1));
    return best;
}

/// Where a row's drawing may end: the cursor and the pen.
struct End {
    int row = -1;
    int column = -1;
    bool pending = false;
    Pen pen;
    int cost = 0;
};

struct Row {
    const VtCell* before;
    const VtCell* after;
};

/// The cheapest ways to draw one row, from each of the ends of the rows
/// before it; a few of the best ends are kept.
std::vector<End> draw_row(const Moves& m, const console::Capabilities& caps, int r, Row row,
                          const std::vector<End>& starts) {
    bool changed[columns + 1] = {};
    int first = columns;
    for (int c = columns - 1; c >= 0; --c) {
        changed[c] = !looks_the_same(row.before[c], row.after[c]);
        if (changed[c]) first = c;
    }
    if (first == columns) return starts;
    auto next_change = [&](int from) {
        for (int c = from; c < columns; ++c) {
            if (changed[c]) return c;
        }
        return columns;
    };
    auto erasable = [&](const VtCell& want) {
        return is_blank(want) && !want.reverse && (caps.back_colour_erase || want.background == 49);
    };
    std::vector<End> ends;
    auto finish = [&](int column, bool pending, const Pen& pen, int cost) {
        ends.push_back({r, column, pending, pen, cost});
    };
    for (const End& start : starts) {
        // best[c]: pens and costs with cells before c done and the cursor at c.
        std::vector<std::vector<std::pair<Pen, int>>> best(columns + 1);
        auto reach = [&](int c, const Pen& pen, int cost) {
            for (auto& [p, k] : best[static_cast<std::size_t>(c)]) {
                if (p == pen) {
                    k = std::min(k, cost);
                    return;
                }
            }
            best[static_cast<std::size_t>(c)].push_back({pen, cost});
        };
        // The cell at c written, in its pen or, for a blank, a pen that also
        // suits what follows; perhaps again by a count.
        auto write = [&](int c, const Pen& pen, int cost) {
            const VtCell& want = row.after[c];
            std::vector<Pen> pens{pen_of(want)};
            if (is_blank(want)) {
                Pen kept = pen;
                kept.background = want.background;
                kept.reverse = want.reverse;
                if (kept.reverse) {
                    kept.foreground = want.foreground;
                    kept.bold = want.bold;
                }
                pens.push_back(kept);
                for (int n = c + 1; n < columns; ++n) {
                    if (!is_blank(row.after[n])) {
                        if (suits(pen_of(row.after[n]), want)) pens.push_back(pen_of(row.after[n]));
                        break;
                    }
                }
            }
            const int glyph = static_cast<int>(want.glyph.size());
            for (const Pen& p : pens) {
                if (!suits(p, want)) continue;
                const int written = cost + rendition_cost(pen, p) + glyph;
                reach(c + 1, p, written);
                // The same character again, by a count.
                if (!caps.repeat_char.empty() && want.glyph.size() == 1) {
                    for (int k = 1; c + k < columns && looks_the_same(row.after[c + k], want); ++k)
                        reach(c + 1 + k, p, written + counted(k));
                }
            }
        };
        for (int entry : {first, 0}) {
            reach(entry, start.pen, start.cost + move_cost(m, start.row, start.column, start.pending, r, entry));
        }
        // After the last column of the row above, the next character goes to
        // the start of this row by itself, on every terminal that wraps.
        if (start.pending && start.row + 1 == r && caps.auto_margins && changed[0]) write(0, start.pen, start.cost);
        for (int c = 0; c <= columns; ++c) {
            for (const auto& [pen, cost] : best[static_cast<std::size_t>(c)]) {
                const int next = next_change(c);
                if (next == columns) {
                    finish(std::min(c, columns - 1), c == columns, pen, cost);
                    continue;
                }
                if (next > c) reach(next, pen, cost + across(m, c, next));
                const VtCell& want = row.after[c];
                write(c, pen, cost);
                // Erased: the cursor stays, then moves to the next change.
                if (erasable(want)) {
                    // In the background the erase must leave.
                    Pen p = pen;
                    p.reverse = false;
                    p.background = want.background;
                    const int pen_cost = cost + rendition_cost(pen, p);
                    int k = 1;
                    while (c + k < columns && erasable(row.after[c + k]) &&
                           row.after[c + k].background == want.background)
                        ++k;
                    if (c + k == columns && !caps.clear_to_end_of_line.empty()) finish(c, false, p, pen_cost + 3);
                    if (!caps.erase_chars.empty()) {
                        for (int n = 1; n <= k; ++n) {
                            const int after = next_change(c + n);
                            const int erased = pen_cost + counted(n);
                            if (after == columns)
                                finish(c, false, p, erased);
                            else
                                reach(after, p, erased + across(m, c, after));
                        }
                    }
                }
            }
        }
    }
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.cost < b.cost; });
    if (ends.size() > 6) ends.resize(6);
    return ends;
}

int least_from(const Moves& m, const console::Capabilities& caps, const std::vector<VtCell>& before,
               const VtScreen& after, End start) {
    std::vector<End> ends{start};
    std::vector<VtCell> wanted;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) wanted.push_back(after.cell(r, c));
    }
    for (int r = 0; r < rows; ++r) {
        ends = draw_row(
            m, caps, r,
            {&before[static_cast<std::size_t>(r * columns)], &wanted[static_cast<std::size_t>(r * columns)]}, ends);
    }
    int best = impossible;
    const int row = after.cursor_row() - 1;
    const int column = std::min(after.cursor_column(), columns) - 1;
    for (const End& e : ends) best = std::min(best, e.cost + move_cost(m, e.row, e.column, e.pending, row, column));
    return best;
}

}  // namespace

std::size_t least_bytes(const VtScreen& before, const VtScreen& after, const console::Capabilities& caps) {
    const Moves m = moves_of(caps);
    std::vector<VtCell> shown;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) shown.push_back(before.cell(r, c));
    }
    End start;
    start.row = before.cursor_row() - 1;
    start.column = std::min(before.cursor_column(), columns) - 1;
    start.pending = before.cursor_column() > columns;
    start.pen = pen_of(before.pen());
    int best = least_from(m, caps, shown, after, start);

    // Or the screen cleared first, in the background of some of its blanks.
    std::vector<int> backgrounds{49};
    if (caps.back_colour_erase) {
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= columns; ++c) {
                const VtCell& cell = after.cell(r, c);
                if (is_blank(cell) && !cell.reverse &&
                    std::find(backgrounds.begin(), backgrounds.end(), cell.background) == backgrounds.end())
                    backgrounds.push_back(cell.background);
            }
        }
    }
    for (int background : backgrounds) {
        End cleared = start;
        Pen pen = start.pen;
        pen.reverse = false;
        if (caps.back_colour_erase) pen.background = background;
        cleared.pen = pen;
        cleared.cost = rendition_cost(start.pen, pen) + 4;  // ESC [ 2 J
        VtCell blank;
        blank.background = caps.back_colour_erase ? background : 49;
        const std::vector<VtCell> blanks(shown.size(), blank);
        best = std::min(best, least_from(m, caps, blanks, after, cleared));
    }
    return static_cast<std::size_t>(best);
}

}  // namespace bench
