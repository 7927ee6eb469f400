// A terminal resized under kelvard and quorvine: too small, it shows only
// the message asking for a larger window, wrapped when narrow; large enough again, the screen
// comes back cell for cell and the program goes on where it was; larger
// than 80 x 25, the screen stands at the top left with the status row under
// it, and nothing else shows.
// No key acts while the message shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/support/mouse_reports.hpp"
#include "tests/support/tmux.hpp"
#include "tests/terminal/pty_session.hpp"
#include "tests/terminal/waiting_states.hpp"

namespace {

using test::Rows;
using test::Waiting;

const std::string too_small = "Please make this window at least 80 columns by 25 rows.";

/// Where two captures differ in the first 25 rows and 80 columns: glyph and
/// background, and the foreground and blink of a character (a blank shows
/// neither). Empty when they agree.
std::string difference(const std::vector<test::CapturedRow>& a, const std::vector<test::CapturedRow>& b) {
    if (a.size() < 25 || b.size() < 25) return "fewer than 25 rows";
    for (std::size_t r = 0; r < 25; ++r) {
        for (std::size_t c = 0; c < 80; ++c) {
            const auto& x = a[r][c];
            const auto& y = b[r][c];
            const bool character = x.glyph != " ";
            if (x.glyph != y.glyph || x.background != y.background ||
                (character && (x.foreground != y.foreground || x.blink != y.blink)))
                return "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": '" + x.glyph + "' " +
                       std::to_string(x.foreground) + "/" + std::to_string(x.background) + " against '" + y.glyph +
                       "' " + std::to_string(y.foreground) + "/" + std::to_string(y.background);
        }
    }
    return {};
}

class Resize : public testing::TestWithParam<Waiting> {};

TEST_P(Resize, TooSmallShowsTheMessageAndLargeEnoughRedrawsTheScreen) {
    const Waiting& w = GetParam();
    test::Game game;
    test::Tmux tmux(test::command_line(w, game), game.dir.path());
    ASSERT_TRUE(test::bring_to_state(tmux, w)) << w.what;
    const auto before = test::parse_capture(tmux.capture(true));

    tmux.resize(60, 20);
    EXPECT_TRUE(tmux.wait_for([](const Rows& r) {
        if (r.size() != 20 || r[0] != too_small) return false;
        for (std::size_t i = 1; i < r.size(); ++i) {
            if (!r[i].empty()) return false;
        }
        return true;
    })) << w.what
        << ": only the message shows";

    tmux.resize(30, 10);
    EXPECT_TRUE(tmux.wait_for([](const Rows& r) {
        return r.size() == 10 && r[0] == "Please make this window at" && r[1] == "least 80 columns by 25 rows." &&
               r[2].empty() && r[9].empty();
    })) << w.what
        << ": the message wraps in a narrow window";

    tmux.resize(80, 25);
    auto same_as_before = [&](const Rows& r) { return difference(test::parse_capture(r), before).empty(); };
    EXPECT_TRUE(tmux.wait_for(same_as_before, std::chrono::seconds(10), true))
        << w.what << ": " << difference(test::parse_capture(tmux.capture(true)), before);

    tmux.resize(100, 30);
    EXPECT_TRUE(tmux.wait_for(
        [&](const Rows& r) {
            const auto cells = test::parse_capture(r, 100);
            if (cells.size() != 30 || !difference(cells, before).empty()) return false;
            // Row 26 has room for the status row, once the program has
            // drawn for the new size.
            const auto& status = cells[25];
            if (std::all_of(status.begin(), status.begin() + 80, [](const auto& c) { return c.glyph == " "; }))
                return false;
            for (std::size_t i = 0; i < 30; ++i) {
                for (std::size_t c = i < 26 ? 80 : 0; c < 100; ++c) {
                    if (cells[i][c].glyph != " ") return false;
                }
            }
            return true;
        },
        std::chrono::seconds(10), true))
        << w.what << ": the 80 x 25 screen at the top left, the status row under it, nothing beside or below them";

    // The program waits where it was and answers the next key.
    tmux.resize(80, 25);
    tmux.keys({w.next_key});
    EXPECT_TRUE(tmux.wait_for_text(w.next_shown)) << w.what;
    EXPECT_FALSE(tmux.wait_for_exit(std::chrono::milliseconds(0))) << w.what << ": still running";
    game.expect_untouched(w.what);
}

INSTANTIATE_TEST_SUITE_P(WaitingStates, Resize, testing::ValuesIn(test::waiting_states),
                         [](const auto& state) { return test::test_name(state.param.what); });

}  // namespace

