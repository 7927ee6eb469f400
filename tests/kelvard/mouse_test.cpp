// The mouse in the editor: each click or turn of the wheel, scripted as the
// terminal reports it, leaves the editor exactly as the keys it stands for
// do (every cell of the screen with its colours, the cursor, the exit
// status, the files), and where it stands for nothing, as if it had not
// come. The keys themselves are proven in the tests of each screen.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "kelvard_fixture.hpp"
#include "tests/support/mouse_reports.hpp"

namespace {

using test::click;
using test::repeat;
using test::wheel_down;
using test::wheel_up;

struct Outcome {
    std::optional<int> status;
    console::Screen screen;
    std::map<std::string, test::Bytes> files;
    int beeps = 0;
};

Outcome outcome_of(const std::string& script) {
    test::KelvardRun k;
    k.write_names(test::sample_race_names());
    Outcome o;
    o.status = k.run(script);
    o.screen = k.screen();
    o.files = test::folder_contents(k.dir.path());
    o.beeps = k.session.backend.beeps();
    return o;
}

struct Case {
    const char* what;
    std::string with_mouse;
    std::string keys;  // what it stands for
};

void expect_same(const Case& c) {
    const Outcome mouse = outcome_of(c.with_mouse);
    const Outcome keys = outcome_of(c.keys);
    EXPECT_EQ(mouse.status, keys.status) << c.what;
    EXPECT_TRUE(test::same_screen(mouse.screen, keys.screen)) << c.what;
    EXPECT_EQ(mouse.files, keys.files) << c.what;
    EXPECT_EQ(mouse.beeps, keys.beeps) << c.what;
}

// Page 1 has its seven lines on rows 4 to 10; line 3 is a yes/no question.
TEST(Mouse, ThePageViewTakesClicksOnItsLinesAndTheWheel) {
    const Case cases[] = {
        {"a click on a line highlights it", click(7, 20), "<Down><Down><Down>"},
        {"and on the highlighted line it is Enter", click(5, 1) + click(5, 70) + "9<Enter>", "<Down><Enter>9<Enter>"},
        {"on any page", "<PgDn><PgDn>" + click(14, 3), "<PgDn><PgDn>" + repeat("<Down>", 10)},
        {"a page remembers a clicked line", click(9, 1) + "<PgDn><PgUp>", repeat("<Down>", 5) + "<PgDn><PgUp>"},
        {"below the page's lines, on the title, the prompt row and the row above the bar",
         "<PgUp>" + click(20, 5) + click(1, 30) + click(3, 25) + click(23, 1) + click(24, 1), "<PgUp>"},
        {"the wheel is Up and Down", wheel_down(10, 1) + wheel_down(4, 1) + wheel_up(1, 1) + wheel_down(25, 80),
         "<Down><Down><Up><Down>"},
        {"and stops at the first line", wheel_up(4, 1), ""},
    };
    for (const Case& c : cases) expect_same(c);
}

TEST(Mouse, AClickOnAWordOfTheHelpBarIsItsKey) {
    // " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel"
    const Case cases[] = {
        {"<D>efaults", "<PgDn>" + click(25, 2), "<PgDn>d"},
        {"<Arrow keys> is Up", "<Down><Down>" + click(25, 20), "<Down><Down><Up>"},
        {"<Enter>", click(25, 33) + "5<Enter>", "<Enter>5<Enter>"},
        {"<Page Up>", click(25, 35), "<PgUp>"},
        {"<Page Down>", click(25, 55) + click(25, 45), "<PgDn><PgDn>"},
        {"<S>ave", "<PgDn>d" + click(25, 57), "<PgDn>dS"},
        {"<C>ancel", "<PgDn>d" + click(25, 71), "<PgDn>dC"},
        {"the blanks between and after the words", click(25, 1) + click(25, 12) + click(25, 72) + click(25, 80), ""},
    };
    for (const Case& c : cases) expect_same(c);
}

TEST(Mouse, AnEntryOnThePromptRowTakesNoClick) {
    const Case cases[] = {
        {"a number", "<Enter>1" + click(6, 1) + wheel_down(4, 1) + click(25, 57) + "2<Enter>", "<Enter>12<Enter>"},
        {"yes or no", "<Down><Down><Enter>" + click(6, 1) + click(25, 71) + "y", "<Down><Down><Enter>y"},
    };
    for (const Case& c : cases) expect_same(c);
}

TEST(Mouse, AClickClosesTheHelpPanelAndTheWheelDoesNot) {
    const Case cases[] = {
        {"a click", "<Down><F1>" + click(12, 40), "<Down><F1>x"},
        {"the wheel", "<Down><F1>" + wheel_down(12, 40) + wheel_up(12, 40), "<Down><F1>"},
    };
    for (const Case& c : cases) expect_same(c);
}

// With nothing typed the search lists every setting in page order, twelve
// at a time on rows 8 to 19; its hints end a blank before the frame on row 21.
TEST(Mouse, InTheSearchAClickChoosesAndASecondGoesThere) {
    const Case cases[] = {
        {"a click chooses a match", "/" + click(10, 20), "/<Down><Down>"},
        {"a second click goes there", "/" + click(10, 20) + click(10, 60), "/<Down><Down><Enter>"},
        // Thirteen down, the list shows matches 3 to 14.
        {"on a scrolled list", "/" + repeat("<Down>", 13) + click(8, 10),
         "/" + repeat("<Down>", 13) + repeat("<Up>", 11)},
        {"the wheel is Up and Down", "/" + wheel_down(10, 1) + wheel_down(10, 1) + wheel_up(1, 1), "/<Down><Down><Up>"},
        {"Enter goes there", "/mine" + click(21, 50), "/mine<Enter>"},
        {"Escape back", "/mine" + click(21, 75), "/mine<Esc>"},
        {"Up, Down choose is Up", "/<Down>" + click(21, 33), "/<Down><Up>"},
        {"the frame, the heading, the help bar, a row without a match",
         "/" + click(9, 1) + click(9, 80) + click(7, 10) + click(25, 57) + click(5, 10), "/"},
        {"no match to click", "/zqx" + click(8, 10), "/zqx"},
    };
    for (const Case& c : cases) expect_same(c);
}

}  // namespace
