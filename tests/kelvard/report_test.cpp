// CONFIG.TXT, byte for byte.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "console/run_program.hpp"
#include "kelvard_fixture.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/ordinary_user.hpp"

namespace {

using kelvard::word;
using test::KelvardRun;

/// The report's lines split at their 10,13 endings; fails on any other ending.
std::vector<std::string> report_lines(const std::string& text) {
    // Splits at each 10,13 pair and drops the pair, so "ab\n\rc\n\r" gives {"ab", "c"}. Text that
    // does not end in the pair adds a test failure and loses its last piece. Empty text gives no
    // lines.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\n\r", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last line end";
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // Skips both bytes of the ending, so the next line starts right after them.
        start = end + 2;
    }
    return lines;
}

// Keys D then S, with the sample names in RACE.NM. The golden file pins every byte. The spot lines
// pin a percent, a value in tenths (the stored 5 shown as 0.5) and a money value.
TEST(Report, TheDefaultsWithRaceNames) {
    KelvardRun k;
    k.write_names(test::sample_race_names());
    EXPECT_EQ(k.run("DS"), 0);
    const std::string text = test::read_text(k.dir / "CONFIG.TXT");
    EXPECT_TRUE(test::matches_golden("kelvard/config_defaults.txt", text));
    const auto lines = report_lines(text);
    // Index 0 is the first line, so lines[1] is the second. Having 167 lines keeps every index
    // read below in range.
    ASSERT_EQ(lines.size(), 167u);
    EXPECT_EQ(lines[1], " Recycle rate of colonizing ships  75 %");
    EXPECT_EQ(lines[119], " Cloaked ship will hit mine odds       0.5 %");
    EXPECT_EQ(lines[151], "   Maximum income per planet           5000MC");
    // Every line ends 10,13, so a 13 followed by 10 appears where an empty line follows a line end
    // ("\n\r\n\r"). This check therefore also rules out empty lines.
    EXPECT_EQ(text.find("\r\n"), std::string::npos) << "no line ends in 13, 10";
}

// Race names are padded to a fixed width, so a report with names and one without have the same
// byte count.
TEST(Report, TheLengthDoesNotDependOnTheNames) {
    KelvardRun named;
    named.write_names(test::sample_race_names());
    // Only the file sizes matter here, so the status of these runs is not checked.
    named.run("DS");
    KelvardRun unnamed;
    unnamed.run("DS");
    EXPECT_EQ(test::read_file(named.dir / "CONFIG.TXT").size(), test::read_file(unnamed.dir / "CONFIG.TXT").size());
    const auto lines = report_lines(test::read_text(unnamed.dir / "CONFIG.TXT"));
    // With no names the race column is all blanks. The leading blank plus the 59-wide name field
    // make 60, as in AnOddRecord, where a 30-letter name is followed by 29 blanks.
    EXPECT_EQ(lines[10], std::string(60, ' ') + " 1  : 1") << "three blanks, then blanks to character 60";
}

