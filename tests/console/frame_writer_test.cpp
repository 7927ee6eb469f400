// The frame writer against the terminal reader: whatever the terminal's
// description offers (or lacks), the bytes it builds make the terminal show
// every cell as the frame has it and leave the cursor where the screen has
// it, frame after frame, on every terminal of that description: whichever
// way it keeps the cursor after a write into the last column, whether it
// may move with a rendition set. The real terminals in tests/terminal run
// the same writer end to end; this runs many more screens and descriptions
// quickly.

#include "console/frame_writer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "tests/support/screen_sequences.hpp"
#include "tests/support/shown_cells.hpp"
#include "tests/support/terminal_stream.hpp"
#include "tests/support/terminal_type.hpp"
#include "text/cp437.hpp"

namespace {

using console::Capabilities;
using console::Palette;
using console::Screen;
using console::TerminalCell;
using console::TerminalFrame;

Capabilities capabilities_of(const char* term) { return test::capabilities_of(term).value_or(Capabilities{}); }

struct Description {
    const char* what;
    std::function<Capabilities()> capabilities;
    Palette palette;
};

void PrintTo(const Description& d, std::ostream* out) { *out << d.what; }

Capabilities with(const char* term, const std::function<void(Capabilities&)>& change) {
    Capabilities caps = capabilities_of(term);
    change(caps);
    return caps;
}

const Description descriptions[] = {
    {"xterm-256color", [] { return capabilities_of("xterm-256color"); }, Palette::sixteen},
    {"xterm-256color, line feeds sent as CR LF",
     [] { return with("xterm-256color", [](Capabilities& c) { c.line_feed_returns = true; }); }, Palette::sixteen},
    {"xterm, eight colours", [] { return capabilities_of("xterm"); }, Palette::eight},
    {"xterm-256color without colour", [] { return capabilities_of("xterm-256color"); }, Palette::none},
    {"tmux-256color, no back-colour erase", [] { return capabilities_of("tmux-256color"); }, Palette::sixteen},
    {"vt220", [] { return capabilities_of("vt220"); }, Palette::none},
    {"vt100, with padding", [] { return capabilities_of("vt100"); }, Palette::none},
    {"linux", [] { return capabilities_of("linux"); }, Palette::eight},
    {"screen, neither erase nor repeat", [] { return capabilities_of("screen"); }, Palette::eight},
    {"rxvt-unicode-256color", [] { return capabilities_of("rxvt-unicode-256color"); }, Palette::sixteen},
    {"ansi, wraps at once", [] { return capabilities_of("ansi"); }, Palette::eight},
    {"am without xenl, insert mode only",
     [] {
         return with("xterm-256color", [](Capabilities& c) {
             c.newline_glitch = false;
             c.insert_char.clear();
             c.parm_insert_char.clear();
         });
     },
     Palette::sixteen},
    {"no msgr", [] { return with("xterm-256color", [](Capabilities& c) { c.move_in_attributes = false; }); },
     Palette::sixteen},
    {"neither sgr0 nor bold",
     [] {
         return with("vt220", [](Capabilities& c) {
             c.exit_attributes.clear();
             c.bold.clear();
         });
     },
     Palette::none},
    {"only cursor addressing",
     [] {
         return with("xterm-256color", [](Capabilities& c) {
             const Capabilities full = c;
             c = Capabilities{};
             c.cursor_address = full.cursor_address;
             c.exit_attributes = full.exit_attributes;
             c.set_foreground = full.set_foreground;
             c.set_background = full.set_background;
             c.blink = full.blink;
             c.colours = 256;
             c.auto_margins = true;
             c.newline_glitch = true;
         });
     },
     Palette::sixteen},
};

/// The ways a terminal of the description may keep the cursor after a
/// write into the last column: with xenl it waits there (or, as tmux
/// has it, past it); without, a real one wraps at once.
std::vector<test::Wrap> wraps_of(const Capabilities& caps) {
    std::vector<test::Wrap> wraps{test::Wrap::pending, test::Wrap::beyond};
    if (caps.auto_margins && !caps.newline_glitch) wraps.push_back(test::Wrap::at_once);
    return wraps;
}

const char* name_of(test::Wrap wrap) {
    switch (wrap) {
        case test::Wrap::pending: return "the cursor waiting on the last column";
        case test::Wrap::beyond: return "the cursor past the last column";
        case test::Wrap::at_once: return "wrapping at once";
    }
    return "";
}

/// The terminal's size: the frame's own, or larger, with the frame at its
/// top left and the edge where it wraps further out; with a status row
/// under the frame or without.
struct Window {
    int rows;
    int columns;
    bool status = false;
};

void show_every_screen(const Description& d, const Capabilities& caps, test::Wrap wrap, Window window) {
    console::FrameWriter writer(caps);
    writer.set_window(window.rows, window.columns);
    test::VtScreen vt(
        window.rows, window.columns,
        {.back_colour_erase = caps.back_colour_erase, .wrap = wrap, .moves_in_attributes = caps.move_in_attributes});
    // The driver's part: a line feed goes out as CR LF where it says so.
    auto feed = [&](const std::string& bytes) {
        std::string sent;
        for (char c : bytes) sent += c == '\n' && caps.line_feed_returns ? std::string("\r\n") : std::string(1, c);
        vt.feed(sent);
    };
    // Something on the terminal before the program draws.
    vt.feed("\x1b[44mleft over\x1b[m\x1b[5;5H\x1b[44mfrom the shell\x1b[m");

    const std::vector<Screen> screens = test::screens_to_show(12, 77);
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const Screen& screen = screens[i];
        const TerminalFrame frame = console::terminal_frame(screen, d.palette);
        // The status row: the bottom row of a screen, every glyph and colour
        // in the last column among them, each one under two screens in turn.
        console::TerminalRow status{};
        const TerminalFrame status_from = console::terminal_frame(screens[i / 2], d.palette);
        std::copy(status_from.end() - 80, status_from.end(), status.begin());
        feed(writer.update(frame, window.status ? &status : nullptr, screen.cursor_row(), screen.cursor_column()));
        // What the description cannot send stays out of the picture.
        TerminalFrame sendable = frame;
        for (TerminalCell& cell : sendable) cell.pen = writer.sendable(cell.pen);
        for (TerminalCell& cell : status) cell.pen = writer.sendable(cell.pen);
        const auto shown = [&](int r, int c) -> const test::VtCell& { return vt.cell(r, c); };
        ASSERT_EQ(test::frame_difference(shown, sendable), "") << d.what << ", screen " << i;
        if (window.status) {
            ASSERT_EQ(test::status_difference(shown, status), "") << d.what << ", screen " << i;
        }
        // Nothing beside the frame or below it.
        const int last_row = window.status ? 26 : 25;
        for (int r = 1; r <= window.rows; ++r) {
            for (int c = r <= last_row ? 81 : 1; c <= window.columns; ++c)
                ASSERT_EQ(vt.cell(r, c).glyph, " ") << d.what << ", screen " << i << ", row " << r << " column " << c;
        }
        EXPECT_EQ(vt.cursor_row(), screen.cursor_row()) << d.what << ", screen " << i;
        EXPECT_EQ(vt.cursor_column(), std::min(screen.cursor_column(), 80)) << d.what << ", screen " << i;
        // The cell under the cursor keeps its colours, blank or not.
        const int cursor = (screen.cursor_row() - 1) * 80 + std::min(screen.cursor_column(), 80) - 1;
        const auto under = test::terminal_cell(vt.cell(screen.cursor_row(), std::min(screen.cursor_column(), 80)));
        if (d.palette != Palette::none) {
            EXPECT_EQ(under.pen.foreground, frame[static_cast<std::size_t>(cursor)].pen.foreground) << "screen " << i;
        }
        // A writer that forgets what the terminal shows draws it whole.
        if (i == 4) writer.forget();
    }
    feed(writer.plain());
    EXPECT_EQ(vt.pen().foreground, 39);
    EXPECT_EQ(vt.pen().background, 49);
    EXPECT_FALSE(vt.pen().reverse || vt.pen().bold || vt.pen().blink);
    EXPECT_TRUE(vt.problems().empty()) << vt.problems().front();
    EXPECT_EQ(vt.bells(), 0);
}

