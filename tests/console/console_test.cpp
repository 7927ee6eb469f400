// Keys, pauses, the bell, the end of a program and the failure stop.

#include "console/console.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <new>
#include <stdexcept>

#include "console/keys.hpp"
#include "console/run_program.hpp"
#include "console/scripted_backend.hpp"
#include "tests/support/screen_dump.hpp"
#include "text/cp437.hpp"

namespace {

using namespace std::chrono_literals;
using console::Milliseconds;

TEST(Keys, ReadKeyNeverWaitsAndWaitKeyTakesTheNext) {
    console::ScriptedBackend backend;
    // The scripted backend keeps a clock of its own, starting at 0 ms; this key arrives when it
    // reaches 2000 ms.
    backend.add_key_after(2000ms, "x");
    console::Console con(backend);
    EXPECT_EQ(con.read_key(), "") << "the key has not arrived yet";
    EXPECT_EQ(backend.clock(), 0ms);
    // read_key looked only at keys already arrived; wait_key moves the clock on to the key's
    // arrival.
    EXPECT_EQ(con.wait_key(), "x");
    EXPECT_EQ(backend.clock(), 2000ms);
}

TEST(Keys, PauseEndsAtAKeyWhichStaysForReadKey) {
    console::ScriptedBackend backend;
    backend.add_key_after(1500ms, "q");
    console::Console con(backend);
    // The 6-second pause ends at the key at 1500 ms and leaves the key unread.
    con.pause_seconds(6);
    EXPECT_EQ(backend.clock(), 1500ms);
    EXPECT_EQ(con.read_key(), "q");
}

TEST(Keys, PauseWithoutAKeyLastsItsTime) {
    console::ScriptedBackend backend;
    console::Console con(backend);
    con.pause_seconds(3);
    EXPECT_EQ(backend.clock(), 3000ms);
}

TEST(Keys, ScriptNames) {
    // "<<" stands for one '<', named cursor and function keys become a zero byte followed by a
    // second byte, and <Enter> a carriage return.
    const auto keys = console::parse_keys("a<Down><PgUp><F10><<<Enter>");
    const std::vector<std::string> expected = {
        "a", std::string("\0P", 2), std::string("\0I", 2), std::string("\0D", 2), "<", "\r"};
    EXPECT_EQ(keys, expected);
    EXPECT_THROW(console::parse_keys("<Nope>"), std::invalid_argument);
}

TEST(ProgramEnd, EndProgramGivesZeroAndRestoresTheTerminal) {
    console::ScriptedBackend backend;
    console::Console con(backend);
    EXPECT_EQ(console::run_program(con, "prog", [&] { con.end_program(); }), 0);
    EXPECT_EQ(backend.restores(), 1);
}

TEST(ProgramEnd, ASignalEndsWithItsStatus) {
    console::ScriptedBackend backend;
    console::Console con(backend);
    // An interrupt for SIGINT ends with 128 plus its number 2, that is 130, and the terminal is
    // still restored once.
    EXPECT_EQ(console::run_program(con, "prog", [] { throw console::Interrupted{SIGINT}; }), 130);
    EXPECT_EQ(backend.restores(), 1);
}

TEST(ProgramEnd, AWarningIsToldOnStandardErrorAfterTheEnd) {
    console::ScriptedBackend backend;
    console::Console con(backend);
    testing::internal::CaptureStderr();
    const int status = console::run_program(con, "prog", [&] {
        // The warning is kept until the program has ended, then told on standard error as PROGRAM:
        // PATH: short reason; the status stays 0.
        con.warn_after_end(base::Failure("Disk full: cannot read /g/N", "/g/N", "Disk full; a name was left out"));
        con.end_program();
    });
    EXPECT_EQ(status, 0) << "a warning is no failure";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: /g/N: Disk full; a name was left out\n");
    EXPECT_EQ(backend.restores(), 1);
}

// The full message goes on the screen; the path and the short reason make the line on standard
// error.
const base::Failure disk_full("Disk full: cannot write /g/X", "/g/X", "Disk full");

TEST(FailureStop, NamesTheFailureWaitsForAKeyAndTellsTheShell) {
    console::ScriptedBackend backend;
    backend.add_script("k");
    console::Console con(backend);
    // Foreground and background both 1, so text in these colours could not be read; row 1 shows
    // the 28 message cells as 7/0 and the other 52 still 1/1.
    con.set_colour(1, 1);
    con.clear_screen();
    testing::internal::CaptureStderr();
    const int status = console::run_program(con, "prog", [] { throw disk_full; });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "prog: /g/X: Disk full\n") << "PROGRAM: PATH: reason";
    EXPECT_EQ(backend.keys_left(), 0u) << "the key was taken";
    EXPECT_EQ(backend.restores(), 1);
    const auto rows = test::screen_rows(con.screen());
    EXPECT_EQ(rows[0], "Disk full: cannot write /g/X");
    EXPECT_EQ(rows[1], "Hit any key to return to system");
    EXPECT_EQ(con.screen().row_colours(1), "7/0*28 1/1*52") << "readable whatever the colours were";
}

