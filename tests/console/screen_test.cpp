// The console's text rules on the cell screen: wrapping, line ends,
// scrolling with row 25 fixed, colours.

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"
#include "tests/support/screen_dump.hpp"

namespace {

using console::Console;
using console::ScriptedBackend;

// backend is declared first, so it is built before con, whose constructor is given it.
struct Fixture {
    ScriptedBackend backend;
    Console con{backend};
};

TEST(WriteText, CharactersGoToTheCursorAndMoveIt) {
    Fixture f;
    f.con.move_cursor(3, 5);
    f.con.write_text("abc");
    EXPECT_EQ(f.con.cursor_row(), 3);
    EXPECT_EQ(f.con.cursor_column(), 8);
    // row takes a row number from 1, and substr(4) starts at column 5.
    EXPECT_EQ(test::row(f.con.screen(), 3).substr(4, 3), "abc");
}

TEST(WriteText, ACharacterPastColumn80WrapsFirst) {
    Fixture f;
    // x goes to column 79 and y to 80, leaving the cursor at 81. The next character wraps to row 6
    // first, so z lands at column 1 and the cursor moves to 2.
    f.con.move_cursor(5, 79);
    f.con.write_text("xy");
    EXPECT_EQ(f.con.cursor_row(), 5);
    EXPECT_EQ(f.con.cursor_column(), 81) << "filling column 80 does not wrap";
    f.con.write_text("z");
    EXPECT_EQ(test::row(f.con.screen(), 5).substr(78), "xy");
    EXPECT_EQ(test::row(f.con.screen(), 6)[0], 'z');
    EXPECT_EQ(f.con.cursor_column(), 2);
}

TEST(WriteText, FillingColumn80OfRow25NeitherWrapsNorScrolls) {
    Fixture f;
    f.con.move_cursor(1, 1);
    f.con.write_text("top");
    f.con.move_cursor(25, 1);
    f.con.write_text(std::string(80, '#'));
    // Row 1 still holds "top", which shows nothing scrolled.
    EXPECT_EQ(test::row(f.con.screen(), 1).substr(0, 3), "top");
    EXPECT_EQ(test::row(f.con.screen(), 25), std::string(80, '#'));
    EXPECT_EQ(f.con.cursor_row(), 25);
}

TEST(WriteText, LineEndsOnRows24And25ScrollRows1To24Only) {
    struct Case {
        int row;
        const char* text;
    };
    // In each case, every row is labelled first. A line end on row 24, or a carriage return on row
    // 25, moves rows 2 to 24 up one and loses row 1, while row 25 stays as it was.
    for (const Case c : {Case{24, "\r"}, Case{24, "\n"}, Case{25, "\r"}}) {
        Fixture f;
        for (int r = 1; r <= 25; ++r) {
            f.con.move_cursor(r, 1);
            f.con.write_text("row" + std::to_string(r));
        }
        f.con.move_cursor(c.row, 10);
        f.con.write_text(c.text);
        const auto rows = test::screen_rows(f.con.screen());
        EXPECT_EQ(rows[0], "row2") << "row " << c.row;
        EXPECT_EQ(rows[22], "row24");
        EXPECT_EQ(rows[23], "") << "the new row 24 is blank";
        EXPECT_EQ(rows[24], "row25") << "row 25 never scrolls";
        EXPECT_EQ(f.con.cursor_row(), 24);
        EXPECT_EQ(f.con.cursor_column(), 1);
    }
}

TEST(WriteText, LineEndAboveRow24MovesDownWithoutScrolling) {
    Fixture f;
    f.con.write_text("one");
    f.con.move_cursor(23, 4);
    f.con.write_line("x");
    EXPECT_EQ(f.con.cursor_row(), 24);
    EXPECT_EQ(f.con.cursor_column(), 1);
    // "one" is still on row 1, so moving from row 23 to row 24 did not scroll.
    EXPECT_EQ(test::screen_rows(f.con.screen())[0], "one");
}

TEST(WriteGlyphs, LineEndBytesTakeACellLikeEveryOtherByte) {
    Fixture f;
    f.con.move_cursor(5, 78);
    // Starting at column 78, a, \n and \r fill columns 78 to 80 as glyphs, and b wraps.
    f.con.write_glyphs("a\n\rb");
    EXPECT_EQ(test::row(f.con.screen(), 5).substr(77), "a\n\r");
    EXPECT_EQ(test::row(f.con.screen(), 6)[0], 'b') << "past column 80 it wraps as write_text does";
    EXPECT_EQ(f.con.cursor_row(), 6);
    EXPECT_EQ(f.con.cursor_column(), 2);
}

TEST(Colours, BlinkBackgroundModuloAndForegroundOnly) {
    Fixture f;
    // 23 gives grey 7 with the blink flag, and background 12 is stored modulo 8, giving 4.
    f.con.set_colour(23, 12);  // grey blinking, on 12 shown as red (4)
    f.con.write_text("a");
    f.con.set_colour(14);  // keeps the background
    f.con.write_text("b");
    // Runs are written as foreground/background*count, left to right. "+b" marks blink, and the 78
    // untouched cells keep 7/0.
    EXPECT_EQ(f.con.screen().row_colours(1), "7+b/4*1 14/4*1 7/0*78");
    f.con.set_colour(1, 1);
    f.con.clear_screen();
    EXPECT_EQ(f.con.screen().row_colours(25), "1/1*80") << "clear uses the current colours";
}

TEST(Colours, CursorIsClampedToTheScreen) {
    Fixture f;
    // Out-of-range rows and columns are clamped to 1..25 and 1..80, not rejected.
    f.con.move_cursor(0, 99);
    EXPECT_EQ(f.con.cursor_row(), 1);
    EXPECT_EQ(f.con.cursor_column(), 80);
    f.con.move_cursor(30, -3);
    EXPECT_EQ(f.con.cursor_row(), 25);
    EXPECT_EQ(f.con.cursor_column(), 1);
}

}  // namespace