class FrameWriterOn : public testing::TestWithParam<Description> {};

TEST_P(FrameWriterOn, ShowsEveryFrameCellForCellWithTheCursorInPlace) {
    const Description& d = GetParam();
    const Capabilities caps = d.capabilities();
    ASSERT_FALSE(caps.cursor_address.empty()) << "no description for " << d.what;
    for (const test::Wrap wrap : wraps_of(caps)) {
        for (const Window window : {Window{25, 80}, Window{30, 100}, Window{26, 80, true}, Window{30, 100, true}}) {
            SCOPED_TRACE(std::string(name_of(wrap)) + ", " + std::to_string(window.columns) + " x " +
                         std::to_string(window.rows) + (window.status ? ", a status row" : ""));
            show_every_screen(d, caps, wrap, window);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Descriptions, FrameWriterOn, testing::ValuesIn(descriptions),
                         [](const testing::TestParamInfo<Description>& d) {
                             std::string name = d.param.what;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// A terminal without a screen of the program's own keeps what was drawn
// after the program ends, unless it is wiped; the programs' own end, blanks
// in grey on black, stays as it is.
TEST(FrameWriter, WipeClearsWhatWasDrawnAndLeavesTheEndOnBlack) {
    const Capabilities caps = capabilities_of("linux");
    console::FrameWriter writer(caps);
    test::VtScreen vt(25, 80, caps.back_colour_erase);
    Screen s;
    s.set_colours({7, 1, false});
    s.clear();
    s.move_cursor(3, 20);
    s.put_run("a page");
    vt.feed(writer.update(console::terminal_frame(s, Palette::eight), 3, 26));
    vt.feed(writer.wipe());
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(vt.row_text(r), std::string(80, ' ')) << "row " << r;
    EXPECT_EQ(vt.cell(3, 20).background, 49) << "in the terminal's own colours";
    EXPECT_EQ(vt.pen().background, 49);

    s.set_colours({7, 0, false});
    s.clear();
    vt.feed(writer.update(console::terminal_frame(s, Palette::eight), 1, 1));
    vt.feed(writer.wipe());
    EXPECT_EQ(vt.cell(1, 1).background, 40) << "the first cell keeps its black";
    EXPECT_EQ(vt.cell(25, 80).background, 40);
    EXPECT_EQ(vt.pen().background, 49) << "the plain rendition after it";
}

}  // namespace
