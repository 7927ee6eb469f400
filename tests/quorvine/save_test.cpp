// How the editor ends: Q leaves RACE.NM as it was, S writes the 33 fields
// (keeping a longer file's tail), a missing RACE.NM is made, and a RACE.NM
// that may not be written stops the program with the file whole.

#include <gtest/gtest.h>

#include "tests/quorvine/quorvine_fixture.hpp"
#include "tests/support/ordinary_user.hpp"

namespace {

using race_names::NameForm;
namespace fs = std::filesystem;
using test::QuorvineRun;

// Race 1 is renamed in all three entries, and the run then ends with Q, S or lowercase s; each
// case starts from the sample file.
TEST(Ending, QuitKeepsTheFileSaveWritesItBothLeaveABlankScreen) {
    race_names::NameTable renamed = test::sample_names();
    renamed.set_field(1, NameForm::long_name, "The Amber Remnant");
    renamed.set_field(1, NameForm::plural, "Remnants");
    renamed.set_field(1, NameForm::adjective, "Remnant");
    // A save keeps the file it replaces as RACE.BAK.
    const struct {
        std::string last_key;
        race_names::NameTable file;
        std::vector<std::string> entries;
    } cases[] = {{"Q", test::sample_names(), {"RACE.NM"}},
                 {"S", renamed, {"RACE.BAK", "RACE.NM"}},
                 {"s", renamed, {"RACE.BAK", "RACE.NM"}}};
    for (const auto& c : cases) {
        QuorvineRun q;
        q.write_names(test::sample_names());
        // Every ending returns status 0.
        EXPECT_EQ(q.run("x1The Amber Remnant<Enter>Remnants<Enter>Remnant<Enter>" + c.last_key), 0) << c.last_key;
        EXPECT_EQ(test::read_file(q.race_nm()), test::bytes_of(c.file)) << c.last_key;
        EXPECT_EQ(test::folder_entries(q.dir.path()), c.entries) << c.last_key;
        // Only the saving cases have RACE.BAK, and it holds the sample bytes from before the save.
        if (c.entries.size() > 1) {
            EXPECT_EQ(test::read_file(q.dir / "RACE.BAK"), test::bytes_of(test::sample_names())) << c.last_key;
        }
        // After either ending the screen is 25 empty rows, all in colour 7 on 0.
        EXPECT_EQ(q.rows(), std::vector<std::string>(25)) << c.last_key;
        EXPECT_EQ(q.colours(), std::vector<std::string>(25, "7/0*80")) << c.last_key;
    }
}

// Eleven races of 30 + 20 + 12 bytes make a 682-byte table. The 18 bytes after it survive a save
// unchanged, appended from offset 682.
TEST(Ending, SaveKeepsTheTailOfALongerFile) {
    test::Bytes file = test::bytes_of(test::sample_names());
    // The tail bytes are 200 to 217, which cannot be mistaken for blank padding or zeros.
    for (int b = 0; b < 18; ++b) file.push_back(static_cast<std::uint8_t>(200 + b));
    QuorvineRun q;
    test::write_file(q.race_nm(), file);
    EXPECT_EQ(q.run("x2The Veyl Reborn<Enter><Enter><Enter>S"), 0);

    race_names::NameTable expected = test::sample_names();
    expected.set_field(2, NameForm::long_name, "The Veyl Reborn");
    test::Bytes expected_file = test::bytes_of(expected);
    expected_file.insert(expected_file.end(), file.begin() + 682, file.end());
    EXPECT_EQ(test::read_file(q.race_nm()), expected_file);
}

// With no RACE.NM, an empty one is created before any key is read. Every field then shows as NUL
// cells: 30, 20 and 12 per row between the separating blanks.
TEST(MissingFile, MadeEmptyAtTheStartAndShownAsBlankCells) {
    QuorvineRun q;
    EXPECT_EQ(q.run("x"), std::nullopt);
    EXPECT_EQ(test::read_file(q.race_nm()), test::Bytes{}) << "created empty before any key";
    const std::string zeros_30(30, '\0'), zeros_20(20, '\0'), zeros_12(12, '\0');
    std::vector<std::string> race_rows;
    for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b"})
        race_rows.push_back(std::string(key) + " :  " + zeros_30 + " " + zeros_20 + " " + zeros_12);
    EXPECT_EQ(q.rows(), test::list_screen(race_rows));
}

TEST(MissingFile, QuitLeavesItEmptySaveWritesZerosWhereNothingWasEdited) {
    // Long names come first in the file at 30 bytes per race, so race r's starts at (r - 1) * 30;
    // race 3's is at 60.
    test::Bytes one_name(682, 0);
    const std::string ab = test::padded("Ab", 30);
    std::copy(ab.begin(), ab.end(), one_name.begin() + 60);  // race 3's long name
    const struct {
        std::string keys;
        test::Bytes file;
    } cases[] = {
        {"xQ", {}},
        {"x3Ab<Enter><Enter><Enter>Q", {}},
        {"xS", test::Bytes(682, 0)},
        {"x3Ab<Enter><Enter><Enter>S", one_name},
    };
    // Quitting leaves the created file empty, even after an edit. Saving writes all 682 bytes:
    // zeros where nothing was typed and the blank-padded name where something was.
    for (const auto& c : cases) {
        QuorvineRun q;
        EXPECT_EQ(q.run(c.keys), 0) << c.keys;
        EXPECT_EQ(test::read_file(q.race_nm()), c.file) << c.keys;
    }
}

TEST(ReadOnlyFile, LoadsButSavingStopsTheProgramAndKeepsTheFile) {
    QuorvineRun q;
    q.write_names(test::sample_names());
    test::as_ordinary_user(q.dir.path(), [&] {
        // With read permission only, loading works but the write at S fails.
        fs::permissions(q.race_nm(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

        // Renamed on the list, then S, then a key for "Hit any key".
        testing::internal::CaptureStderr();
        // The trailing blank answers "Hit any key"; the run then ends with status 1 and a
        // "quorvine: path: message" line on stderr.
        EXPECT_EQ(q.run("x5The Lantern Guild<Enter><Enter><Enter>S "), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "quorvine: " + q.race_nm().string() + ": Permission denied\n");
        auto race_rows = test::sample_list_rows;
        race_rows[4].replace(5, 30, test::padded("The Lantern Guild", 30));
        auto rows = test::list_screen(race_rows);
        // The failure and the key prompt stand on rows 22 and 23 below the list, which still shows
        // the edited name.
        rows[21] = "Permission denied: cannot write " + q.race_nm().string();
        rows[22] = "Hit any key to return to system";
        EXPECT_EQ(q.rows(), rows) << "the failure stop below the list";
        EXPECT_EQ(q.session.backend.keys_left(), 0u) << "it waited for the key";
        EXPECT_EQ(test::read_file(q.race_nm()), test::bytes_of(test::sample_names()));
        // No RACE.BAK is left behind, and RACE.NM keeps its sample bytes.
        EXPECT_EQ(test::folder_entries(q.dir.path()), std::vector<std::string>{"RACE.NM"});
    });
}

}  // namespace
