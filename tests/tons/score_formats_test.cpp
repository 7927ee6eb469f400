// The score board as CSV, JSON and HTML on standard output, read without
// writing anything.

#include "tons/score_formats.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/ordinary_user.hpp"
#include "tests/tons/tons_fixture.hpp"

namespace {

using namespace tons_test;

// What one call of run_tons_data gave: its status and all it wrote to each stream, kept apart so a
// test can check that a failure leaves standard output empty.
struct Printed {
    int status;
    std::string out;
    std::string err;
};

// Both streams are caught in string streams, so nothing reaches the test's own standard output or
// error.
Printed run_data(const test::TempDir& dir, tons::Format format) {
    std::ostringstream out, err;
    const int status = tons::run_tons_data(dir.game_directory(), format, out, err);
    return {status, out.str(), err.str()};
}

// A header row, then one row per race numbered from 1; each number is the full 32-bit value, e.g.
// Vellan's total is 2147483647 here where sample_table shows 214748364.
TEST(ScoreFormats, CsvRows) {
    test::TempDir dir;
    make_game(dir.path(), tonnage_file(sample_totals, sample_this_turn));

    const Printed csv = run_data(dir, tons::Format::csv);
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.err, "");
    EXPECT_EQ(csv.out,
              "race,adjective,total,this_turn\n"
              "1,Brannic,1250,40\n"
              "2,Ostreth,0,-60876\n"
              "3,Vellan,2147483647,-1\n"
              "4,Corrin,-123456789,-2147483648\n"
              "5,Mydari,999999999,2147483647\n"
              "6,Quessan,-5,15\n"
              "7,Teloric,123456789,-300\n"
              "8,Harrowen,-2147483648,0\n"
              "9,Sivvan,42,1\n"
              "10,Durmic,7,99999\n"
              "11,Northmarcher,1000000000,-7\n")
        << "whole numbers, where the table cuts them to nine columns";
}

TEST(ScoreFormats, AdjectivesLoseTheirTrailingBlanksAndAreUtf8QuotedWhereCsvNeedsIt) {
    test::TempDir dir;
    make_game(dir.path(), tonnage_file({}, {}));
    test::Bytes names = race_file();
    auto put = [&](int race, const std::string& field) {
        // Adjective fields are 12 bytes from offset 550, the place race_file uses, so race 3's
        // starts at 550 + 2 * 12 = 574; every text given below is exactly 12 bytes and fills its
        // field without reaching the next.
        std::copy(field.begin(), field.end(), names.begin() + 550 + (race - 1) * 12);
    };
    put(1, "  Maal, Free");
    put(2, "Kor\"ak      ");
    put(3, "Th\x84ssid\x0F    ");
    // Twelve zero bytes must give an empty adjective, as the fourth row shows.
    put(4, std::string(12, '\0'));
    test::write_file(dir / "RACE.NM", names);

    const Printed csv = run_data(dir, tons::Format::csv);
    std::istringstream rows(csv.out);
    std::string header, first, second, third, fourth;
    std::getline(rows, header);
    std::getline(rows, first);
    std::getline(rows, second);
    std::getline(rows, third);
    std::getline(rows, fourth);
    // The comma makes the field quoted, and the two leading blanks survive the trimming.
    EXPECT_EQ(first, "1,\"  Maal, Free\",0,0") << "the blanks a name begins with are part of it";
    // The quote inside the name is doubled within a quoted field, and the six trailing blanks are
    // gone.
    EXPECT_EQ(second, "2,\"Kor\"\"ak\",0,0");
    // Bytes above ASCII come out as multi-byte UTF-8 and do not by themselves make the field
    // quoted.
    EXPECT_EQ(third, "3,Thässid☼,0,0") << "the stored characters, where the table shows blanks";
    EXPECT_EQ(fourth, "4,,0,0");

    // The JSON printer gives the same trimmed adjectives, with the quote an ordinary character
    // once parsed.
    const auto json = nlohmann::json::parse(run_data(dir, tons::Format::json).out);
    EXPECT_EQ(json[0].at("adjective"), "  Maal, Free");
    EXPECT_EQ(json[1].at("adjective"), "Kor\"ak");
    EXPECT_EQ(json[2].at("adjective"), "Thässid☼");
}

