// The welcome screen, the race list and the keys the list ignores.

#include <gtest/gtest.h>

#include "tests/quorvine/quorvine_fixture.hpp"

namespace {

using test::QuorvineRun;

// An empty script leaves the program waiting at the welcome screen.
TEST(Welcome, TextAndColours) {
    QuorvineRun q;
    q.write_names(test::sample_names());
    EXPECT_EQ(q.run(""), std::nullopt) << "waits for a key on the welcome screen";

    std::vector<std::string> rows(25);
    rows[0] = " Welcome to Vostrel Name your own race screen";
    rows[1] = "     Version 3.0";
    rows[2] = "    This program is to be used to change the race names";
    rows[3] = "    of any or all the players in the game. The host or";
    rows[4] = "    players can use this program. See DULMARET.DOC for";
    rows[5] = "    more details. The Race Name Data is stored in the";
    rows[6] = "    file RACE.NM";
    rows[8] = "    Please press your favorite key...";
    EXPECT_EQ(q.rows(), rows);

    // Each welcome line is yellow (14) or green (10) as far as its text reaches and colour 7 after
    // it; for example, row 1's 45 characters give 14/0*45.
    std::vector<std::string> colours(25, "7/0*80");
    colours[0] = "14/0*45 7/0*35";
    colours[1] = "14/0*16 7/0*64";
    colours[2] = "10/0*55 7/0*25";
    colours[3] = colours[4] = "10/0*54 7/0*26";
    colours[5] = "10/0*54 7/0*26";  // the blank at the end of the line is written too
    colours[6] = "10/0*16 7/0*64";
    colours[8] = "10/0*37 7/0*43";
    EXPECT_EQ(q.colours(), colours);
    // Row 6's text is 53 characters, so its 54th green cell is the blank written after the text.
    EXPECT_EQ(q.screen().cell(6, 54).byte, ' ');
}

// Q and S do not act here. Every key, function keys and Enter included, only brings up the list
// and leaves RACE.NM untouched.
TEST(Welcome, AnyKeyShowsTheListAndDoesNothingElse) {
    for (const std::string key : {"x", "a", "Q", "S", "<F1>", "<Esc>", "<Enter>"}) {
        QuorvineRun q;
        q.write_names(test::sample_names());
        EXPECT_EQ(q.run(key), std::nullopt) << key << ": still running, at the list";
        EXPECT_EQ(q.rows(), test::list_screen()) << key;
        EXPECT_EQ(test::read_file(q.race_nm()), test::bytes_of(test::sample_names())) << key;
    }
}

// The list is drawn without resetting the welcome text's colour, and the cursor waits at row 22,
// column 1, below the prompt.
TEST(RaceList, RowsColumnsAndColours) {
    QuorvineRun q;
    q.write_names(test::sample_names());
    EXPECT_EQ(q.run("x"), std::nullopt);
    EXPECT_EQ(q.rows(), test::list_screen());
    // Cleared in the welcome text's green, so the empty cells carry it.
    EXPECT_EQ(q.colours(), test::list_colours(10));
    EXPECT_EQ(q.screen().cursor_row(), 22);
    EXPECT_EQ(q.screen().cursor_column(), 1);
}

// Lowercase q, uppercase A and B, 0, c, z, the blank and the special keys are read at the list and
// change nothing.
TEST(RaceList, OtherKeysChangeNothingAndMakeNoSound) {
    QuorvineRun q;
    q.write_names(test::sample_names());
    EXPECT_EQ(q.run("x"
                    "q"
                    "A"
                    "B"
                    "0"
                    "c"
                    "z"
                    " "
                    "<Up><Down><PgDn><F1><Esc><Enter><Bs><Tab><Del>"),
              std::nullopt);
    EXPECT_EQ(q.rows(), test::list_screen());
    EXPECT_EQ(q.colours(), test::list_colours(10));
    // There is no beep and no key left over, so each key was read and ignored rather than left
    // waiting.
    EXPECT_EQ(q.session.backend.beeps(), 0);
    EXPECT_EQ(q.session.backend.keys_left(), 0u);
    EXPECT_EQ(test::read_file(q.race_nm()), test::bytes_of(test::sample_names()));
}

TEST(RaceList, StoredBytesEachTakeOneCellEvenLineEnds) {
    // Control bytes, escape, line ends and high bytes in the fields: each
    // shows as its glyph in its own cell and the columns hold.
    race_names::NameTable t = test::sample_names();
    std::string long_name, plural, adjective;
    // Bytes 0 to 29 fill the 30-byte long name exactly.
    for (int b = 0; b < 30; ++b) long_name += static_cast<char>(b);
    plural = "\x1b[2J\x1b]0;t\x07\n\r\n\r\x7f\x80\x9b\xc9\xcd\xbb";  // 20 bytes, the field width
    ASSERT_EQ(plural.size(), 20u);
    // Bytes 244 to 255, twelve of them, fill the adjective.
    for (int b = 244; b < 256; ++b) adjective += static_cast<char>(b);
    t.set_field(1, race_names::NameForm::long_name, long_name);
    t.set_field(1, race_names::NameForm::plural, plural);
    t.set_field(1, race_names::NameForm::adjective, adjective);
    // Race 11 gets 12 newlines and 30 carriage returns, and each must still take exactly one cell.
    t.set_field(11, race_names::NameForm::adjective, std::string(12, '\n'));
    t.set_field(11, race_names::NameForm::long_name, std::string(30, '\r'));

    QuorvineRun q;
    q.write_names(t);
    EXPECT_EQ(q.run("x"), std::nullopt);
    auto race_rows = test::sample_list_rows;
    race_rows[0] = "1 :  " + long_name + " " + plural + " " + adjective;
    // Race 11's plural is unchanged and padded to 20 cells before the adjective's newlines.
    race_rows[10] = "b :  " + std::string(30, '\r') + " Meridians            " + std::string(12, '\n');
    EXPECT_EQ(q.rows(), test::list_screen(race_rows));
    EXPECT_EQ(q.colours(), test::list_colours(10));

    // Saving without an edit writes the same bytes back.
    EXPECT_EQ(q.run("xS"), 0);
    // The saved file is equal byte for byte, control bytes included.
    EXPECT_EQ(test::read_file(q.race_nm()), test::bytes_of(t));
}

}  // namespace
