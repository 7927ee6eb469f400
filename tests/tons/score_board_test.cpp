// The score board run against a plain backend in a fresh game directory:
// TONS.LOG byte for byte, standard output, and the cell screen (all 25
// rows, text and colours).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "tests/support/ordinary_user.hpp"
#include "tests/support/screen_dump.hpp"
#include "tests/tons/tons_fixture.hpp"

namespace {

using namespace tons_test;
namespace fs = std::filesystem;

/// The 25 rows of the cell screen holding `rows` from the top, trailing
/// blanks removed as test::screen_rows gives them.
Lines screen_of(const Lines& rows) {
    Lines screen;
    for (auto row : rows) {
        // On an all-blank or empty row, find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole row is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        screen.push_back(row);
    }
    // The rows not given become empty strings; more rows than the screen holds would be cut off
    // here.
    screen.resize(console::screen_rows);
    return screen;
}

/// The score board sets no colour: every row stays grey on black.
const Lines grey_on_black(console::screen_rows, "7/0*80");

/// Every file and folder under `root` with its permissions and the bytes
/// of those that can be read: to prove a run touched nothing.
std::map<std::string, std::pair<fs::perms, Bytes>> snapshot(const fs::path& root) {
    std::map<std::string, std::pair<fs::perms, Bytes>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        const fs::perms perms = entry.status().permissions();
        // Only readable regular files are read. Other entries carry empty bytes, so their
        // permissions are still compared.
        const bool readable = entry.is_regular_file() && (perms & fs::perms::owner_read) != fs::perms::none;
        files[name] = {perms, readable ? test::read_file(entry.path()) : Bytes{}};
    }
    return files;
}

// ---------------------------------------------------------------------------
// TONS.HST to the table