// A record the screen would not make: names at their full widths, a blank name, the element-0
// words of five race tables, and values outside their limits or beyond 16 bits.
TEST(Report, AnOddRecord) {
    KelvardRun k;
    race_names::NameTable names = test::sample_race_names();
    names.set_field(1, race_names::NameForm::long_name, std::string(30, 'L'));
    names.set_field(2, race_names::NameForm::long_name, "");
    names.set_field(3, race_names::NameForm::plural, std::string(20, 'P'));
    k.write_names(names);
    kelvard::HostConfig c = test::default_config();
    // The offsets are 24 bytes apart, twelve 16-bit words per table. Only elements 1 to 11 reach
    // the report, so 4242 must appear nowhere.
    for (std::uint16_t offset :
         {std::uint16_t{12}, std::uint16_t{36}, std::uint16_t{60}, std::uint16_t{84}, std::uint16_t{108}})
        c.set({offset, kelvard::FieldType::i16}, 4242);  // never written
    // 2 is neither yes (1) nor no (0), so its line reads "Error!" instead of a word.
    c.set(word("mine_fields"), 2);
    c.set(word("bioscanners"), -1);
    c.set(word("colonizer_recycle_rate"), -5);
    c.set(word("ground_combat_ratio", 1), 9);
    c.set(word("ground_combat_ratio", 2), 10);
    c.set(word("ground_combat_ratio", 3), -3);
    c.set(word("free_starbase_fighters", 3), 0);
    // The meteor words take 32-bit values, so 2000000000 and -70000 print in full. Element 0 of
    // these tables is a printed line (Neutronium), unlike the race tables.
    c.set(word("small_meteor_min", 0), 2000000000);
    c.set(word("large_meteor_max", 3), -70000);
    c.set(word("max_planet_income"), 123456789);
    c.set(word("cloaked_mine_hit_odds"), -5);
    c.set(word("dark_sense_range"), -32768);
    k.write_record(c);
    // Only S: the record written above is saved and reported as it stands, without defaults.
    k.run("S");
    const std::string text = test::read_text(k.dir / "CONFIG.TXT");
    EXPECT_TRUE(test::matches_golden("kelvard/config_odd.txt", text));
    const auto lines = report_lines(text);
    ASSERT_EQ(lines.size(), 167u);
    EXPECT_EQ(lines[3], " Mine fields                       Error!");
    // The sign column is character 60. A positive value gets a blank there, so " 9  : 1" and " 10
    // : 1" have the same width.
    EXPECT_EQ(lines[10], " " + std::string(30, 'L') + std::string(29, ' ') + " 9  : 1");
    EXPECT_EQ(lines[11], std::string(60, ' ') + " 10 : 1");
    EXPECT_EQ(lines[12].substr(60), "-3  : 1") << "zero and negative values take the two blanks";
    // This page's race rows use the plural names. 1 + 20 + 39 again reaches 60.
    EXPECT_EQ(lines[38], " " + std::string(20, 'P') + std::string(39, ' ') + " 0");
    // A negative tenths value drops the zero before the point: -5 prints "-.5", while 5 prints "
    // 0.5".
    EXPECT_EQ(lines[119], " Cloaked ship will hit mine odds      -.5 %");
    EXPECT_EQ(lines[131], "    Minimum Neutronium                 2000000000 KT");
    EXPECT_EQ(lines[147], "    Maximum Molybdenum                -70000");
    EXPECT_EQ(text.find("4242"), std::string::npos);
}

// Each value is tried in a fresh game, so no case sees another's record. Tenths print the whole
// part, then a point and one digit only when that digit is not zero: 15 gives "1.5", 10 gives "1".
TEST(Report, TenthsOfZeroAndBelowReadLikeTheScreen) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, " 0 %"}, {5, " 0.5 %"}, {10, " 1 %"}, {15, " 1.5 %"}, {20, " 2 %"}, {1000, " 100 %"}, {-5, "-.5 %"},
    };
    for (auto [v, suffix] : cases) {
        KelvardRun k;
        kelvard::HostConfig c;
        c.set(word("cloaked_mine_hit_odds"), v);
        k.write_record(c);
        k.run("S");
        EXPECT_EQ(report_lines(test::read_text(k.dir / "CONFIG.TXT"))[119],
                  std::string(" Cloaked ship will hit mine odds      ") + suffix)
            << v;
    }
}

// A lowercase config.txt of 20000 bytes, far longer than the report, must end up equal to a fresh
// report. It would not if the new text were written over the old without cutting its tail.
TEST(Report, AnOlderLongerReportLeavesNoTrace) {
    KelvardRun fresh;
    fresh.run("S");
    KelvardRun k;
    test::write_file(k.dir / "config.txt", std::string(20000, 'z'));
    k.run("S");
    EXPECT_EQ(test::read_file(k.dir / "config.txt"), test::read_file(fresh.dir / "CONFIG.TXT"));
    // The report goes into the existing file under that file's own spelling; no uppercase file
    // appears beside it.
    EXPECT_FALSE(std::filesystem::exists(k.dir / "CONFIG.TXT")) << "the existing file is replaced under its own name";
}

// The record and its report change together or not at all: a report that
// cannot be written leaves the record as it was too.
TEST(Report, AReportThatCannotBeWrittenStopsTheSaveWithBothFilesAsTheyWere) {
    KelvardRun k;
    test::write_file(k.dir / "CONFIG.TXT", "old report\n\r");
    // Permission bits do not stop a privileged user, so the read-only file refuses the write only
    // when run as an ordinary user.
    test::as_ordinary_user(k.dir.path(), [&] {
        std::filesystem::permissions(k.dir / "CONFIG.TXT", std::filesystem::perms::owner_read);
        k.session.backend.add_script("DS");
        k.session.backend.add_script("x");  // answers "Hit any key"
        testing::internal::CaptureStderr();
        // Runs the editor through the session rather than KelvardRun::run, so standard error can
        // be captured around it.
        const auto status = k.session.run([&] { kelvard::run_kelvard(k.session.console, k.dir.game_directory()); });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, "kelvard: " + (k.dir / "CONFIG.TXT").string() + ": Permission denied\n");
        EXPECT_EQ(test::read_text(k.dir / "CONFIG.TXT"), "old report\n\r");
        EXPECT_EQ(test::folder_entries(k.dir.path()), (std::vector<std::string>{"CONFIG.TXT", "RACE.NM"}))
            << "no KELVARD.HST made, no temporary file left";
    });
}

