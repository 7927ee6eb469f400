// The editor's screen: start-up, the page frame, the highlight bar, and the
// keys of the page view.

#include <gtest/gtest.h>

#include "kelvard_fixture.hpp"
#include "tests/support/ordinary_user.hpp"

namespace {

using test::KelvardRun;

// The title starts at column 25.
const std::string header_row = std::string(24, ' ') + "Host 3.20b Configure Program";
const std::string help_bar = " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel";

TEST(StartUp, AZeroRecordOnPageOneWithTheFrameInItsColours) {
    KelvardRun k;
    // No KELVARD.HST: the record stays zero, so percentages read 0 and every flag reads NO.
    EXPECT_FALSE(k.run(""));
    // clang-format off
    const std::vector<std::string> expected = {
        header_row,
        "",
        std::string(19, ' ') + "General Setup",
        " Recycle rate of colonizing ships  0  %",
        " Odds of a large meteor impact     0  %",
        " Mine fields                       NO",
        " Web Mine Fields                   NO",
        " Alchemy Ships                     NO",
        " Delete old messages               NO",
        " Disable all passwords             NO",
        "", "", "", "", "", "", "", "", "", "", "", "", "", "",  // rows 11 to 24
        help_bar,
    };
    // clang-format on
    EXPECT_EQ(k.rows(), expected);
    // Rows 1 and 3 put the title colour on columns 20 onward (34 and 36 columns); rows 4 to 22 are
    // the line area, and row 25 is the help bar.
    std::vector<std::string> colours(25, "1/1*80");
    colours[0] = "1/1*19 14/1*34 1/1*27";
    colours[2] = "1/1*19 14/1*36 1/1*25";
    for (int r = 4; r <= 22; ++r) colours[static_cast<std::size_t>(r - 1)] = "7/1*80";
    colours[3] = "7/4*79 7/1*1";  // the highlight bar: 79 columns on red
    colours[24] = "14/2*80";
    EXPECT_EQ(test::colour_rows(k.screen()), colours);
    EXPECT_EQ(k.session.backend.beeps(), 0);
}

/// Runs kelvard on `folder`, which it cannot use: the failure stop's first
/// row and the line on standard error.
std::pair<std::string, std::string> refused_start(KelvardRun& k, const std::filesystem::path& folder) {
    // "x" is the key that leaves the failure stop; standard error is captured to check the message
    // there.
    k.session.backend.add_script("x");
    testing::internal::CaptureStderr();
    const auto status = k.session.run(
        [&] { kelvard::run_kelvard(k.session.console, files::GameDirectory::from_typed(folder.string())); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(k.row_text(2), "Hit any key to return to system");
    return {k.row_text(1), err};
}

TEST(StartUp, AGameDirectoryThatCannotBeUsedIsReportedBeforeAnyEditing) {
    KelvardRun missing;
    const auto nope = missing.dir / "nope";
    EXPECT_EQ(refused_start(missing, nope),
              std::pair("Path not found: the game directory " + nope.string() + "\\ does not exist",
                        "kelvard: " + nope.string() + ": No such file or directory\n"));

    // Behind a folder that may not be entered, the game directory is there
    // all the same: refused, not missing.
    KelvardRun locked;
    const auto game = locked.dir / "locked" / "game";
    std::filesystem::create_directories(game);
    test::as_ordinary_user(locked.dir.path(), [&] {
        // Read but no execute on "locked" means "game" below it cannot be entered, though it
        // exists.
        std::filesystem::permissions(locked.dir / "locked", std::filesystem::perms::owner_read);
        EXPECT_EQ(refused_start(locked, game), std::pair("Permission denied: cannot enter " + game.string(),
                                                         "kelvard: " + game.string() + ": Permission denied\n"));
        // Restored before leaving, since otherwise nothing below "locked" can be entered or
        // removed.
        std::filesystem::permissions(locked.dir / "locked", std::filesystem::perms::owner_all);
    });
}

TEST(Keys, PagesWrapAroundAndTitlesCoverEachOther) {
    KelvardRun k;
    // Up from page 1 wraps to page 11.
    k.run("<PgUp>");
    EXPECT_EQ(k.row_text(3), std::string(19, ' ') + " Cloning and other");
    EXPECT_EQ(k.row_text(19), "   Hull Tech not slowed by mine hits   0");
    EXPECT_EQ(k.row_text(20), "") << "page 11 has 16 lines";
    KelvardRun back;
    back.run("<PgUp><PgDn>");
    EXPECT_EQ(back.row_text(3), std::string(19, ' ') + "General Setup");
    // Back on page 1, the title keeps the same 36-column colour run as at start-up, so nothing of
    // the longer title is left.
    EXPECT_EQ(back.colours(3), "1/1*19 14/1*36 1/1*25");
}

TEST(Keys, EachPageRemembersItsLine) {
    KelvardRun k;
    // Page 7, line 5; away to page 8 (line 1) and back.
    k.run("<PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><Down><Down><Down><Down><PgDn><PgUp>");
    EXPECT_EQ(k.colours(8), "7/4*79 7/1*1");
    EXPECT_EQ(k.colours(4), "7/1*80");
    KelvardRun fresh;
    fresh.run("<PgDn><Down><Down><PgDn>");
    EXPECT_EQ(fresh.colours(4), "7/4*79 7/1*1") << "a page never visited comes up on line 1";
}

TEST(Keys, ArrowsStopAtTheFirstAndLastLine) {
    KelvardRun top;
    top.run("<Up>");
    KelvardRun start;
    start.run("");
    EXPECT_EQ(test::colour_rows(top.screen()), test::colour_rows(start.screen()));
    KelvardRun bottom;
    bottom.run("<Down><Down><Down><Down><Down><Down><Down><Down><Down>");
    EXPECT_EQ(bottom.colours(10), "7/4*79 7/1*1") << "line 7 is the last of page 1";
    EXPECT_EQ(bottom.colours(11), "7/1*80");
}

TEST(Keys, KeysWithoutAMeaningDoNothing) {
    KelvardRun k;
    // F1 opens the help panel and the next key, Home, only closes it, so this script also ends on
    // the start screen.
    k.run("<Esc><F1><Home><End><Left><Right>xq1<Ins>");
    KelvardRun start;
    start.run("");
    EXPECT_EQ(k.rows(), start.rows());
    EXPECT_EQ(test::colour_rows(k.screen()), test::colour_rows(start.screen()));
    EXPECT_EQ(k.session.backend.beeps(), 0);
}

TEST(Keys, FewerLinesLeaveTheRestOfTheLineAreaBlank) {
    KelvardRun k;
    // Page 10's 19 lines fill rows 4 to 22.
    k.run("<PgUp><PgUp>");  // page 10, 19 lines
    EXPECT_EQ(k.row_text(22), "    Send Meteor Messages               NO");
    KelvardRun m;
    // Page 11 has 16 lines, so rows 20 to 22 stay blank in the line-area colour.
    m.run("<PgUp><PgUp><PgDn>");
    for (int r = 20; r <= 22; ++r) {
        EXPECT_EQ(m.row_text(r), "") << r;
        EXPECT_EQ(m.colours(r), "7/1*80") << r;
    }
}

TEST(Keys, DefaultsRedrawThePageOnTheSameLineAndWriteNothing) {
    KelvardRun k;
    k.write_names(test::sample_race_names());
    k.run("<PgDn><PgDn><Down><Down><Down>d");
    EXPECT_EQ(k.row_text(7), " The Kethra Dominion ground defense ratio" + std::string(19, ' ') + " 5   : 1");
    EXPECT_EQ(k.colours(7), "7/4*79 7/1*1");
    EXPECT_EQ(k.row_text(5), " The Vashti Hegemony ground defense ratio" + std::string(19, ' ') + " 10  : 1");
    EXPECT_FALSE(std::filesystem::exists(k.dir / "KELVARD.HST"));
}

TEST(Save, WritesBothFilesShowsTheMessagesAndWaitsSixSeconds) {
    KelvardRun k;
    k.session.backend.keep_snapshots();
    // D resets page 1, S saves; the editor ends with status 0.
    EXPECT_EQ(k.run("DS"), 0);
    // The screen shown during the pause, before the final clear.
    const auto& shown = k.session.backend.snapshots().at(k.session.backend.snapshots().size() - 2);
    const auto rows = test::screen_rows(shown);
    EXPECT_EQ(rows[21], std::string(9, ' ') + "Data saved to disk as:  KELVARD.HST");
    EXPECT_EQ(shown.row_colours(22), "7/1*9 15/4*35 7/1*36");
    EXPECT_EQ(rows[22], std::string(9, ' ') + k.dir.game_directory().text + "CONFIG.TXT file has been made");
    EXPECT_EQ(shown.row_colours(23).substr(0, 11), "1/1*9 15/4*") << "the same colours";
    EXPECT_EQ(k.saved_record().bytes, test::default_config().bytes);
    // CONFIG.TXT lines end in "\n\r".
    EXPECT_EQ(test::read_text(k.dir / "CONFIG.TXT").substr(0, 20), "     GENERAL SETUP\n\r");
}

TEST(Save, ThePauseLastsSixSecondsUnlessAKeyEndsIt) {
    {
        KelvardRun k;
        EXPECT_EQ(k.run("S"), 0);
        // With no key, the clock moves exactly the six seconds of the pause.
        EXPECT_EQ(k.session.backend.clock(), std::chrono::seconds(6));
        EXPECT_EQ(test::colour_rows(k.screen()), std::vector<std::string>(25, "7/0*80"));
        EXPECT_EQ(k.rows(), std::vector<std::string>(25, "")) << "the screen is cleared at the end";
        // No D was pressed, so the zero record is saved as 336 zero bytes.
        EXPECT_EQ(test::read_file(k.dir / "KELVARD.HST"), test::Bytes(336, 0));
    }
    {
        KelvardRun k;
        k.session.backend.add_script("S");
        // A key two seconds in ends the pause there.
        k.session.backend.add_key_after(std::chrono::milliseconds(2000), "x");
        EXPECT_EQ(k.session.run([&] { kelvard::run_kelvard(k.session.console, k.dir.game_directory()); }), 0);
        EXPECT_EQ(k.session.backend.clock(), std::chrono::seconds(2));
    }
}

TEST(Save, WithoutADirectoryTheFilesGoToTheCurrentOne) {
    KelvardRun k;
    test::CurrentDirectory here(k.dir.path());
    k.session.backend.add_script("s");
    k.session.backend.keep_snapshots();
    // An empty game directory sends the files to the current one, and the message names no
    // directory.
    EXPECT_EQ(k.session.run([&] { kelvard::run_kelvard(k.session.console, {}); }), 0);
    const auto& shown = k.session.backend.snapshots().at(k.session.backend.snapshots().size() - 2);
    EXPECT_EQ(test::screen_rows(shown)[22], std::string(9, ' ') + "CONFIG.TXT file has been made");
    EXPECT_EQ(test::folder_entries(k.dir.path()), (std::vector<std::string>{"CONFIG.TXT", "KELVARD.HST", "RACE.NM"}))
        << "the report's name lookups make an empty RACE.NM";
}

TEST(Cancel, ShowsTheMessageWaitsThreeSecondsAndWritesNothing) {
    KelvardRun k;
    k.session.backend.add_script("Dc");
    k.session.backend.add_key_after(std::chrono::milliseconds(500), "x");  // ends the pause, the screen stays
    k.session.run([&] { kelvard::run_kelvard(k.session.console, k.dir.game_directory()); });
    // The key at 500 ms ends the pause early.
    EXPECT_EQ(k.session.backend.clock(), std::chrono::milliseconds(500));
    // RACE.NM is tried at start-up, as a lookup opens it: created empty.
    EXPECT_EQ(test::folder_entries(k.dir.path()), std::vector<std::string>{"RACE.NM"}) << "nothing was saved";
    EXPECT_EQ(test::read_file(k.dir / "RACE.NM"), test::Bytes{});
    KelvardRun shown;
    shown.session.backend.add_script("C");
    // A key at 100 s comes too late; the pause stops at three seconds on its own.
    shown.session.backend.add_key_after(std::chrono::seconds(100), "x");
    EXPECT_EQ(shown.session.run([&] { kelvard::run_kelvard(shown.session.console, shown.dir.game_directory()); }), 0);
    EXPECT_EQ(shown.session.backend.clock(), std::chrono::seconds(3));
}

}  // namespace