TEST(ScoreTable, EachTonnageFileGivesItsTableInTonsLogOnStandardOutputAndOnTheScreen) {
    const Bytes sample = tonnage_file(sample_totals, sample_this_turn);
    Bytes longer = sample;
    // The 20 extra bytes all lie past byte 88.
    longer.insert(longer.end(), 20, 0xFF);
    // 50 bytes: all totals, race 1's this-turn value, and the two low bytes
    // of race 2's (-60876 is FFFF1234, of which 1234 is left).
    const Bytes cut(sample.begin(), sample.begin() + 50);
    Lines cut_table = sample_table;
    // 4660 is 0x1234: the two bytes of race 2's this-turn value that the cut left.
    cut_table[2] = "Ostreth      : 0            :     4660";
    // Races 3 to 11 keep their first 33 characters, the name and total columns, and their
    // this-turn value becomes 0.
    for (int race = 3; race <= 11; ++race) cut_table[race] = cut_table[race].substr(0, 33) + " 0";

    struct Case {
        const char* name;
        Bytes tonnage;
        // The expected table is held by reference; read_only is false unless a case sets it.
        const Lines& table;
        bool read_only = false;
    };
    const Case cases[] = {
        {"zeros", Bytes(88, 0), zero_table},
        {"empty file", {}, zero_table},
        {"sample values", sample, sample_table},
        {"longer file: the bytes past 88 are ignored", longer, sample_table},
        {"short file: the missing bytes count as 0", cut, cut_table},
        {"read-only TONS.HST is still read", sample, sample_table, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        make_game(dir.path(), c.tonnage);
        // check sets the read-only permission itself, so in that case the change is made within
        // as_ordinary_user.
        auto check = [&] {
            if (c.read_only) fs::permissions(dir / "TONS.HST", fs::perms::owner_read | fs::perms::group_read);

            const Outcome outcome = run_tons(dir.game_directory());

            EXPECT_EQ(outcome.status, 0);
            EXPECT_EQ(test::read_file(dir / "TONS.LOG"), log_bytes(c.table));
            EXPECT_EQ(outcome.out, stdout_text(shown_rows(c.table)));
            EXPECT_EQ(test::screen_rows(outcome.screen), screen_of(shown_rows(c.table)));
            EXPECT_EQ(test::colour_rows(outcome.screen), grey_on_black);
            // Compared with the case's own bytes: the run left TONS.HST as it was, even in the
            // read-only case.
            EXPECT_EQ(test::read_file(dir / "TONS.HST"), c.tonnage) << "TONS.HST is only read";
        };
        if (c.read_only) {
            test::as_ordinary_user(dir.path(), check);
        } else {
            check();
        }
    }
}

TEST(ScoreTable, WritesOnFromTheCursorAndClearsNothing) {
    test::TempDir dir;
    make_game(dir.path(), Bytes(88, 0));
    Lines earlier;
    // Fifteen lines passed to run_tons as the output already on the screen.
    for (int i = 1; i <= 15; ++i) earlier.push_back("earlier output " + std::to_string(i));

    const Outcome outcome = run_tons(dir.game_directory(), earlier);

    EXPECT_EQ(outcome.status, 0);
    // with joins the earlier lines and the table rows in that order, which is what standard output
    // must hold.
    const Lines all = with(earlier, shown_rows(zero_table));
    EXPECT_EQ(outcome.out, stdout_text(all));
    // 33 rows went by: rows 1-24 scrolled, the last 23 stand above the
    // cursor on row 24, and row 25 is never used.
    EXPECT_EQ(test::screen_rows(outcome.screen), screen_of(Lines(all.end() - 23, all.end())));
    EXPECT_EQ(outcome.screen.cursor_row(), 24);
    EXPECT_EQ(test::colour_rows(outcome.screen), grey_on_black);
}

// ---------------------------------------------------------------------------
// The game directory

TEST(GameDirectory, BuiltFromTheWordsBlanksDroppedUpperCaseAndEndingInASeparator) {
    struct Case {
        std::string operand;
        std::string text;
        std::string typed;
    };
    // Blanks anywhere in the operand are dropped, and text is upper-cased while typed keeps the
    // case given. A '\' is added unless the operand already ends in '/' or '\'. An empty or
    // all-blank operand gives empty strings with no separator.
    const Case cases[] = {
        {"", "", ""},
        {"  ", "", ""},
        {"games/war", "GAMES/WAR\\", "games/war\\"},
        {"games/war/", "GAMES/WAR/", "games/war/"},
        {"c:\\games\\war", "C:\\GAMES\\WAR\\", "c:\\games\\war\\"},
        {"c:\\games\\war\\", "C:\\GAMES\\WAR\\", "c:\\games\\war\\"},
        {"c:\\my games", "C:\\MYGAMES\\", "c:\\mygames\\"},
        {" my  Games ", "MYGAMES\\", "myGames\\"},
        // "/" separates names here; it is no switch that cuts the text.
        {"/srv/vostrel/Game", "/SRV/VOSTREL/GAME\\", "/srv/vostrel/Game\\"},
    };
    for (const auto& c : cases) {
        const files::GameDirectory directory = tons::tons_directory(c.operand);
        EXPECT_EQ(directory.text, c.text) << c.typed;
        EXPECT_EQ(directory.typed, c.typed);
    }
}

TEST(GameDirectory, FoundWhateverTheCaseOfItsNamesAndFilesOnDisk) {
    test::TempDir root;
    // The names on disk are in mixed case, unlike any operand below.
    const fs::path game = root / "Games" / "War";
    fs::create_directories(game);
    test::write_file(game / "Race.Nm", race_file());
    test::write_file(game / "tons.hst", tonnage_file(sample_totals, sample_this_turn));
    test::CurrentDirectory here(root.path());

    const std::vector<std::string> typed = {
        "games/war",
        "GAMES\\WAR\\",
        "ga mes/w ar/",
        root.path().string() + "/gAMES/war",
    };
    for (const auto& operand : typed) {
        SCOPED_TRACE(operand);
        // Before each run the log is rewritten to 300 bytes, longer than the table, so each run
        // has to replace it.
        test::write_file(game / "tons.log", std::string(300, 'X'));

        const Outcome outcome = run_tons(tons::tons_directory(operand));

        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, stdout_text(shown_rows(sample_table)));
        EXPECT_EQ(test::read_file(game / "tons.log"), log_bytes(sample_table)) << "the existing file is replaced";
        // The log keeps its lower-case name; no upper-case TONS.LOG appears beside it.
        EXPECT_EQ(test::folder_entries(game), (Lines{"Race.Nm", "tons.hst", "tons.log"}));
        EXPECT_EQ(test::folder_entries(root.path()), (Lines{"Games"}));
    }
}

TEST(GameDirectory, NoArgumentMeansTheCurrentDirectory) {
    test::TempDir dir;
    make_game(dir.path(), tonnage_file(sample_totals, sample_this_turn));
    // tons_directory("") names no folder, so TONS.HST and TONS.LOG are taken from the current
    // directory set here.
    test::CurrentDirectory here(dir.path());

    const Outcome outcome = run_tons(tons::tons_directory(""));

    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(test::read_file(dir / "TONS.LOG"), log_bytes(sample_table));
}

// ---------------------------------------------------------------------------
// TONS.HST missing

