// RACE.NM: the single-name lookups and the whole-table load and save.

#include "race_names/race_names.hpp"

#include <gtest/gtest.h>

#include "tests/support/name_tables.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using race_names::NameForm;
using test::Bytes;

/// A RACE.NM image with a name in every field: "L<r>", "P<r>", "A<r>".
Bytes sample_names() {
    // Every race from 1 to 11 gets all three forms, so no field of the image is left as zeros.
    // set_field pads each short value with blanks to its field's width, and the lookup tests below
    // rely on that padding.
    race_names::NameTable t;
    for (int r = 1; r <= 11; ++r) {
        t.set_field(r, NameForm::long_name, "L" + std::to_string(r));
        t.set_field(r, NameForm::plural, "P" + std::to_string(r));
        t.set_field(r, NameForm::adjective, "A" + std::to_string(r));
    }
    return test::bytes_of(t);
}

// The padded lengths fix the field widths: a long name is 30 bytes, a plural 20 and an adjective
// 12, so "L1" comes back with 28 blanks. read_race_name returns the same field with its blanks
// trimmed.
TEST(Lookup, FieldsComeFromTheirPositions) {
    test::TempDir dir;
    test::write_file(dir / "RACE.NM", sample_names());
    const auto d = dir.game_directory();
    EXPECT_EQ(race_names::read_race_field(d, 1, NameForm::long_name), "L1" + std::string(28, ' '));
    EXPECT_EQ(race_names::read_race_name(d, 11, NameForm::long_name), "L11");
    EXPECT_EQ(race_names::read_race_field(d, 1, NameForm::plural), "P1" + std::string(18, ' '));
    EXPECT_EQ(race_names::read_race_field(d, 11, NameForm::adjective), "A11" + std::string(9, ' '));
    EXPECT_EQ(race_names::read_race_name(d, 4, NameForm::adjective), "A4");
}

// Races run from 1 to 11 and forms from 1 to 3, and each pair here falls outside one of those
// ranges. The missing file at the end shows that the range check comes before any file is opened
// or made.
TEST(Lookup, NoRaceOrNoFormTouchesNoFile) {
    test::TempDir dir;
    const auto d = dir.game_directory();
    for (auto [race, form] : {std::pair{0, 1}, {12, 1}, {-1, 3}, {3, 0}, {3, 4}}) {
        EXPECT_EQ(race_names::read_race_field(d, static_cast<std::int16_t>(race), static_cast<NameForm>(form)), "");
        EXPECT_EQ(race_names::read_race_name(d, static_cast<std::int16_t>(race), static_cast<NameForm>(form)), "");
    }
    EXPECT_FALSE(fs::exists(dir / "RACE.NM"));
}

// The second lookup reads the file the first one left empty. A field past the end of the file
// comes back as blanks of its full width, which is 12 for an adjective.
TEST(Lookup, AMissingFileIsCreatedEmpty) {
    test::TempDir dir;
    EXPECT_EQ(race_names::read_race_name(dir.game_directory(), 3, NameForm::long_name), "");
    EXPECT_EQ(fs::file_size(dir / "RACE.NM"), 0u);
    EXPECT_EQ(race_names::read_race_field(dir.game_directory(), 3, NameForm::adjective), std::string(12, ' '));
}

// The 330 bytes of long names fit in 400, so all 11 read whole. Plurals start at 330 and take 20
// bytes each, so race 4's starts at 330 + 3 × 20 = 390. Race 5's would start at 410, wholly past
// the end, so it reads as 20 blanks.
TEST(Lookup, AShortFileReadsZerosAsBlanks) {
    test::TempDir dir;
    Bytes bytes = sample_names();
    bytes.resize(400);
    bytes[390] = 'Q';  // position 391: the first byte of race 4's plural name
    test::write_file(dir / "RACE.NM", bytes);
    const auto d = dir.game_directory();
    for (int r = 1; r <= 11; ++r)
        EXPECT_EQ(race_names::read_race_name(d, static_cast<std::int16_t>(r), NameForm::long_name),
                  "L" + std::to_string(r));
    EXPECT_EQ(race_names::read_race_field(d, 4, NameForm::plural), "Q4" + std::string(18, ' '));
    EXPECT_EQ(race_names::read_race_field(d, 5, NameForm::plural), std::string(20, ' '));
}

