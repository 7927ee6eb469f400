// The mouse in the race name editor, scripted as the terminal reports it:
// a click on a race's row leaves the editor exactly as that race's key
// does (every cell with its colours, the cursor, the exit status, RACE.NM),
// and where a click or the wheel stands for nothing, as if it had not come.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "quorvine_fixture.hpp"
#include "tests/support/mouse_reports.hpp"

namespace {

using test::click;
using test::wheel_down;

struct Outcome {
    std::optional<int> status;
    console::Screen screen;
    std::map<std::string, test::Bytes> files;
};

Outcome outcome_of(const std::string& script) {
    test::QuorvineRun q;
    q.write_names(test::sample_names());
    Outcome o;
    o.status = q.run(script);
    o.screen = q.screen();
    o.files = test::folder_contents(q.dir.path());
    return o;
}

// The races stand on rows 4 to 14, S and Q on rows 18 and 19, the
// question on row 21.
TEST(Mouse, AClickOnARacesRowIsThatRacesKey) {
    const std::pair<std::string, std::string> cases[] = {
        {" " + click(6, 30) + "Zed<Enter><Enter><Enter>S", " 3Zed<Enter><Enter><Enter>S"},
        {" " + click(14, 1) + "<Enter>", " b<Enter>"},
        {" " + click(4, 80) + "Ab", " 1Ab"},
        // Rows without a race, the S and Q lines, the question; the wheel.
        {" " + click(3, 1) + click(15, 1) + click(18, 3) + click(19, 3) + click(21, 5) + wheel_down(6, 1), " "},
        // A line entry takes no click as text, nor as a race.
        {" 3" + click(8, 1) + "Zed" + click(21, 40) + "<Enter>" + click(5, 5) + "<Enter>", " 3Zed<Enter><Enter>"},
        // The welcome screen goes at a click, as at any key; not at the wheel.
        {click(10, 10) + "4", " 4"},
        {wheel_down(10, 10), ""},
    };
    for (const auto& [with_mouse, keys] : cases) {
        const Outcome mouse = outcome_of(with_mouse);
        const Outcome typed = outcome_of(keys);
        EXPECT_EQ(mouse.status, typed.status) << keys;
        EXPECT_TRUE(test::same_screen(mouse.screen, typed.screen)) << keys;
        EXPECT_EQ(mouse.files, typed.files) << keys;
    }
}

}  // namespace