TEST(MissingTonnage, TwoErrorLinesStatusOneAndNoFileTouched) {
    struct Case {
        const char* name;
        std::string operand;
        std::string error_line;
        std::string path;  ///< as the line on standard error names it
        std::function<void(const fs::path&)> prepare;
    };
    // The third case puts a TONS.HST in the current directory; it must not be used when the named
    // directory does not exist.
    const Case cases[] = {
        {"no argument, nothing in the current directory", "", " ERROR:  TONS.HST not found", "TONS.HST",
         [](const fs::path&) {}},
        {"a game directory without TONS.HST", "game", " ERROR:  GAME\\TONS.HST not found", "game/TONS.HST",
         [](const fs::path& root) {
             fs::create_directory(root / "game");
             test::write_file(root / "game" / "TONS.LOG", "an older table\r\n");
         }},
        {"a game directory that does not exist", "lost/game/", " ERROR:  LOST/GAME/TONS.HST not found",
         "lost/game/TONS.HST", [](const fs::path& root) { test::write_file(root / "TONS.HST", Bytes(88, 0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir root;
        c.prepare(root.path());
        test::CurrentDirectory here(root.path());
        // The snapshot before the run is compared at the end: no file made or changed.
        const auto before = snapshot(root.path());

        // gtest's internal capture collects what the run writes to standard error.
        testing::internal::CaptureStderr();
        const Outcome outcome = run_tons(tons::tons_directory(c.operand));
        // Standard output is no terminal here (as in a pipe or cron): the
        // shell hears of it too.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "tons: " + c.path + ": No such file or directory\n");

        EXPECT_EQ(outcome.status, 1);
        // missing_rows builds the rows expected around the given error line.
        const Lines rows = missing_rows(c.error_line);
        EXPECT_EQ(outcome.out, stdout_text(rows));
        EXPECT_EQ(test::screen_rows(outcome.screen), screen_of(rows));
        EXPECT_EQ(test::colour_rows(outcome.screen), grey_on_black);
        EXPECT_EQ(snapshot(root.path()), before) << "no TONS.LOG written, no RACE.NM created";
    }
}

// ---------------------------------------------------------------------------
// RACE.NM

TEST(RaceNames, AMissingRaceFileIsCreatedEmptyAndEveryRowBeginsWithTwelveBlanks) {
    test::TempDir dir;
    // Only TONS.HST is written here; RACE.NM is missing.
    test::write_file(dir / "TONS.HST", tonnage_file(sample_totals, sample_this_turn));

    const Outcome outcome = run_tons(dir.game_directory());

    Lines table = sample_table;
    // Row 0, the header, stays. Every later row gets 12 blanks in place of its first 12
    // characters, the name column.
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = std::string(12, ' ') + table[i].substr(12);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(test::read_file(dir / "TONS.LOG"), log_bytes(table));
    EXPECT_EQ(outcome.out, stdout_text(shown_rows(table)));
    EXPECT_EQ(test::screen_rows(outcome.screen), screen_of(shown_rows(table)));
    ASSERT_TRUE(test::fs::exists(dir / "RACE.NM"));
    EXPECT_EQ(test::fs::file_size(dir / "RACE.NM"), 0U);
}

TEST(RaceNames, ControlBytesInAnAdjectiveReachStandardOutputAsGlyphsNeverAsControls) {
    test::TempDir dir;
    Bytes names = race_file();
    // Bytes 12-31 and 127 are kept, 7 and 155 become blanks; 13 is kept in
    // TONS.LOG and ends a row on the screen, as in any written text.
    const std::string first = "\x1b[2J\x07Kil\x9b\x0c\x7f ";
    const std::string second = "Ab\rCd\nEf    ";
    std::copy(first.begin(), first.end(), names.begin() + 550);
    std::copy(second.begin(), second.end(), names.begin() + 562);
    test::write_file(dir / "RACE.NM", names);
    test::write_file(dir / "TONS.HST", tonnage_file(sample_totals, sample_this_turn));

    const Outcome outcome = run_tons(dir.game_directory());

    EXPECT_EQ(outcome.status, 0);
    Lines table = sample_table;
    table[1] = "\x1b[2J Kil \x0c\x7f " + table[1].substr(12);
    // In TONS.LOG the \r is kept and the \n becomes a blank.
    table[2] = "Ab\rCd Ef    " + table[2].substr(12);
    EXPECT_EQ(test::read_file(dir / "TONS.LOG"), log_bytes(table));

    Lines shown = shown_rows(sample_table);
    // On standard output, the kept controls ESC, FF and DEL appear as the glyphs U+2190, U+2640
    // and U+2302, and the \r becomes a newline. Index 7 and 8 are where shown_rows puts table rows
    // 1 and 2.
    shown[7] = "\u2190[2J Kil \u2640\u2302 " + sample_table[1].substr(12);
    shown[8] = "Ab\nCd Ef    " + sample_table[2].substr(12);
    EXPECT_EQ(outcome.out, stdout_text(shown));
    // The bytes of the UTF-8 glyphs are all above 127, so they pass; only newline may be below 32.
    for (unsigned char byte : outcome.out) {
        EXPECT_TRUE(byte == '\n' || (byte >= 32 && byte != 127)) << "control byte " << int(byte);
    }

    Lines screen = shown_rows(sample_table);
    // The screen keeps ESC, FF and DEL as cells. The \r ends the row, so "Ab" stands on a row of
    // its own and the later rows move down by one.
    screen[7] = "\x1b[2J Kil \x0c\x7f " + sample_table[1].substr(12);
    screen[8] = "Cd Ef    " + sample_table[2].substr(12);
    screen.insert(screen.begin() + 8, "Ab");
    EXPECT_EQ(test::screen_rows(outcome.screen), screen_of(screen));
}

// ---------------------------------------------------------------------------
// TONS.LOG

TEST(TonsLog, AnOlderLongerLogLeavesNoTraceAndASecondRunGivesTheSameBytes) {
    test::TempDir dir;
    make_game(dir.path(), tonnage_file(sample_totals, sample_this_turn));
    // An old log of 4002 bytes, much longer than the table, so any bytes the run left of it would
    // show.
    test::write_file(dir / "TONS.LOG", std::string(4000, 'X') + "\r\n");

    EXPECT_EQ(run_tons(dir.game_directory()).status, 0);
    const Bytes first = test::read_file(dir / "TONS.LOG");
    EXPECT_EQ(first, log_bytes(sample_table));

    EXPECT_EQ(run_tons(dir.game_directory()).status, 0);
    // The second run, over the first run's log, gives it byte for byte.
    EXPECT_EQ(test::read_file(dir / "TONS.LOG"), first);
    EXPECT_EQ(test::folder_entries(dir.path()), (Lines{"RACE.NM", "TONS.HST", "TONS.LOG"})) << "no file left behind";
}

TEST(TonsLog, AFileThatCannotBeReadOrWrittenStopsWithStatusOneAndLeavesTheOldLogWhole) {
    struct Case {
        const char* name;
        const char* file;
        fs::perms perms;
        std::string action;
        bool on_the_folder = false;  ///< the permissions are the game folder's
    };
    const Case cases[] = {
        {"read-only TONS.LOG", "TONS.LOG", fs::perms::owner_read, "Permission denied: cannot write "},
        {"unreadable RACE.NM", "RACE.NM", fs::perms::none, "Permission denied: cannot open "},
        // TONS.HST is there, only hidden: refused, not missing.
        {"a game folder that may not be entered", "TONS.HST", fs::perms::owner_read | fs::perms::owner_write,
         "Permission denied: cannot open ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        make_game(dir.path(), tonnage_file(sample_totals, sample_this_turn));
        test::write_file(dir / "TONS.LOG", "an older table\r\n");
        test::as_ordinary_user(dir.path(), [&] {
            const auto before = snapshot(dir.path());
            // The permissions are changed on the folder or on the file, as the case says.
            const fs::path refused = c.on_the_folder ? dir.path() : dir / c.file;
            const fs::perms kept = fs::status(refused).permissions();
            fs::permissions(refused, c.perms);

            testing::internal::CaptureStderr();
            const Outcome outcome = run_tons(dir.game_directory());
            const std::string errors = testing::internal::GetCapturedStderr();
            // The old permissions come back right after the run, before the checks, so the
            // snapshot can read the folder again.
            fs::permissions(refused, kept);

            const std::string failure = c.action + (dir / c.file).string();
            EXPECT_EQ(outcome.status, 1);
            // Standard output holds the banner, the failure line with the full path, and the
            // prompt, and nothing of the table.
            EXPECT_EQ(outcome.out, stdout_text(with(banner, {failure, "Hit any key to return to system"})));
            EXPECT_EQ(errors, "tons: " + (dir / c.file).string() + ": Permission denied\n")
                << "the failure stays visible in the shell";
            // Equal to the snapshot taken before the permissions changed: the older log is still
            // whole and no file was added.
            EXPECT_EQ(snapshot(dir.path()), before);
        });
    }
}

}  // namespace