TEST(Lookup, CleaningKeeps12To127AndTrimmingOnlyBlanks) {
    test::TempDir dir;
    Bytes bytes(682, ' ');
    // Race 1's field is 2 blanks, 20 letters and 8 blanks, 30 bytes in all, so race 2's long name
    // starts at byte 30.
    const std::string name = "  " + std::string("Twenty character nam") + std::string(8, ' ');
    std::copy(name.begin(), name.end(), bytes.begin());
    // Race 2's long name: bytes 0-11 and 128-255 become blanks, 12-31 stay.
    const Bytes odd = {'a', 233, 'b', 10, 'c', 13, 'd', 12, 31, 11, 0, 255, 127, '\t'};
    std::copy(odd.begin(), odd.end(), bytes.begin() + 30);
    test::write_file(dir / "RACE.NM", bytes);
    const auto d = dir.game_directory();
    EXPECT_EQ(race_names::read_race_name(d, 1, NameForm::long_name), "Twenty character nam");
    EXPECT_EQ(race_names::read_race_field(d, 1, NameForm::long_name), name);
    // Bytes 13, 12, 31 and 127 stay as they are. Bytes 233, 10, 11, 0, 255 and the tab each become
    // a blank.
    EXPECT_EQ(race_names::read_race_field(d, 2, NameForm::long_name),
              std::string("a b c\rd\f\x1f   \x7f ") + std::string(16, ' '));
    // Trimming removes only blanks: race 1's leading ones, and here the tab that was turned into a
    // blank plus the padding after it. Kept control bytes such as \x7f stay at the end.
    EXPECT_EQ(race_names::read_race_name(d, 2, NameForm::long_name), "a b c\rd\f\x1f   \x7f");
}

// set_field cuts a 13-character adjective to its 12 bytes and pads a short value with blanks. A
// field that was never set stays zero-filled.
TEST(NameTable, AssigningCutsToTheFieldAndFillsWithBlanks) {
    race_names::NameTable t;
    t.set_field(10, NameForm::adjective, "Thirteen char");
    EXPECT_EQ(t.field(10, NameForm::adjective), "Thirteen cha");
    t.set_field(1, NameForm::long_name, "ab");
    EXPECT_EQ(t.field(1, NameForm::long_name), "ab" + std::string(28, ' '));
    EXPECT_EQ(t.field(2, NameForm::long_name), std::string(30, '\0')) << "a new table holds zeros";
}

// The pattern i × 7 + 1 wraps modulo 256, so neighbouring bytes always differ and any shifted byte
// would show. The sizes lie below, at and above 682, covering padding, the exact size and bytes
// past the table that the save must keep.
TEST(LoadAndSave, AnUneditedTableLeavesALongFileUnchangedAndGrowsAShortOne) {
    for (std::size_t size : {0u, 100u, 681u, 682u, 700u}) {
        test::TempDir dir;
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        test::write_file(dir / "RACE.NM", bytes);
        race_names::NameTable t;
        race_names::load_race_names(t, dir.game_directory());
        race_names::save_race_names(t, dir.game_directory());
        Bytes expected = bytes;
        if (expected.size() < 682) expected.resize(682, 0);
        EXPECT_EQ(test::read_file(dir / "RACE.NM"), expected) << size;
    }
}

// Only race 2's plural is set. Plurals follow the 330 bytes of long names, so its 20 bytes sit at
// 330 + 20 = 350, and the rest of the saved file stays zero.
TEST(LoadAndSave, AMissingFileIsCreatedEmptyByLoadAndFilledWithZerosBySave) {
    test::TempDir dir;
    race_names::NameTable t;
    race_names::load_race_names(t, dir.game_directory());
    EXPECT_EQ(fs::file_size(dir / "RACE.NM"), 0u);
    t.set_field(2, NameForm::plural, "Vashti");
    race_names::save_race_names(t, dir.game_directory());
    Bytes expected(682, 0);
    const std::string field = "Vashti" + std::string(14, ' ');
    std::copy(field.begin(), field.end(), expected.begin() + 350);
    EXPECT_EQ(test::read_file(dir / "RACE.NM"), expected);
}

}  // namespace