// The both-or-neither rule seen from the record's side: a read-only 336-byte record keeps its
// bytes, and no report is made.
TEST(Save, AReadOnlyRecordStopsTheSaveAndIsLeftUnchanged) {
    KelvardRun k;
    test::write_file(k.dir / "KELVARD.HST", test::Bytes(336, 7));
    test::as_ordinary_user(k.dir.path(), [&] {
        std::filesystem::permissions(k.dir / "KELVARD.HST", std::filesystem::perms::owner_read);
        k.session.backend.add_script("DSx");
        testing::internal::CaptureStderr();
        const auto status = k.session.run([&] { kelvard::run_kelvard(k.session.console, k.dir.game_directory()); });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, "kelvard: " + (k.dir / "KELVARD.HST").string() + ": Permission denied\n");
        EXPECT_EQ(test::read_file(k.dir / "KELVARD.HST"), test::Bytes(336, 7));
        EXPECT_FALSE(std::filesystem::exists(k.dir / "CONFIG.TXT"));
    });
}

// ---------------------------------------------------------------------------
// A RACE.NM that cannot be read

TEST(RaceNames, ANameFileThatCannotBeReadEndsTheEditorBeforeAnyEdit) {
    // The failure stops the editor at start. Of the five keys (<PgDn>, <Enter>, 5, <Enter>, S),
    // only the first is read, to answer the stop.
    KelvardRun k;
    k.write_names(test::sample_race_names());
    const std::string path = (k.dir / "RACE.NM").string();
    test::as_ordinary_user(k.dir.path(), [&] {
        // No permission bits at all, so even reading the names fails.
        std::filesystem::permissions(k.dir / "RACE.NM", std::filesystem::perms::none);
        testing::internal::CaptureStderr();
        EXPECT_EQ(k.run("<PgDn><Enter>5<Enter>S"), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "kelvard: " + path + ": Permission denied\n");
        EXPECT_EQ(k.row_text(1), "Permission denied: cannot open " + path) << "before the first page";
        EXPECT_EQ(k.row_text(2), "Hit any key to return to system");
        EXPECT_EQ(k.session.backend.keys_left(), 4u) << "the first key answered the failure stop";
        EXPECT_EQ(test::folder_entries(k.dir.path()), std::vector<std::string>{"RACE.NM"});
    });
}

// Names that were readable when the editor started but not at the save: the save still ends with
// status 0 and one warning. It writes the same report and record as a game with no names.
TEST(RaceNames, ANameFileThatCannotBeReadAtTheSaveGivesBlankNamesAndAWarning) {
    KelvardRun unnamed;
    EXPECT_EQ(unnamed.run("DS"), 0);

    // RACE.NM gives way to a folder once the editor is up.
    struct Backend : console::ScriptedBackend {
        std::function<void()> at_save;
        std::optional<std::string> next_key(std::optional<console::Milliseconds> timeout) override {
            auto key = ScriptedBackend::next_key(timeout);
            // Runs after S is read but before the editor gets it, so RACE.NM is already a folder
            // when the save looks for the names.
            if (key == "S") at_save();
            return key;
        }
    } backend;
    test::TempDir dir;
    test::write_file(dir / "RACE.NM", test::bytes_of(test::sample_race_names()));
    backend.at_save = [&] {
        // A folder cannot be created over an existing file, so the file is removed first.
        std::filesystem::remove(dir / "RACE.NM");
        std::filesystem::create_directory(dir / "RACE.NM");
    };
    backend.add_script("DS");
    console::Console con(backend);
    testing::internal::CaptureStderr();
    // The custom backend needs its own console, so the program runs through run_program; its name
    // "kelvard" starts each standard-error line.
    EXPECT_EQ(console::run_program(con, "kelvard", [&] { kelvard::run_kelvard(con, dir.game_directory()); }), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kelvard: " + (dir / "RACE.NM").string() +
                  ": Not a regular file; the race names in CONFIG.TXT were left blank\n");
    EXPECT_EQ(test::read_file(dir / "CONFIG.TXT"), test::read_file(unnamed.dir / "CONFIG.TXT"));
    EXPECT_EQ(test::read_file(dir / "KELVARD.HST"), test::read_file(unnamed.dir / "KELVARD.HST"));
}

}  // namespace
