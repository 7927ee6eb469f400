// The row under the screen on real terminals. A window of 25 rows has no
// room for it: there every byte the programs send is as it was before the
// row existed, kept as golden files from the programs of that time and
// compared byte for byte, the first screen, the moves and the entries. In a
// larger window it shows under the help bar in its colours, and a key that
// leaves its text as it was costs what it costs in 25 rows.

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/golden.hpp"
#include "tests/support/terminal_type.hpp"
#include "tests/support/tmux.hpp"
#include "tests/terminal/pty_session.hpp"
#include "tests/terminal/waiting_states.hpp"

namespace {

/// One key typed, and the screen it is done at.
struct Step {
    std::string bytes;
    std::function<bool(const test::VtScreen&)> done;
};

bool row_is(const test::VtScreen& vt, int row, std::string_view start) {
    return vt.row_text(row).substr(0, start.size()) == start;
}

/// What a program sent on an 80 x `rows` terminal of type `term` in
/// answer to each step, its start first and, where the steps end it, its
/// end last; each key typed once the answer to the one before shows.
std::vector<std::string> answers_of(const char* program, const char* term, const std::vector<Step>& steps,
                                    int rows = 25, bool ends = true) {
    test::Game game;
    // Without the mouse: its mode sequences are what the mouse's own tests
    // count, and the files were kept before there was a mouse.
    test::PtySession session({test::built_program(program).string(), "--no-mouse", game.dir.path().string()},
                             game.dir.path(), {.term = term, .rows = rows});
    std::vector<std::string> answers;
    std::size_t taken = 0;
    for (const Step& step : steps) {
        if (!step.bytes.empty()) session.send(step.bytes);
        EXPECT_TRUE(session.wait_for(step.done))
            << program << " under " << term << ", after " << testing::PrintToString(step.bytes);
        if (ends && &step == &steps.back()) {
            EXPECT_EQ(session.wait_for_exit(), 0) << program << " under " << term;
        }
        answers.push_back(session.output().substr(taken));
        taken = session.output().size();
    }
    game.expect_untouched(term);
    return answers;
}

std::string stream_of(const char* program, const char* term, const std::vector<Step>& steps) {
    std::string stream;
    for (const std::string& answer : answers_of(program, term, steps)) stream += answer;
    return stream;
}

std::vector<Step> kelvard_steps(const char* term) {
    const auto highlighted = [](int row) {
        return [row](const test::VtScreen& vt) { return vt.cell(row, 1).background != vt.cell(row + 1, 1).background; };
    };
    std::vector<Step> steps = {
        {"", [](const test::VtScreen& vt) { return row_is(vt, 25, " <D>efaults"); }},
        {test::key_sequence(term, "kcud1"), highlighted(5)},
    };
    if (const std::string page_down = test::key_sequence(term, "knp"); !page_down.empty())
        steps.push_back({page_down, [](const test::VtScreen& vt) { return vt.contains("Ground Combat Attack"); }});
    steps.push_back({"\r", [](const test::VtScreen& vt) { return vt.row_text(23) != std::string(80, ' '); }});
    steps.push_back({"7", [](const test::VtScreen& vt) { return vt.row_text(23).find(" 7 ") != std::string::npos; }});
    steps.push_back({"\r", [](const test::VtScreen& vt) { return vt.row_text(23) == std::string(80, ' '); }});
    steps.push_back({"c", [](const test::VtScreen& vt) { return vt.contains("Changes NOT saved"); }});
    steps.push_back({"x", [](const test::VtScreen&) { return true; }});
    return steps;
}

std::vector<Step> quorvine_steps() {
    return {
        {"", [](const test::VtScreen& vt) { return vt.contains("favorite key"); }},
        {" ", [](const test::VtScreen& vt) { return vt.contains("Choose race to change:"); }},
        {"3", [](const test::VtScreen& vt) { return vt.contains("Enter New Long form"); }},
        {"\r", [](const test::VtScreen& vt) { return vt.contains("Enter Plural form"); }},
        {"\r", [](const test::VtScreen& vt) { return vt.contains("Enter Adjective form"); }},
        {"\r", [](const test::VtScreen& vt) { return vt.contains("Choose race to change:"); }},
        {"Q", [](const test::VtScreen&) { return true; }},
    };
}

TEST(TwentyFiveRows, EveryByteIsAsBeforeTheStatusRow) {
    for (const char* term : {"xterm-256color", "ansi"}) {
        if (!test::capabilities_of(term)) continue;
        EXPECT_TRUE(test::matches_golden(std::string("terminal/kelvard-") + term + "-25-rows.bytes",
                                         stream_of("kelvard", term, kelvard_steps(term))));
    }
    EXPECT_TRUE(test::matches_golden("terminal/quorvine-xterm-256color-25-rows.bytes",
                                     stream_of("quorvine", "xterm-256color", quorvine_steps())));
}

TEST(TwentySixRows, AKeyThatLeavesTheStatusRowAsItWasCostsWhatItCostsIn25) {
    // The first screen, a Down (the status row stays), a Page Down (it does not).
    const auto steps = kelvard_steps("xterm-256color");
    const std::vector<Step> moves(steps.begin(), steps.begin() + 3);
    const auto in_25 = answers_of("kelvard", "xterm-256color", moves, 25, false);
    auto in_26 = moves;
    in_26.push_back({"c", [](const test::VtScreen& vt) { return vt.contains("Changes NOT saved"); }});
    in_26.push_back({"x", [](const test::VtScreen&) { return true; }});
    const auto answers = answers_of("kelvard", "xterm-256color", in_26, 26);
    EXPECT_GT(answers[0].size(), in_25[0].size()) << "the first screen draws the status row";
    EXPECT_EQ(answers[1], in_25[1]) << "a Down, byte for byte";
    EXPECT_GT(answers[2].size(), in_25[2].size()) << "a Page Down changes the page the row names";
}

TEST(StatusRowInTmux, UnderTheHelpBarInItsColoursAndNothingBelowIt) {
    test::Game game;
    test::Tmux tmux(test::built_program("kelvard").string() + " '" + game.dir.path().string() + "'", game.dir.path(),
                    80, 30);
    const std::string keys = "F1 help  / find  U undo";
    // Row 26 from its start, with `facts` in it and `end` at its end.
    auto status_reads = [&](const std::string& start, const std::string& facts, const std::string& end) {
        return tmux.wait_for([&](const std::vector<std::string>& rows) {
            if (rows.size() != 30) return false;
            const std::string& row = rows[25];
            return row.rfind(start, 0) == 0 && row.find(facts) != std::string::npos && row.size() >= end.size() &&
                   row.compare(row.size() - end.size(), end.size(), end) == 0;
        });
    };
    ASSERT_TRUE(status_reads(" Page 1 of 11  ", "  saved  ", keys)) << tmux.capture()[25];
    const auto cells = test::parse_capture(tmux.capture(true));
    ASSERT_EQ(cells.size(), 30u);
    for (int c = 1; c <= 80; ++c) {
        const auto& cell = cells[25][static_cast<std::size_t>(c - 1)];
        if (cell.glyph == " ") continue;
        EXPECT_EQ(cell.background, test::terminal_background(3)) << "column " << c;
        EXPECT_EQ(cell.foreground, test::terminal_foreground(0)) << "column " << c;
    }
    const auto rows = tmux.capture();
    EXPECT_EQ(rows[24], " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel");
    for (int r = 27; r <= 30; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], "") << "row " << r;

    tmux.keys({"PageDown"});
    ASSERT_TRUE(status_reads(" Page 2 of 11  ", "  saved  ", keys));
    tmux.keys({"Enter"});
    ASSERT_TRUE(status_reads(" 1 to 40 \u00B7 Enter alone stores 1 \u00B7 others become the nearer limit", "", ""));
    tmux.keys({"5", "Enter"});
    ASSERT_TRUE(status_reads(" Page 2 of 11  ", "  1 change not saved  ", keys));
    tmux.keys({"u"});
    ASSERT_TRUE(status_reads(" Page 2 of 11  ", "  saved  ", keys));
    tmux.keys({"C"});
    ASSERT_TRUE(tmux.wait_for_text("Changes NOT saved Exiting program"));
    tmux.keys({"x"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);
    game.expect_untouched("tmux, 80 x 30");
}

}  // namespace
