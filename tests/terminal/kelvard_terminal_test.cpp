// kelvard in a real terminal: the frame and the prompts in their colours as
// the terminal shows them, the page keys, race names full of escape bytes
// shown as glyphs, the help panel and the search, and what S and C leave on
// disk.

#include <gtest/gtest.h>

#include <filesystem>

#include "race_names/race_names.hpp"
#include "tests/support/name_tables.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux.hpp"

namespace {

namespace fs = std::filesystem;
using test::terminal_background;
using test::terminal_foreground;

/// A copy of the sample game directory.
struct Game {
    test::TempDir dir;
    // The sample game is copied so that the files kelvard writes land in the temporary folder and
    // not in the source tree.
    Game() {
        for (const auto& f : fs::directory_iterator(fs::path(VOSTREL_SOURCE_DIR) / "examples" / "game"))
            fs::copy_file(f.path(), dir / f.path().filename().string());
    }
    // The command line that Tmux hands to sh: the built kelvard with the game folder as its one
    // argument.
    [[nodiscard]] std::string command() const {
        return test::built_program("kelvard").string() + " " + dir.path().string();
    }
};

// rfind from position 0 matches only at the start of a row, so a prefix found further in does not
// count.
bool has_row(const std::vector<std::string>& rows, const std::string& prefix) {
    for (const auto& r : rows) {
        if (r.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

/// The background of every cell from first to last, and the foreground of
/// those that show a character (a blank shows none).
void expect_colours(const test::CapturedRow& row, int first, int last, int fg, int bg, const char* what) {
    // Columns count from 1 against a row indexed from 0; a blank cell has only its background
    // checked, since it shows no foreground colour.
    for (int c = first; c <= last; ++c) {
        const auto& cell = row[static_cast<std::size_t>(c - 1)];
        EXPECT_EQ(cell.background, terminal_background(bg)) << what << " column " << c;
        if (cell.glyph != " ") {
            EXPECT_EQ(cell.foreground, terminal_foreground(fg)) << what << " column " << c;
        }
    }
}

// Rows count from 0 here: cells[0] is the header on screen row 1, cells[3] the first setting line
// on row 4 under the highlight bar, which ends at column 79, and cells[24] the help bar on row 25.
TEST(KelvardTerminal, FrameColoursAndPageKeys) {
    Game game;
    test::Tmux tmux(game.command(), game.dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b Configure Program"));
    // Captured with escapes so that parse_capture can read back the colours; it makes 80 cells of
    // each row.
    const auto cells = test::parse_capture(tmux.capture(true));
    ASSERT_EQ(cells.size(), 25u);
    expect_colours(cells[0], 20, 53, 14, 1, "header");
    expect_colours(cells[3], 1, 79, 7, 12, "highlight bar");
    expect_colours(cells[3], 80, 80, 7, 1, "beyond the bar");
    expect_colours(cells[4], 1, 80, 7, 1, "plain line");
    expect_colours(cells[24], 1, 80, 14, 2, "help bar");
    // The plain capture drops trailing blanks, so whole rows can be compared with exact strings.
    const auto rows = tmux.capture();
    EXPECT_EQ(rows[24], " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel");
    EXPECT_EQ(rows[3], " Recycle rate of colonizing ships  60  %");

    tmux.keys({"PageDown"});
    ASSERT_TRUE(tmux.wait_for_text("Ground Combat Attack Ratios"));
    // From the first line of page 2, two Downs move the bar to the third line on screen row 6; the
    // wait also requires row 4 back in the page colour, since for a moment both rows can show the
    // bar.
    tmux.keys({"Down", "Down"});
    ASSERT_TRUE(tmux.wait_for(
        [](const std::vector<std::string>& r) {
            const auto c = test::parse_capture(r);
            return c.size() == 25 && c[5][0].background == terminal_background(12) &&
                   c[3][0].background == terminal_background(1);
        },
        std::chrono::seconds(10), true))
        << "the third line of page 2 is highlighted";
    EXPECT_TRUE(has_row(tmux.capture(), " The Orrin Collective ground combat ratio"));

    // C cancels and shows the message; the x after it ends the pause before the program exits.
    tmux.keys({"C"});
    ASSERT_TRUE(tmux.wait_for_text("Changes NOT saved Exiting program"));
    tmux.keys({"x"});  // ends the pause early
    // The exit status comes from the status file that the pane's shell writes once kelvard ends.
    EXPECT_EQ(tmux.wait_for_exit(), 0);
}

/// Waits until the cells of `row` (from 1), columns first to last, are in
/// fg on bg; checks them and returns whether they came.
bool wait_for_colours(const test::Tmux& tmux, int row, int first, int last, int fg, int bg, const char* what) {
    // Polls with escapes until every cell in the range is in fg on bg; a capture without exactly
    // 25 rows counts as not ready.
    const bool came = tmux.wait_for(
        [&](const std::vector<std::string>& r) {
            const auto c = test::parse_capture(r);
            if (c.size() != 25) return false;
            for (int col = first; col <= last; ++col) {
                // row and col count from 1 and are turned into indices.
                const auto& cell = c[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
                if (cell.background != terminal_background(bg) ||
                    (cell.glyph != " " && cell.foreground != terminal_foreground(fg)))
                    return false;
            }
            return true;
        },
        std::chrono::seconds(10), true);
    // On time-out the screen is captured once more so that expect_colours names each column in the
    // wrong colour, and ADD_FAILURE records the failure even when this last capture happens to be
    // right.
    if (!came) {
        const auto cells = test::parse_capture(tmux.capture(true));
        if (cells.size() == 25) expect_colours(cells[static_cast<std::size_t>(row - 1)], first, last, fg, bg, what);
        ADD_FAILURE() << what << " did not come in " << fg << " on " << bg;
    }
    return came;
}

// Enter opens a number entry on screen row 23, which is index 22 in captures and cells.
TEST(KelvardTerminal, EnterPromptsInTheirColours) {
    Game game;
    test::Tmux tmux(game.command(), game.dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b Configure Program"));

    // A number entry: the prompt 10 on 0, the digits typed 12 on 0.
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& r) {
        // The exact comparison holds because capture-pane drops the blanks after the prompt text.
        return r.size() > 22 && r[22] == " Recycle rate of colonizing ships";
    }));
    ASSERT_TRUE(wait_for_colours(tmux, 23, 1, 80, 10, 0, "number prompt row"));
    tmux.text("45");
    // The prompt text fills columns 1-33, so after the blank in column 34 the digits 45 land in
    // columns 35-36, the range checked next.
    ASSERT_TRUE(tmux.wait_for_text(" Recycle rate of colonizing ships 45"));
    ASSERT_TRUE(wait_for_colours(tmux, 23, 35, 36, 12, 0, "digits typed"));
    expect_colours(test::parse_capture(tmux.capture(true))[22], 1, 34, 10, 0, "number prompt");
    tmux.keys({"Enter"});
    // Once the entry closes, the setting shows in the page's own format, with two blanks before
    // and after the value.
    ASSERT_TRUE(tmux.wait_for_text(" Recycle rate of colonizing ships  45  %"));
    ASSERT_TRUE(wait_for_colours(tmux, 23, 1, 80, 7, 1, "row 23 after the entry"));

    // A yes/no question: the prompt 10 on 0, " (Yes or No)?" 12 on 0.
    tmux.keys({"Down", "Down", "Enter"});
    // Two Downs from the first line reach the mine fields line, and Enter asks its yes/no question
    // on row 23; the 13 characters of " (Yes or No)?" fill columns 35-47.
    ASSERT_TRUE(tmux.wait_for_text(" Mine fields                       (Yes or No)?"));
    ASSERT_TRUE(wait_for_colours(tmux, 23, 35, 47, 12, 0, "yes/no question"));
    const auto cells = test::parse_capture(tmux.capture(true));
    expect_colours(cells[22], 1, 34, 10, 0, "yes/no prompt");
    // cells[5] is screen row 6, where the bar stays on the setting being asked about.
    expect_colours(cells[5], 1, 79, 7, 12, "the highlight bar stays while the prompt waits");
    tmux.keys({"n"});
    ASSERT_TRUE(tmux.wait_for_text(" Mine fields                       NO"));
    ASSERT_TRUE(wait_for_colours(tmux, 23, 1, 80, 7, 1, "row 23 after the answer"));
    tmux.keys({"C"});
    ASSERT_TRUE(tmux.wait_for_text("Changes NOT saved"));
    tmux.keys({"x"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);
}

TEST(KelvardTerminal, EscapeBytesInRaceNamesShowAsGlyphsOnPagesAndPrompts) {
    using race_names::NameForm;
    Game game;
    race_names::NameTable names;
    // Each would clear the screen, colour it, set the window title, ring
    // the bell, switch to line drawing or make the terminal answer with
    // keys, if it reached the terminal as it stands.
    names.set_field(1, NameForm::long_name, "\x1b[2J\x1b[41mWiped\x1b[0m");
    names.set_field(2, NameForm::long_name, "\x1b]0;pwned\x07Kin\x1b\\");
    names.set_field(3, NameForm::long_name,
                    "\x9b"
                    "2J\x84\x8d Drift \xe9\xff");
    names.set_field(4, NameForm::long_name,
                    "\x0e\x0f\x1b(0lqk\x1b"
                    "c\x7f");
    names.set_field(1, NameForm::plural, "\x1b[6n\x1b[c\x1bZ");
    names.set_field(2, NameForm::plural, "\x1bP1;2|x\x1b\\Veyl");
    // The table is written as RACE.NM before kelvard starts, so it reads these names.
    test::write_file(game.dir / "RACE.NM", test::bytes_of(names));
    // As the lookup gives them: bytes below 12 and above 127 blank, then trimmed.
    const std::vector<std::pair<std::string, std::string>> long_rows = {
        {" \u2190[2J\u2190[41mWiped\u2190[0m ground combat ratio", "race 1"},
        {" \u2190]0;pwned Kin\u2190\\ ground combat ratio", "race 2"},
        {" 2J   Drift ground combat ratio", "race 3"},
        {" \u266B\u263C\u2190(0lqk\u2190c\u2302 ground combat ratio", "race 4"},
    };
    // The plural forms appear only on page 4, the long names on page 2.
    const std::vector<std::pair<std::string, std::string>> plural_rows = {
        {" \u2190[6n\u2190[c\u2190Z free starbase fighters", "race 1"},
        {" \u2190P1;2|x\u2190\\Veyl free starbase fighters", "race 2"},
    };
    test::Tmux tmux(game.command(), game.dir.path());
    // Each predicate keeps a reference to wanted, so the vector passed in must live as long as the
    // predicate; long_rows and plural_rows do, for the whole test.
    auto shows_rows = [](const std::vector<std::pair<std::string, std::string>>& wanted) {
        return [&wanted](const std::vector<std::string>& r) {
            if (r.size() != 25) return false;
            for (std::size_t i = 0; i < wanted.size(); ++i) {
                // Wanted row i is screen row 4 + i, and only its start is matched, since the value
                // follows on the same row.
                if (r[3 + i].rfind(wanted[i].first, 0) != 0) return false;
            }
            return true;
        };
    };
    // Compares only the first wanted.first.size() bytes of each row, so the settings' values
    // beyond the names are not checked.
    auto expect_rows = [&](const std::vector<std::pair<std::string, std::string>>& wanted) {
        const auto rows = tmux.capture();
        ASSERT_EQ(rows.size(), 25u);
        for (std::size_t i = 0; i < wanted.size(); ++i)
            EXPECT_EQ(rows[3 + i].substr(0, wanted[i].first.size()), wanted[i].first) << wanted[i].second;
    };
    // The frame is checked after each change so that an escape in a name that reached the terminal
    // would show up as a wiped header, a moved help bar or recoloured plain rows (indices 4, 5, 6,
    // 14 and 21).
    auto expect_frame = [&](const char* what) {
        const auto cells = test::parse_capture(tmux.capture(true));
        ASSERT_EQ(cells.size(), 25u);
        expect_colours(cells[0], 20, 53, 14, 1, what);
        expect_colours(cells[3], 1, 79, 7, 12, what);
        expect_colours(cells[24], 1, 80, 14, 2, what);
        for (int r : {4, 5, 6, 14, 21}) expect_colours(cells[static_cast<std::size_t>(r)], 1, 80, 7, 1, what);
        const auto rows = tmux.capture();
        // The header row is exact: 24 blanks, then the title.
        EXPECT_EQ(rows[0], std::string(24, ' ') + "Host 3.20b Configure Program") << what;
        EXPECT_EQ(rows[24], " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel") << what;
    };

    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b Configure Program"));
    // The title is recorded before any name is shown; the OSC 0 in race 2's name would change it.
    const std::string pane_title = tmux.display("#{pane_title}");

    tmux.keys({"PageDown"});
    ASSERT_TRUE(tmux.wait_for(shows_rows(long_rows))) << "page 2";
    expect_rows(long_rows);
    expect_frame("page 2");

    // The prompt of race 1 carries its name, in the prompt's colours.
    tmux.keys({"Enter"});
    // Race 1's prompt shows the same text as its page row, and r[22] must equal it exactly, which
    // holds because capture-pane drops trailing blanks.
    const std::string prompt = long_rows[0].first;  // capture-pane leaves out trailing blanks
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>& r) { return r.size() == 25 && r[22] == prompt; }))
        << "the prompt of race 1";
    ASSERT_TRUE(wait_for_colours(tmux, 23, 1, 80, 10, 0, "the prompt with the name"));
    // 7 entered for race 1 is the value read back from the saved record at the end of the test.
    tmux.text("7");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text(long_rows[0].first));
    ASSERT_TRUE(wait_for_colours(tmux, 23, 1, 80, 7, 1, "row 23 after the entry"));
    expect_frame("page 2 after the entry");

    // Two more PageDowns go from page 2 to page 4, where the plurals are.
    tmux.keys({"PageDown", "PageDown"});
    ASSERT_TRUE(tmux.wait_for(shows_rows(plural_rows))) << "page 4";
    expect_rows(plural_rows);
    expect_frame("page 4");

    EXPECT_EQ(tmux.display("#{pane_title}"), pane_title) << "no name set the window title";
    // The BEL inside race 2's name would set the window's bell flag.
    EXPECT_EQ(tmux.display("#{window_bell_flag}"), "0") << "no name rang the bell";
    tmux.keys({"S"});
    ASSERT_TRUE(tmux.wait_for_text("Data saved to disk as:  KELVARD.HST"));
    tmux.keys({"x"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);
    // Byte 14 of the saved record is race 1's ground combat ratio, which must be the 7 typed.
    EXPECT_EQ(test::read_file(game.dir / "KELVARD.HST")[14], 7) << "race 1's ground combat ratio";
}

TEST(KelvardTerminal, CancelWritesNothing) {
    Game game;
    // Folder entries and record bytes are taken before kelvard starts, to compare after it exits.
    const auto before = test::folder_entries(game.dir.path());
    const auto record = test::read_file(game.dir / "KELVARD.HST");
    test::Tmux tmux(game.command(), game.dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b Configure Program"));
    // d, the Defaults key of the help bar, comes before a lower-case c, so the cancel happens
    // after a change that must not reach disk.
    tmux.keys({"d", "c"});
    ASSERT_TRUE(tmux.wait_for_text("Changes NOT saved"));
    tmux.keys({"x"});  // ends the pause early
    EXPECT_EQ(tmux.wait_for_exit(), 0);
    // Both the folder's entries and the record's bytes must be unchanged: the cancel neither
    // writes nor adds a file.
    EXPECT_EQ(test::folder_entries(game.dir.path()), before);
    EXPECT_EQ(test::read_file(game.dir / "KELVARD.HST"), record);
}

// 55 goes into the recycle rate, then two Downs reach the mine fields question, answered n; the
// save writes KELVARD.HST and CONFIG.TXT.
TEST(KelvardTerminal, TwoSettingsChangedWithEnterAndSaved) {
    Game game;
    test::Tmux tmux(game.command(), game.dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b Configure Program"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for(
        [](const std::vector<std::string>& r) { return r.size() > 22 && r[22].rfind(" Recycle", 0) == 0; }));
    tmux.text("55");
    tmux.keys({"Enter", "Down", "Down", "Enter"});
    ASSERT_TRUE(tmux.wait_for_text("(Yes or No)?"));
    tmux.keys({"n"});
    ASSERT_TRUE(tmux.wait_for_text(" Mine fields                       NO"));
    tmux.keys({"S"});
    ASSERT_TRUE(tmux.wait_for_text("Data saved to disk as:  KELVARD.HST"));
    EXPECT_TRUE(tmux.wait_for_text("CONFIG.TXT file has been made"));
    tmux.keys({"x"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);

    const auto record = test::read_file(game.dir / "KELVARD.HST");
    // The record is 336 bytes; byte 0 holds the recycle rate 55 and byte 4 the mine fields answer,
    // 0 for NO.
    ASSERT_EQ(record.size(), 336u);
    EXPECT_EQ(record[0], 55);
    EXPECT_EQ(record[4], 0);
    const std::string report = test::read_text(game.dir / "CONFIG.TXT");
    // The report writes one blank before the %, where the page shows two, and ends each line with
    // "\n\r".
    EXPECT_NE(report.find(" Recycle rate of colonizing ships  55 %\n\r"), std::string::npos);
    EXPECT_NE(report.find(" Mine fields                       NO\n\r"), std::string::npos);
}

TEST(KelvardTerminal, HelpPanelAndSearch) {
    Game game;
    test::Tmux tmux(game.command(), game.dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b Configure Program"));
    // Captured with escapes so that the comparisons after the panel and the search also cover
    // every colour.
    const auto page_one = tmux.capture(true);
    // Waits until the whole capture, escapes included, equals screen, so any leftover cell or
    // colour keeps it waiting.
    auto shows = [&](const std::vector<std::string>& screen) {
        return tmux.wait_for([&](const std::vector<std::string>& r) { return r == screen; }, std::chrono::seconds(10),
                             true);
    };

    // F1: the panel, framed in line drawing, black on grey over the blue page.
    tmux.keys({"F1"});
    ASSERT_TRUE(tmux.wait_for_text("Name         colonizer_recycle_rate"));
    ASSERT_TRUE(tmux.wait_for_text("CONFIG.TXT line 2, as it would be written now:"));
    auto rows = tmux.capture();
    // " O" takes 2 bytes and the corner character 3 more in UTF-8, so substr(0, 5) covers the
    // first three columns.
    EXPECT_EQ(rows[4].substr(0, 5), " O\u2554") << "the frame's corner in column 3";
    EXPECT_EQ(rows[24], " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel");
    auto cells = test::parse_capture(tmux.capture(true));
    ASSERT_EQ(cells.size(), 25u);
    // Panel row 8 is in colour 0 on 7 over columns 19-40, while columns 1-2 of the same row keep
    // the page's 7 on 1.
    expect_colours(cells[7], 19, 40, 0, 7, "panel text");
    expect_colours(cells[7], 1, 2, 7, 1, "the page beside the panel");
    expect_colours(cells[24], 1, 80, 14, 2, "help bar");
    tmux.keys({"x"});
    EXPECT_TRUE(shows(page_one)) << "the page as it was, after any key";

    // /: type, choose, go there.
    tmux.keys({"/"});
    ASSERT_TRUE(tmux.wait_for_text("Find a setting"));
    tmux.text("planet");
    // Six settings match "planet"; the chosen match on screen row 8 is 15 on 1, the next one on
    // row 9 is 0 on 7.
    ASSERT_TRUE(tmux.wait_for_text("6 settings match"));
    cells = test::parse_capture(tmux.capture(true));
    ASSERT_EQ(cells.size(), 25u);
    expect_colours(cells[7], 2, 79, 15, 1, "the chosen match");
    expect_colours(cells[8], 2, 79, 0, 7, "the next match");
    tmux.keys({"Down", "Down", "Enter"});
    ASSERT_TRUE(tmux.wait_for_text(" Ranges and rates I"));
    ASSERT_TRUE(wait_for_colours(tmux, 10, 1, 79, 7, 4, "line 7 highlighted"));
    EXPECT_TRUE(has_row(tmux.capture(), " Planetary 'NUK' friendly codes"));
    // Kept with escapes so that leaving the second search can be checked against this exact
    // screen.
    const auto page_eight = tmux.capture(true);

    // Escape: back with nothing changed.
    tmux.keys({"/"});
    ASSERT_TRUE(tmux.wait_for_text("Find a setting"));
    tmux.text("xyz");
    // A search with no match, left with Escape, must bring back the page as it stood, colours
    // included.
    ASSERT_TRUE(tmux.wait_for_text("No setting matches"));
    tmux.keys({"Escape"});
    EXPECT_TRUE(shows(page_eight)) << "the page as it was, after Escape";

    tmux.keys({"C"});
    ASSERT_TRUE(tmux.wait_for_text("Changes NOT saved"));
    tmux.keys({"x"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);
}

}  // namespace