// Whole objects are compared, so a missing, renamed or extra key fails as surely as a wrong value.
TEST(ScoreFormats, JsonRowsParseBack) {
    test::TempDir dir;
    make_game(dir.path(), tonnage_file(sample_totals, sample_this_turn));
    const Printed printed = run_data(dir, tons::Format::json);
    ASSERT_EQ(printed.status, 0) << printed.err;
    const auto rows = nlohmann::json::parse(printed.out);
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), 11U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], nlohmann::json({{"race", i + 1},
                                           {"adjective", adjectives[i]},
                                           {"total", sample_totals[i]},
                                           {"this_turn", sample_this_turn[i]}}));
    }
}

// This game has TONS.HST and no RACE.NM, so the first loop also shows that no RACE.NM is created.
TEST(ScoreFormats, ReadingWritesNothingAndNeedsNoWrite) {
    test::TempDir dir;
    test::write_file(dir / "TONS.HST", tonnage_file(sample_totals, sample_this_turn));
    for (const auto format : {tons::Format::csv, tons::Format::json, tons::Format::html}) {
        const Printed printed = run_data(dir, format);
        EXPECT_EQ(printed.status, 0) << printed.err;
        EXPECT_EQ(test::folder_entries(dir.path()), Lines{"TONS.HST"}) << "no TONS.LOG, no RACE.NM made";
    }
    // With no RACE.NM the run still succeeds and the adjective column is empty, as in race 3's
    // line.
    EXPECT_NE(run_data(dir, tons::Format::csv).out.find("\n3,,2147483647,-1\n"), std::string::npos)
        << "races without a RACE.NM have no adjective";

    // A game in a folder, and files, that its reader may not write.
    test::write_file(dir / "RACE.NM", race_file());
    // Names and contents are kept so the end of the test can show that nothing was changed.
    const auto before = test::folder_contents(dir.path());
    // Each file becomes readable by its owner only.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read);
    // Read and search on the folder let files be listed and opened, while the missing write bit
    // makes any creation fail.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Inside test::as_ordinary_user each format must still succeed and show race 11's adjective,
    // read from the read-only RACE.NM.
    test::as_ordinary_user(dir.path(), [&] {
        for (const auto format : {tons::Format::csv, tons::Format::json, tons::Format::html}) {
            const Printed printed = run_data(dir, format);
            EXPECT_EQ(printed.status, 0) << printed.err;
            EXPECT_NE(printed.out.find("Northmarcher"), std::string::npos);
        }
    });
    // The folder gets its owner's rights back before the comparison; the files stay read-only.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(test::folder_contents(dir.path()), before);
}

// A missing TONS.HST gives status 1, an empty standard output and one line naming the path with
// the system's error text, and creates nothing.
TEST(ScoreFormats, FailuresPrintNoRows) {
    test::TempDir dir;
    const Printed missing = run_data(dir, tons::Format::html);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "tons: " + (dir / "TONS.HST").string() + ": No such file or directory\n");
    EXPECT_EQ(test::folder_entries(dir.path()), Lines{});

    make_game(dir.path(), tonnage_file(sample_totals, sample_this_turn));
    // An unreadable RACE.NM fails the whole run, unlike an absent one, which only leaves
    // adjectives empty.
    std::filesystem::permissions(dir / "RACE.NM", std::filesystem::perms::none);
    test::as_ordinary_user(dir.path(), [&] {
        const Printed refused = run_data(dir, tons::Format::csv);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "tons: " + (dir / "RACE.NM").string() + ": Permission denied\n");
    });
}

// Names must match exactly: other case, a trailing blank and the empty string all give nullopt.
TEST(ScoreFormats, FormatNames) {
    EXPECT_EQ(tons::format_named("text"), tons::Format::text);
    EXPECT_EQ(tons::format_named("csv"), tons::Format::csv);
    EXPECT_EQ(tons::format_named("json"), tons::Format::json);
    EXPECT_EQ(tons::format_named("html"), tons::Format::html);
    for (const char* other : {"", "CSV", "xml", "json ", "HTML"})
        EXPECT_EQ(tons::format_named(other), std::nullopt) << other;
}

}  // namespace
