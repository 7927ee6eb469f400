// Renaming a race: the race keys, the three entries with their labels and
// colours, and what an entry does to the field.

#include <gtest/gtest.h>

#include "tests/quorvine/quorvine_fixture.hpp"

namespace {

using race_names::NameForm;
using test::QuorvineRun;

/// The sample list rows with one race's long name replaced.
std::vector<std::string> with_long_name(int race, std::string_view name) {
    // Copies the sample rows and overwrites the 30-column long-name field that follows the
    // five-character "N :  " prefix. For example, race 10 is index 9, the row keyed "a".
    auto rows = test::sample_list_rows;
    rows[static_cast<std::size_t>(race - 1)].replace(5, 30, test::padded(name, 30));
    return rows;
}

// For each race key, the typed long name lands in that race's row and no other. The two further
// Enters keep the plural and the adjective, and the run ends back at the list waiting for a key,
// hence nullopt.
TEST(RaceKeys, EachKeyRenamesItsOwnRace) {
    // Races 10 and 11 take the letters a and b, so keys[race - 1] is the key of each race number.
    const std::string keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b"};
    for (int race = 1; race <= 11; ++race) {
        const std::string& key = keys[race - 1];
        // A fresh run per race keeps one rename from showing up in the next race's check.
        QuorvineRun q;
        q.write_names(test::sample_names());
        EXPECT_EQ(q.run("x" + key + "Zz Renamed<Enter><Enter><Enter>"), std::nullopt) << key;
        EXPECT_EQ(q.rows(), test::list_screen(with_long_name(race, "Zz Renamed"))) << key;
    }
}

// The screen expected after one prefix of the rename keys: the race rows, prompt row 21 with its
// colour runs, and where the cursor stands.
struct Checkpoint {
    std::string keys;
    std::vector<std::string> race_rows;
    std::string row_21;
    int blank;  // foreground the list was last cleared in
    std::string colours_21;
    int cursor_column;  // on row 21, or 0 when back at the list
};

TEST(RenameForm, LabelsEntryColoursAndTheListRedrawnAfterEach) {
    auto renamed = test::sample_list_rows;
    // After the long name alone, index 9 (race a) shows the new long name beside the old plural
    // and adjective; each later step replaces one more column.
    renamed[9] = "a :  The Glass Archive              Hollowborn           Hollow";
    auto plural_too = renamed;
    plural_too[9] = "a :  The Glass Archive              Archivists           Hollow";
    auto all_three = plural_too;
    all_three[9] = "a :  The Glass Archive              Archivists           Archival";

    // Typing starts two columns after each label: the 36-character long-name label puts the cursor
    // at 38, the 34-character plural label at 36, the 35-character adjective label at 39. The "? "
    // is green, yellow, then red for the three fields. The list is redrawn after each entry in the
    // colour of the previous "? ", so the blank colour lags one step: 10, 10, 14, 12, 12.
    const Checkpoint checkpoints[] = {
        // The label covers "Choose race to change: "; "? " at 36-37, typing from 38.
        {"xa", test::sample_list_rows, "  Enter New Long form of Race Name ?", 10, "10/0*2 15/0*33 10/0*45", 38},
        {"xaThe Gl", test::sample_list_rows, "  Enter New Long form of Race Name ? The Gl", 10,
         "10/0*2 15/0*33 10/0*45", 44},
        {"xaThe Glass Archive<Enter>", renamed, "  Enter Plural form of Race Name ?", 10,
         "10/0*2 15/0*31 14/0*2 10/0*45", 36},
        {"xaThe Glass Archive<Enter>Archivists<Enter>", plural_too, "  Enter Adjective form of Race Name ?", 14,
         "14/0*2 15/0*34 12/0*2 14/0*42", 39},
        {"xaThe Glass Archive<Enter>Archivists<Enter>Archival<Enter>", all_three, "  Choose race to change:", 12,
         "12/0*2 7+b/0*23 12/0*55", 0},
    };
    // Each checkpoint replays its keys from the start on a fresh run, so no state carries between
    // checkpoints.
    for (const auto& c : checkpoints) {
        QuorvineRun q;
        q.write_names(test::sample_names());
        EXPECT_EQ(q.run(c.keys), std::nullopt) << c.keys;
        // The expected screen is the list with these race rows, with row 21 replaced by the prompt
        // as far as it has been typed.
        auto rows = test::list_screen(c.race_rows);
        rows[20] = c.row_21;
        EXPECT_EQ(q.rows(), rows) << c.keys;
        auto colours = test::list_colours(c.blank);
        colours[20] = c.colours_21;
        EXPECT_EQ(q.colours(), colours) << c.keys;
        // A cursor column of 0 marks the list state, where the cursor rests at row 22, column 1;
        // otherwise it stands on prompt row 21.
        EXPECT_EQ(q.screen().cursor_row(), c.cursor_column == 0 ? 22 : 21) << c.keys;
        EXPECT_EQ(q.screen().cursor_column(), c.cursor_column == 0 ? 1 : c.cursor_column) << c.keys;
    }
}

struct EntryCase {
    std::string typed;  // the three entries, each ended by <Enter>
    std::string long_name, plural, adjective;
};

// Each case types race 7's three entries, saves with S and compares RACE.NM byte for byte with the
// sample table with those fields set.
TEST(RenameForm, EntriesIntoTheFields) {
    const std::string old_long = "The Brass Reliquary", old_plural = "Reliquarians", old_adjective = "Reliquary";
    // Overlong entries are cut to widths 30, 20 and 12 (35 typed characters keep 30). A bare Enter
    // keeps the old name, and so does an entry left with one character after trimming blanks or
    // quotes, while two characters replace it. Unquoted blanks and tabs at the ends are dropped.
    // Quotes keep leading blanks and commas, and a quoted blank entry empties the field.
    const EntryCase cases[] = {
        {"The Seventh Brass Reliquary of Omma<Enter>Reliquarians of Omm Prime<Enter>Reliquarianic<Enter>",
         "The Seventh Brass Reliquary of", "Reliquarians of Omm ", "Reliquariani"},
        {"<Enter><Enter><Enter>", old_long, old_plural, old_adjective},
        {"R<Enter>  x  <Enter>\"Y\"<Enter>", old_long, old_plural, old_adjective},
        {"Om<Enter>Om<Enter>Om<Enter>", "Om", "Om", "Om"},
        {"   Brass Choir   <Enter><Tab> Choristers<Enter>Choral  <Enter>", "Brass Choir", "Choristers", "Choral"},
        {"\"  The Brass, Reborn  \"<Enter>\"Brass, Inc.\"  <Enter>\"  \"<Enter>", "  The Brass, Reborn", "Brass, Inc.",
         ""},
    };
    for (const auto& c : cases) {
        QuorvineRun q;
        q.write_names(test::sample_names());
        // S after the entries saves and ends the program with status 0.
        EXPECT_EQ(q.run("x7" + c.typed + "S"), 0) << c.typed;
        race_names::NameTable expected = test::sample_names();
        expected.set_field(7, NameForm::long_name, c.long_name);
        expected.set_field(7, NameForm::plural, c.plural);
        expected.set_field(7, NameForm::adjective, c.adjective);
        EXPECT_EQ(test::read_file(q.race_nm()), test::bytes_of(expected)) << c.typed;
    }
}

// An unquoted comma makes the entry be asked again: "Redo from start" appears on row 22 and a bare
// "? " on row 23, with the cursor after it at column 3.
TEST(RenameForm, CommaWithoutQuotesIsAskedAgainAndTheFieldWaits) {
    QuorvineRun q;
    q.write_names(test::sample_names());
    EXPECT_EQ(q.run("x7Brass, Choir<Enter>"), std::nullopt);
    auto rows = test::list_screen();
    rows[20] = "  Enter New Long form of Race Name ? Brass, Choir";
    rows[21] = "Redo from start";
    rows[22] = "?";  // the new "? " at column 1, without the label
    EXPECT_EQ(q.rows(), rows) << "the list still shows the old name";
    // The redo line is green across all 80 cells.
    EXPECT_EQ(q.row_colours(22), "10/0*80");
    EXPECT_EQ(q.screen().cursor_row(), 23);
    EXPECT_EQ(q.screen().cursor_column(), 3);

    // Enter alone after the redo keeps the old name; a quoted entry is accepted.
    EXPECT_EQ(q.run("x7Brass, Choir<Enter><Enter><Enter><Enter>S"), 0);
    // Enter on the repeated prompt keeps the old long name, and the two further Enters keep the
    // plural and adjective, so the saved file equals the sample.
    EXPECT_EQ(test::read_file(q.race_nm()), test::bytes_of(test::sample_names()));
    // Text after a closing quote is asked again too, and the redo stays on the long name. Only the
    // fully quoted third entry is taken, comma included.
    EXPECT_EQ(q.run("x7Brass, Choir<Enter>\"Brass\" choir<Enter>\"Brass, Choir\"<Enter><Enter><Enter>S"), 0);
    race_names::NameTable expected = test::sample_names();
    expected.set_field(7, NameForm::long_name, "Brass, Choir");
    EXPECT_EQ(test::read_file(q.race_nm()), test::bytes_of(expected));
}

TEST(RenameForm, ATabAfterTheClosingQuoteIsAskedAgain) {
    QuorvineRun q;
    q.write_names(test::sample_names());
    // A tab after the closing quote is not trimmed like a blank; the entry is refused and asked
    // again.
    EXPECT_EQ(q.run("x7\"ab\"<Tab><Enter>"), std::nullopt);
    EXPECT_EQ(q.row_text(22), "Redo from start");
    EXPECT_EQ(q.row_text(23), "?") << "the entry waits again";

    QuorvineRun saved;
    saved.write_names(test::sample_names());
    // Enter at the repeated prompt keeps the field, as it does after a comma.
    EXPECT_EQ(saved.run("x7\"ab\"<Tab><Enter><Enter><Enter><Enter>S"), 0);
    EXPECT_EQ(test::read_file(saved.race_nm()), test::bytes_of(test::sample_names())) << "the field is unchanged";
}

}  // namespace
