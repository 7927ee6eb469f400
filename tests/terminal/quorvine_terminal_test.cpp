// quorvine in a real terminal: escape bytes in RACE.NM drawn as glyphs, a
// race renamed through the three line entries, and RACE.NM as S leaves it.

#include <gtest/gtest.h>

#include "race_names/race_names.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux.hpp"

namespace {

using race_names::NameForm;

bool row_starts_with(const std::vector<std::string>& rows, std::size_t row, const std::string& prefix) {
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
    test::write_file(dir / "RACE.NM", test::Bytes(names.bytes().begin(), names.bytes().end()));

    test::Tmux tmux("'" + test::built_program("quorvine").string() + "'", dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Please press your favorite key..."));
    tmux.keys({"Space"});
    ASSERT_TRUE(tmux.wait_for_text("Choose race to change:"));
    auto rows = tmux.capture();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], "");
    EXPECT_TRUE(row_starts_with(rows, 3, "1 :  The Amber Conclave")) << rows[3];
    EXPECT_TRUE(row_starts_with(rows, 7, "5 :  \u2190[2J\u2190[31mRed\u2190[0m Fleet         Lanterners")) << rows[7];

    tmux.keys({"2"});
    ASSERT_TRUE(tmux.wait_for_text("  Enter New Long form of Race Name ?"));
    tmux.text("The Veyl Reborn");
    ASSERT_TRUE(tmux.wait_for_text("Enter New Long form of Race Name ? The Veyl Reborn"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("  Enter Plural form of Race Name ?"));
    EXPECT_TRUE(row_starts_with(tmux.capture(), 4, "2 :  The Veyl Reborn ")) << "the list shows the new name at once";
    tmux.text("Reborn Veyl");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("  Enter Adjective form of Race Name ?"));
    tmux.text("Rebornish");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Choose race to change:"));
    tmux.keys({"S"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);

    names.set_field(2, NameForm::long_name, "The Veyl Reborn");
    names.set_field(2, NameForm::plural, "Reborn Veyl");
    names.set_field(2, NameForm::adjective, "Rebornish");
    EXPECT_EQ(test::read_file(dir / "RACE.NM"), test::Bytes(names.bytes().begin(), names.bytes().end()));
}

}  // namespace
