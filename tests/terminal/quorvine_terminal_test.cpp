// quorvine in a real terminal: the list and the entries in their colours,
// escape sequences, C1 controls and every byte above 127 in RACE.NM drawn
// as glyphs, a race renamed through the three line entries, and RACE.NM as
// S leaves it.

#include <gtest/gtest.h>

#include <tuple>

#include "race_names/race_names.hpp"
#include "tests/support/name_tables.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux.hpp"
#include "text/cp437.hpp"

namespace {

using race_names::NameForm;

/// The background of every cell from first to last, and the foreground and
/// blink of those that show a character (a blank shows neither).
void expect_colours(const test::CapturedRow& row, int first, int last, int fg, int bg, bool blink, const char* what) {
    // Columns are 1-based and the range includes last.
    for (int c = first; c <= last; ++c) {
        const auto& cell = row[static_cast<std::size_t>(c - 1)];
        EXPECT_EQ(cell.background, test::terminal_background(bg)) << what << " column " << c;
        // A blank has no glyph, so only its background is checked.
        if (cell.glyph == " ") continue;
        EXPECT_EQ(cell.foreground, test::terminal_foreground(fg)) << what << " column " << c;
        EXPECT_EQ(cell.blink, blink) << what << " column " << c;
    }
}

bool row_starts_with(const std::vector<std::string>& rows, std::size_t row, const std::string& prefix) {
    // A missing row counts as no match, so the test reports a failure instead of indexing past the
    // end.
    return rows.size() > row && rows[row].rfind(prefix, 0) == 0;
}

TEST(QuorvineTerminal, RenamesARaceAndSaves) {
    race_names::NameTable names;
    names.set_field(1, NameForm::long_name, "The Amber Conclave");
    names.set_field(2, NameForm::long_name, "The Veyl Ascendancy");
    names.set_field(2, NameForm::plural, "Veyl");
    names.set_field(2, NameForm::adjective, "Veylan");
    // Sequences that would clear the screen and colour it red if they
    // reached the terminal as they stand.
    names.set_field(5, NameForm::long_name, "\x1b[2J\x1b[31mRed\x1b[0m Fleet");
    names.set_field(5, NameForm::plural, "Lanterners");
    test::TempDir dir;
    test::write_file(dir / "RACE.NM", test::bytes_of(names));

    // The single-quoted program path, with any arguments after it, forms one command line for
    // tmux.
    test::Tmux tmux("'" + test::built_program("quorvine").string() + "'", dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Please press your favorite key..."));
    tmux.keys({"Space"});
    ASSERT_TRUE(tmux.wait_for_text("Choose race to change:"));
    auto rows = tmux.capture();
    // The full 25-row screen, with a blank top row.
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], "");
    EXPECT_TRUE(row_starts_with(rows, 3, "1 :  The Amber Conclave")) << rows[3];
    // Race 5 is on row 8: each ESC byte is drawn as the glyph the expectation names, and the rest
    // of each sequence appears as plain text.
    EXPECT_TRUE(row_starts_with(rows, 7, "5 :  \u2190[2J\u2190[31mRed\u2190[0m Fleet         Lanterners")) << rows[7];

