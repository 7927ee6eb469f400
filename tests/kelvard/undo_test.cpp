// U in the page view: each change of the record taken back in turn, shown
// on its page and line, back to the record as it was read; then the bell.

#include <gtest/gtest.h>

#include "kelvard_fixture.hpp"

namespace {

using test::KelvardRun;

/// The same text on every row and the same colours on the header, the
/// title and the page lines: the same page, highlighted on the same line.
::testing::AssertionResult same_page(const KelvardRun& a, const KelvardRun& b) {
    if (a.rows() != b.rows()) return ::testing::AssertionFailure() << "the text differs";
    for (int r = 1; r <= 22; ++r) {
        if (a.colours(r) != b.colours(r))
            return ::testing::AssertionFailure() << "row " << r << ": " << a.colours(r) << " against " << b.colours(r);
    }
    return ::testing::AssertionSuccess();
}

/// kelvard on the default record after `keys`.
struct AfterKeys {
    KelvardRun k;
    explicit AfterKeys(std::string_view keys) {
        k.write_record(test::default_config());
        k.run(keys);
    }
};

TEST(Undo, AStrayEnterIsTakenBackOnItsLineAndThenTheBellRings) {
    const AfterKeys start("");
    // Enter alone stores the lower limit, 0; then away to page 2, line 2.
    const AfterKeys undone("<Enter><Enter><PgDn><Down>U");
    EXPECT_TRUE(same_page(undone.k, start.k));
    EXPECT_EQ(undone.k.session.backend.beeps(), 0);

    const AfterKeys again("<Enter><Enter><PgDn><Down>UU");
    EXPECT_TRUE(same_page(again.k, start.k)) << "nothing left to take back";
    EXPECT_EQ(again.k.session.backend.beeps(), 1);
}

TEST(Undo, EachChangeComesBackOnItsOwnPageAndLine) {
    // 75 becomes 7 on page 1, line 1; race 4's defense ratio 5 becomes 9 on
    // page 3, line 4; then page 5.
    const std::string changes = "<Enter>7<Enter><PgDn><PgDn><Down><Down><Down><Enter>9<Enter><PgDn><PgDn>";
    const AfterKeys one(changes + "U");
    EXPECT_EQ(one.k.row_text(3), std::string(19, ' ') + "Ground Combat Defense Ratios");
    EXPECT_EQ(one.k.row_text(7).substr(60), " 5   : 1");
    EXPECT_EQ(one.k.colours(7), "7/4*79 7/1*1") << "its line highlighted";

    const AfterKeys two(changes + "UU");
    EXPECT_EQ(two.k.row_text(4), " Recycle rate of colonizing ships  75  %");
    EXPECT_EQ(two.k.colours(4), "7/4*79 7/1*1");
    const AfterKeys back(changes + "UU<PgDn><PgDn>");
    EXPECT_EQ(back.k.colours(7), "7/4*79 7/1*1") << "page 3 remembers the line U showed";

    AfterKeys saved(changes + "UUS");
    EXPECT_EQ(saved.k.saved_record().bytes, test::default_config().bytes) << "what U took back is not saved";
}

TEST(Undo, DefaultsAreOneStepTakenBackWhereDWasPressed) {
    // No KELVARD.HST: a record of zeros, then D on page 2, line 2.
    KelvardRun untouched;
    untouched.run("<PgDn><Down>");
    KelvardRun k;
    k.run("<PgDn><Down>D<PgDn><PgDn><PgDn>U");
    EXPECT_TRUE(same_page(k, untouched));
    KelvardRun saved;
    EXPECT_EQ(saved.run("<PgDn><Down>DUS"), 0);
    EXPECT_EQ(saved.saved_record().bytes, kelvard::HostConfig{}.bytes);
}

TEST(Undo, OnlyChangesAreStepsAndANewOneForgetsWhatWasTakenBack) {
    // A: 75 to 7; B: 2 to 9, taken back; Y on a line that says YES already
    // changes nothing; C: that line to NO. Then U takes back C and A, and
    // rings the bell: B is forgotten, never put back.
    const AfterKeys k("<Enter>7<Enter><Down><Enter>9<Enter>U<Down><Enter>Y<Enter>NUUU");
    const AfterKeys start("");
    EXPECT_EQ(k.k.rows(), start.k.rows());
    EXPECT_EQ(k.k.session.backend.beeps(), 1);

    const AfterKeys no_step("<Enter>7<Enter><Down><Down><Enter>YU");
    EXPECT_EQ(no_step.k.colours(4), "7/4*79 7/1*1") << "U went back to line 1, past the answer that changed nothing";
    EXPECT_EQ(no_step.k.row_text(4), start.k.row_text(4));
}

}  // namespace