TEST(FailureStop, ASignalDuringTheWaitStillLeavesTheMessage) {
    // No key will come: the wait ends as a closed terminal ends it.
    struct Closed : console::ScriptedBackend {
        // Every wait for a key throws a hang-up, so the stop's wait is cut short; it still exits
        // 1, tells the line and restores once.
        std::optional<std::string> next_key(std::optional<console::Milliseconds>) override {
            throw console::Interrupted{SIGHUP};
        }
    } backend;
    console::Console con(backend);
    testing::internal::CaptureStderr();
    EXPECT_EQ(console::run_program(con, "prog", [] { throw disk_full; }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: /g/X: Disk full\n");
    EXPECT_EQ(backend.restores(), 1);
}

TEST(FailureStop, WithoutAKeyboardItDoesNotWait) {
    console::ScriptedBackend backend;
    // With no keyboard the stop returns without waiting, no key having been scripted.
    backend.set_keyboard(false);
    console::Console con(backend);
    testing::internal::CaptureStderr();
    EXPECT_EQ(console::run_program(con, "prog", [] { throw base::Failure("Path not found"); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: Path not found\n") << "no file: PROGRAM: reason";
}

TEST(FailureStop, AnyOtherExceptionTakesTheFailureStopToo) {
    struct Case {
        std::function<void()> body;
        std::string line;
    };
    // bad_alloc becomes "Out of memory" and out_of_range "Internal error: " with its what() text,
    // on the screen and on standard error alike.
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, "Out of memory"},
        {[] { throw std::out_of_range("page 12"); }, "Internal error: page 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        console::ScriptedBackend backend;
        backend.add_script("k");
        console::Console con(backend);
        testing::internal::CaptureStderr();
        EXPECT_EQ(console::run_program(con, "prog", c.body), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: " + c.line + "\n");
        EXPECT_EQ(backend.restores(), 1) << "the terminal restored";
        const auto rows = test::screen_rows(con.screen());
        EXPECT_EQ(rows[0], c.line);
        EXPECT_EQ(rows[1], "Hit any key to return to system");
    }
}

TEST(Glyphs, EveryByteHasAPrintableGlyphThatMapsBack) {
    for (int b = 0; b < 256; ++b) {
        const char32_t g = text::cp437_glyph(static_cast<unsigned char>(b));
        // Each byte's glyph lies outside C0, DEL and C1, so no screen byte can act on a terminal.
        EXPECT_TRUE(g >= 0x20 && g != 0x7F && !(g >= 0x80 && g < 0xA0)) << "byte " << b << " is a control character";
        if (b != 0) {
            EXPECT_EQ(text::cp437_byte(g), b) << b;
        }
    }
    EXPECT_EQ(text::cp437_utf8(27), "\u2190");
    EXPECT_EQ(text::cp437_utf8(0x9B), "\u00A2") << "8-bit CSI is a cent sign";
}

TEST(RestoreScreen, PutsBackEveryCellTheCursorAndTheColours) {
    console::ScriptedBackend backend;
    backend.keep_snapshots();
    console::Console con(backend);
    con.set_colour(14, 1);
    con.clear_screen();
    con.move_cursor(25, 1);
    con.write_text("status");
    con.move_cursor(4, 7);
    con.set_colour(7, 4);
    con.write_text("line");
    // kept holds the cells, the cursor at row 4 column 11 after "line", and the colours 7 on 4.
    const console::Screen kept = con.screen();

    // A panel drawn over it, in other colours, moving the cursor and scrolling.
    con.set_colour(0, 7);
    // Rows 2 to 24 are blanked in 0 on 7 and a line is written from row 24, so the screen differs
    // from kept.
    for (int row = 2; row <= 24; ++row) {
        con.move_cursor(row, 1);
        con.write_blanks(80);
    }
    con.move_cursor(24, 1);
    con.write_line("scrolled");
    ASSERT_FALSE(test::same_screen(con.screen(), kept));

    con.restore_screen(kept);
    EXPECT_TRUE(test::same_screen(con.screen(), kept));
    EXPECT_EQ(con.screen().scroll_count(), kept.scroll_count());
    con.write_text("!");
    // Columns 7 to 11 read "line!": the cursor went back to column 11.
    EXPECT_EQ(test::row(con.screen(), 4).substr(6, 5), "line!") << "writing goes on where it was, in its colours";
    // Six cleared cells in 14 on 1, five in 7 on 4 including the '!', and the other 69 in 14 on 1:
    // 6 + 5 + 69 = 80.
    EXPECT_EQ(con.screen().row_colours(4), "14/1*6 7/4*5 14/1*69");
    (void)con.read_key();
    EXPECT_TRUE(test::same_screen(backend.snapshots().back(), con.screen()))
        << "the backend is shown the screen put back";
}

TEST(StatusRow, ShownUnderTheScreenOnlyWhereTheWindowHasARowForItAndNeverOnTheScreen) {
    console::ScriptedBackend backend;
    console::Console con(backend);
    con.set_colour(7, 1);
    con.clear_screen();
    con.move_cursor(3, 5);
    const console::Screen before = con.screen();
    EXPECT_EQ(backend.shown_status(), std::nullopt) << "nothing set";
    // 81 bytes in colours 30 on 12; the screen, its cursor and its colours are left untouched, and
    // a 25-row window has no row to show it.
    con.set_status(std::string(79, 'a') + "bc", {16 + 14, 12});
    EXPECT_TRUE(test::same_screen(con.screen(), before)) << "cells, cursor and colours";
    EXPECT_EQ(backend.shown_status(), std::nullopt) << "a window of 25 rows";

    // A 26th row makes room: the status already set is shown without being set again.
    backend.set_window_rows(26);
    const auto status = backend.shown_status();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, std::string(79, 'a') + "b") << "80 bytes at most";
    // Colours as set_colour takes them: 16 + n blinks, a background shows mod 8.
    EXPECT_EQ(status->colours, (console::Colours{14, 4, true}));
    EXPECT_EQ(status->cell(80).byte, 'b');
    con.set_status("short", {0, 3});
    // Cells after the 5-byte text are blanks in its colours, 0 on 3, without blink.
    EXPECT_EQ(backend.shown_status()->cell(6), (console::Cell{' ', {0, 3, false}})) << "blank after the text";
}

}  // namespace
