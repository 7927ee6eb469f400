// The frame writer against the terminal reader: whatever the terminal's
// description offers (or lacks), the bytes it builds make the terminal show
// every cell as the frame has it and leave the cursor where the screen has
// it, frame after frame. The real terminals in tests/terminal run the same
// writer end to end; this runs many more screens and descriptions quickly.

#include "console/frame_writer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "tests/support/screen_sequences.hpp"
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

/// The cell as the frame writer names it.
TerminalCell shown_cell(const test::VtCell& v) {
    auto colour = [](int code, int base) -> short {
        if (code >= base && code <= base + 7) return static_cast<short>(code - base);
        if (code >= base + 60 && code <= base + 67) return static_cast<short>(code - base - 60 + 8);
        return -1;
    };
    TerminalCell c;
    // One UTF-8 character.
    const auto* b = reinterpret_cast<const unsigned char*>(v.glyph.data());
    const std::size_t n = v.glyph.size();
    char32_t value = n == 1 ? b[0] : b[0] & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < n; ++i) value = (value << 6) | (b[i] & 0x3F);
    c.glyph = value;
    c.pen.foreground = colour(v.foreground, 30);
    c.pen.background = colour(v.background, 40);
    c.pen.bold = v.bold;
    c.pen.reverse = v.reverse;
    c.pen.blink = v.blink;
    return c;
}

class FrameWriterOn : public testing::TestWithParam<Description> {};

TEST_P(FrameWriterOn, ShowsEveryFrameCellForCellWithTheCursorInPlace) {
    const Description& d = GetParam();
    const Capabilities caps = d.capabilities();
    ASSERT_FALSE(caps.cursor_address.empty()) << "no description for " << d.what;
    console::FrameWriter writer(caps);
    test::VtScreen vt(25, 80, caps.back_colour_erase);
    // The driver's part: a line feed goes out as CR LF where it says so.
    auto feed = [&](const std::string& bytes) {
        std::string sent;
        for (char c : bytes) sent += c == '\n' && caps.line_feed_returns ? std::string("\r\n") : std::string(1, c);
        vt.feed(sent);
    };
    // Something on the terminal before the program draws.
    vt.feed("\x1b[44mleft over\x1b[5;5Hfrom the shell\x1b[m");

    const std::vector<Screen> screens = test::screens_to_show(12, 77);
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const Screen& screen = screens[i];
        const TerminalFrame frame = console::terminal_frame(screen, d.palette);
        feed(writer.update(frame, screen.cursor_row(), screen.cursor_column()));
        for (int r = 1; r <= 25; ++r) {
            for (int c = 1; c <= 80; ++c) {
                const TerminalCell want = frame[static_cast<std::size_t>((r - 1) * 80 + c - 1)];
                const TerminalCell shown = shown_cell(vt.cell(r, c));
                ASSERT_TRUE(console::look_alike(want, shown))
                    << d.what << ", screen " << i << ", row " << r << " column " << c << ": '" << vt.cell(r, c).glyph
                    << "' " << shown.pen.foreground << "/" << shown.pen.background << " against U+" << std::hex
                    << static_cast<int>(want.glyph) << std::dec << " " << want.pen.foreground << "/"
                    << want.pen.background;
            }
        }
        EXPECT_EQ(vt.cursor_row(), screen.cursor_row()) << d.what << ", screen " << i;
        EXPECT_EQ(vt.cursor_column(), std::min(screen.cursor_column(), 80)) << d.what << ", screen " << i;
        // The cell under the cursor keeps its colours, blank or not.
        const int cursor = (screen.cursor_row() - 1) * 80 + std::min(screen.cursor_column(), 80) - 1;
        const auto under = shown_cell(vt.cell(screen.cursor_row(), std::min(screen.cursor_column(), 80)));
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

INSTANTIATE_TEST_SUITE_P(Descriptions, FrameWriterOn, testing::ValuesIn(descriptions),
                         [](const testing::TestParamInfo<Description>& d) {
                             std::string name = d.param.what;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(FrameWriter, AWrapAtTheLastColumnNeverScrollsTheScreen) {
    // A terminal that wraps as soon as the last column is written: the
    // bottom-right cell is left alone rather than scroll the screen up.
    Capabilities caps = capabilities_of("xterm-256color");
    caps.newline_glitch = false;
    console::FrameWriter writer(caps);
    Screen s;
    s.set_colours({7, 1, false});
    s.clear();
    s.move_cursor(1, 1);
    s.put_run("top row");
    s.move_cursor(25, 1);
    for (int c = 0; c < 80; ++c) s.put(static_cast<unsigned char>('A' + c % 26));
    const std::string bytes = writer.update(console::terminal_frame(s, Palette::sixteen), 25, 81);
    test::VtScreen vt;
    // The reader waits at the last column as xterm does; this terminal
    // would have wrapped, so the bytes must not write there.
    vt.feed(bytes);
    EXPECT_EQ(vt.row_text(1).substr(0, 7), "top row");
    EXPECT_EQ(vt.row_text(25).substr(0, 79), s.row_text(25).substr(0, 79));
    EXPECT_EQ(vt.cell(25, 80).glyph, " ") << "the bottom-right cell is not written";
}

}  // namespace
