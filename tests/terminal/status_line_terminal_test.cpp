// The row under the screen on real terminals. A window of 25 rows has no
// room for it: there every byte the programs send is as it was before the
// row existed, kept as golden files from the programs of that time and
// compared byte for byte, the first screen, the moves and the entries.

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/golden.hpp"
#include "tests/support/terminal_type.hpp"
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

/// Everything a program sent on an 80 x 25 terminal of type `term`, from its
/// start to its end, each key typed once the answer to the one before shows.
std::string stream_of(const char* program, const char* term, const std::vector<Step>& steps) {
    test::Game game;
    test::PtySession session({test::built_program(program).string(), game.dir.path().string()}, game.dir.path(),
                             {.term = term});
    for (const Step& step : steps) {
        if (!step.bytes.empty()) session.send(step.bytes);
        EXPECT_TRUE(session.wait_for(step.done))
            << program << " under " << term << ", after " << testing::PrintToString(step.bytes);
    }
    EXPECT_EQ(session.wait_for_exit(), 0) << program << " under " << term;
    game.expect_untouched(term);
    return session.output();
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

}  // namespace