    tmux.keys({"2"});
    ASSERT_TRUE(tmux.wait_for_text("  Enter New Long form of Race Name ?"));
    tmux.text("The Veyl Reborn");
    ASSERT_TRUE(tmux.wait_for_text("Enter New Long form of Race Name ? The Veyl Reborn"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("  Enter Plural form of Race Name ?"));
    // Checked before the plural is typed, so the list must show the new long name as soon as Enter
    // is pressed.
    EXPECT_TRUE(row_starts_with(tmux.capture(), 4, "2 :  The Veyl Reborn ")) << "the list shows the new name at once";
    tmux.text("Reborn Veyl");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("  Enter Adjective form of Race Name ?"));
    tmux.text("Rebornish");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Choose race to change:"));
    tmux.keys({"S"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);

    // The expected file is the original table with only race 2's three fields replaced; race 5's
    // bytes have to come back unchanged.
    names.set_field(2, NameForm::long_name, "The Veyl Reborn");
    names.set_field(2, NameForm::plural, "Reborn Veyl");
    names.set_field(2, NameForm::adjective, "Rebornish");
    EXPECT_EQ(test::read_file(dir / "RACE.NM"), test::bytes_of(names));
}

TEST(QuorvineTerminal, WorksOnTheGameDirectoryGiven) {
    race_names::NameTable names;
    names.set_field(1, NameForm::long_name, "The Amber Conclave");
    test::TempDir dir;
    std::filesystem::create_directory(dir / "Game");
    test::write_file(dir / "Game" / "RACE.NM", test::bytes_of(names));

    // The name in another case, as on the host's own machine.
    test::Tmux tmux("'" + test::built_program("quorvine").string() + "' game", dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Please press your favorite key..."));
    tmux.keys({"Space"});
    ASSERT_TRUE(tmux.wait_for_text("1 :  The Amber Conclave"));
    tmux.keys({"s"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);
    EXPECT_EQ(test::read_file(dir / "Game" / "RACE.NM"), test::bytes_of(names));
    // The program, given the name in another case, writes only inside Game and creates nothing
    // beside it.
    EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"Game"}) << "nothing in the current directory";
}

std::string glyphs(std::string_view bytes) {
    std::string out;
    // Each byte is mapped on its own, as unsigned so that 128 to 255 stay positive, controls
    // included.
    for (char b : bytes) out += text::cp437_utf8(static_cast<unsigned char>(b));
    return out;
}

std::string without_trailing_blanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

/// A list row as quorvine draws it: every byte of the three fields.
std::string list_row(const race_names::NameTable& names, int race) {
    // Races 10 and 11 are chosen with 'a' and 'b'.
    const char* keys = "123456789ab";
    // The three fields are joined by single spaces and trailing blanks are dropped, to match the
    // captured row.
    return without_trailing_blanks(
        std::string(1, keys[race - 1]) + " :  " + glyphs(names.field(race, NameForm::long_name)) + " " +
        glyphs(names.field(race, NameForm::plural)) + " " + glyphs(names.field(race, NameForm::adjective)));
}

void write_names(const test::TempDir& dir, const race_names::NameTable& names) {
    test::write_file(dir / "RACE.NM", test::bytes_of(names));
}

std::string quorvine() { return "'" + test::built_program("quorvine").string() + "'"; }

TEST(QuorvineTerminal, ControlsAndHighBytesInNamesShowAsGlyphs) {
    race_names::NameTable names;
    // As they stand, these would set the window title, clear the screen,
    // colour it, start a device control string, ring the bell, move the
    // cursor or break the rows.
    names.set_field(1, NameForm::long_name, "\x1b]0;pwned\x07Osc Folk");
    names.set_field(1, NameForm::plural, "\x1b]2;t\x1b\\Oscs");
    names.set_field(2, NameForm::long_name,
                    "\x9b"
                    "2J\x9b"
                    "31mC1 Reds\x9b"
                    "0m");
    names.set_field(3, NameForm::long_name,
                    "\x90q\x9c\x9d"
                    "0;x\x9c\x84\x85\x8d\x8e\x8f");
    names.set_field(4, NameForm::long_name, "Line\nBreak\rHere\x07\x08\x09\x0b\x0c\x7f");
    // The length is given because of the leading NUL, which would otherwise end the literal.
    names.set_field(4, NameForm::adjective, std::string("\0\x01\x1b\x1b[H", 6));
    // Every byte from 128 to 255, through the fields of races 9 to 11.
    std::string high;
    for (int b = 128; b < 256; ++b) high += static_cast<char>(b);
    std::size_t used = 0;
    // Chunks of 30, 20 and 12: race 9 takes bytes 128 to 189 and race 10 the next 62; race 11's
    // long name gets the last 4, and its other fields stay unset once used passes 128.
    for (int race = 9; race <= 11; ++race) {
        for (auto [form, width] :
             {std::pair{NameForm::long_name, 30u}, {NameForm::plural, 20u}, {NameForm::adjective, 12u}}) {
            if (used < high.size()) names.set_field(race, form, high.substr(used, width));
            used += width;
        }
    }
    ASSERT_GE(used, high.size());
    test::TempDir dir;
    write_names(dir, names);

    test::Tmux tmux(quorvine(), dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Please press your favorite key..."));
    // Read before the list is drawn, so a later title set by a name would show as a difference.
    const std::string pane_title = tmux.display("#{pane_title}");
    tmux.keys({"Space"});
    ASSERT_TRUE(tmux.wait_for_text("Choose race to change:"));
    const auto rows = tmux.capture();
    ASSERT_EQ(rows.size(), 25u);
    // The header rows, the rows between race 11 and the menu, and the rows around the prompt stay
    // empty.
    for (int r : {0, 1, 2, 14, 15, 16, 19, 21, 22, 23, 24})
        EXPECT_EQ(rows[static_cast<std::size_t>(r)], "") << "row " << r + 1;
    for (int race = 1; race <= 11; ++race)
        EXPECT_EQ(rows[static_cast<std::size_t>(race + 2)], list_row(names, race)) << "race " << race;
    EXPECT_EQ(rows[17], "S : Save Data and Quit");
    EXPECT_EQ(rows[18], "Q : Quit ( don't save )");
    EXPECT_EQ(rows[20], "  Choose race to change:");
    // Row 12 is race 9, whose long name begins with bytes 128, 129 and 130.
    EXPECT_EQ(rows[11].find("9 :  \u00C7\u00FC\u00E9"), 0u) << "128, 129 and 130 as their glyphs";

    // The list in its colours, whatever the names held.
    const auto cells = test::parse_capture(tmux.capture(true));
    for (int race = 1; race <= 11; ++race) {
        // Column ranges with their colours: the key, then long name, plural and adjective, 30, 20
        // and 12 columns wide.
        for (const auto& [first, last, pc] : {std::tuple{1, 1, 15}, {6, 35, 10}, {37, 56, 14}, {58, 69, 12}}) {
            for (int c = first; c <= last; ++c) {
                const auto& cell = cells[static_cast<std::size_t>(race + 2)][static_cast<std::size_t>(c - 1)];
                if (cell.glyph == " ") continue;
                EXPECT_EQ(cell.foreground, test::terminal_foreground(pc)) << "race " << race << " column " << c;
                EXPECT_EQ(cell.background, test::terminal_background(0)) << "race " << race << " column " << c;
                EXPECT_FALSE(cell.blink) << "race " << race << " column " << c;
            }
        }
    }
    EXPECT_EQ(tmux.display("#{pane_title}"), pane_title) << "no name set the window title";
    // "0" means no window bell was flagged.
    EXPECT_EQ(tmux.display("#{window_bell_flag}"), "0") << "no name rang the bell";
    tmux.keys({"Q"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);
}

TEST(QuorvineTerminal, ListAndEntriesInTheirColours) {
    race_names::NameTable names;
    names.set_field(1, NameForm::long_name, "The Amber Conclave");
    names.set_field(1, NameForm::plural, "Ambers");
    names.set_field(1, NameForm::adjective, "Amber");
    test::TempDir dir;
    write_names(dir, names);
    test::Tmux tmux(quorvine(), dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Please press your favorite key..."));
    auto cells = test::parse_capture(tmux.capture(true));
    // On the welcome screen, the title is on row 1 and the text on row 3.
    expect_colours(cells[0], 2, 44, 14, 0, false, "welcome title");
    expect_colours(cells[2], 5, 55, 10, 0, false, "welcome text");

    tmux.keys({"Escape"});  // any key leaves the welcome screen, Escape too
    ASSERT_TRUE(tmux.wait_for_text("Choose race to change:"));
    cells = test::parse_capture(tmux.capture(true));
    expect_colours(cells[3], 1, 4, 15, 0, false, "race key");
    expect_colours(cells[3], 5, 35, 10, 0, false, "long name");
    expect_colours(cells[3], 36, 56, 14, 0, false, "plural name");
    expect_colours(cells[3], 57, 69, 12, 0, false, "adjective");
    expect_colours(cells[17], 1, 22, 10, 0, false, "save line");
    expect_colours(cells[18], 1, 23, 10, 0, false, "quit line");
    expect_colours(cells[20], 3, 24, 7, 0, true, "choose line, blinking");

    // Each entry: the label in 15, "? " and the typing in the form's colour.
    struct Entry {
        const char* label;
        int colour;
    };
    for (const Entry& e : {Entry{"  Enter New Long form of Race Name ? Crimson Accord", 10},
                           Entry{"  Enter Plural form of Race Name ? Crimsons", 14},
                           Entry{"  Enter Adjective form of Race Name ? Crimson", 12}}) {
        const std::string row(e.label);
        const std::size_t mark = row.find('?');
        // Only the first entry needs a key to choose race 1; each later prompt follows the Enter
        // before it.
        if (e.colour == 10) tmux.keys({"1"});
        // For the long form, mark is 35, so the wait is for the prompt up to "?" and the typing is
        // "Crimson Accord".
        ASSERT_TRUE(tmux.wait_for_text(row.substr(0, mark + 1))) << e.label;
        tmux.text(row.substr(mark + 2));
        // Waits for the whole row, typing included, so the echo is drawn before its colours are
        // read.
        ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>& r) { return r.size() > 20 && r[20] == row; }))
            << e.label;
        cells = test::parse_capture(tmux.capture(true));
        // The label runs from column 3 to the column before "?"; "? " and the typing follow in the
        // form's colour.
        expect_colours(cells[20], 3, static_cast<int>(mark), 15, 0, false, e.label);
        expect_colours(cells[20], static_cast<int>(mark) + 1, static_cast<int>(row.size()), e.colour, 0, false,
                       e.label);
        tmux.keys({"Enter"});
    }
    ASSERT_TRUE(tmux.wait_for_text("Choose race to change:"));
    ASSERT_TRUE(tmux.wait_for_text("1 :  Crimson Accord                 Crimsons             Crimson"));
    tmux.keys({"Q"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);
    // The file must still hold the names written at the start, though the list showed the new
    // ones.
    EXPECT_EQ(test::read_file(dir / "RACE.NM"), test::bytes_of(names)) << "Q saves nothing";
}

}  // namespace