// While the message shows, the screen behind it cannot be seen: keys typed
// and clicks made then are read and dropped, so that none changes or saves
// a setting unseen; Ctrl-C still ends the program.
TEST(TooSmall, KeysTypedWhileTheMessageShowsAreDroppedAndCtrlCStillEnds) {
    test::Game game;
    test::PtySession pty({test::built_program("kelvard").string(), game.dir.path().string()}, game.dir.path(),
                         {.columns = 79});
    ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) { return vt.contains(too_small); }));
    // Enter 7 Enter would set the first line to 7, and S would save it; a
    // click on the highlighted line would open its entry, one on <S>ave save.
    pty.send("\r7\rs" + test::click(4, 5) + test::click(25, 57));
    // The keys reach the terminal's input queue a moment after they are
    // sent: wait for them there (unless the program took them at once),
    // then for the program to read them.
    using Clock = std::chrono::steady_clock;
    const auto arrived_by = Clock::now() + std::chrono::milliseconds(200);
    while (pty.input_waiting() == 0 && Clock::now() < arrived_by)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (pty.input_waiting() > 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(pty.input_waiting(), 0) << "the program read the keys";

    pty.resize(80, 25);
    ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) {
        return vt.row_text(4).rfind(" Recycle rate of colonizing ships  60  %", 0) == 0 && vt.contains("<C>ancel") &&
               !vt.contains(too_small);
    })) << pty.screen().row_text(4);
    EXPECT_EQ(pty.screen().row_text(23), std::string(80, ' ')) << "no entry is open";
    game.expect_untouched("keys typed while the window was too small");

    pty.resize(60, 20);
    ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) { return vt.contains(too_small); }));
    pty.send("\x03");
    EXPECT_EQ(pty.wait_for_exit(), 130);
    EXPECT_EQ(pty.settings().c_lflag, pty.settings_at_start().c_lflag);
    game.expect_untouched("Ctrl-C while the window was too small");
}

// The size is the window's as the terminal tells it, whatever LINES and
// COLUMNS a shell left in the environment: a window too small shows the
// message (and drops the keys) though they say 80 x 25, and one large
// enough shows the page though they say it is small.
TEST(WindowSize, ComesFromTheTerminalNeverFromLinesAndColumns) {
    struct Case {
        int columns;
        int rows;
        const char* env_columns;
        const char* env_lines;
        bool too_small;
    };
    for (const Case& c : {Case{40, 10, "80", "25", true}, Case{80, 25, "20", "10", false}}) {
        const std::string what = std::to_string(c.columns) + " x " + std::to_string(c.rows) +
                                 " with COLUMNS=" + c.env_columns + " LINES=" + c.env_lines;
        test::Game game;
        test::PtySession pty(
            {test::built_program("kelvard").string(), game.dir.path().string()}, game.dir.path(),
            {.columns = c.columns, .rows = c.rows, .env_lines = c.env_lines, .env_columns = c.env_columns});
        if (!c.too_small) {
            EXPECT_TRUE(pty.wait_for([](const test::VtScreen& vt) { return vt.contains("<S>ave <C>ancel"); })) << what;
            continue;
        }
        ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) { return vt.contains("Please make this window"); }))
            << what;
        pty.send("Ds");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pty.input_waiting() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pty.resize(80, 25);
        EXPECT_TRUE(pty.wait_for([](const test::VtScreen& vt) {
            return vt.contains("<S>ave <C>ancel") && !vt.contains("Please make this window");
        })) << what;
        game.expect_untouched(what + ": D and S typed while the window was too small");
    }
}

// A key typed just as the window shrinks finds it too small, as every key
// after it does: the resize is taken before the keys that come with it.
// The program is kept busy drawing a page as both arrive; a second shrink
// after the key shows once the key has been read.
TEST(TooSmall, AKeyTypedAsTheWindowShrinksIsDroppedToo) {
    test::Game game;
    test::PtySession pty({test::built_program("kelvard").string(), game.dir.path().string()}, game.dir.path());
    ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) { return vt.contains("<S>ave <C>ancel"); }));
    constexpr int shrinks = 30;
    for (int i = 0; i < shrinks; ++i) {
        pty.send("\x1b[6~");  // Page Down
        pty.resize(60, 20);
        pty.send("s");
        pty.resize(30, 10);
        ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) {
            return vt.row_text(2).starts_with("least 80 columns by 25 rows.");
        })) << "shrink "
            << i;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pty.input_waiting() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pty.resize(80, 25);
        ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) {
            return vt.contains("<S>ave <C>ancel") && !vt.contains("Please make") && !vt.contains("Data saved");
        })) << "shrink "
            << i << ": the page again, not the save";
    }
    EXPECT_FALSE(pty.wait_for_exit(std::chrono::milliseconds(0))) << "still running";
    game.expect_untouched("an s typed at each shrink");
}
