// The built tons program as a plain command: standard output in a pipe, no
// keyboard, its exit status as the shell sees it.

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/tmux.hpp"
#include "tests/tons/tons_fixture.hpp"

namespace {

using namespace tons_test;
namespace fs = std::filesystem;

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// Standard output of `tons arguments` run in `folder`, then "exit N". A
/// run that waited for a key would be ended by the time-out (exit 124).
std::string run_program(const std::string& arguments, const fs::path& folder) {
    const std::string tons = test::built_program("tons").string();
    return test::shell_output("cd " + quoted(folder.string()) + " && timeout 20 " + quoted(tons) + " " + arguments +
                              " </dev/null 2>/dev/null; echo \"exit $?\"");
}

TEST(TonsProgram, PrintsTheTableInAPipeAndWritesTonsLog) {
    test::TempDir dir;
    make_game(dir.path(), tonnage_file(sample_totals, sample_this_turn));
    test::write_file(dir / "TONS.LOG", std::string(2000, 'X'));

    const std::string expected = stdout_text(shown_rows(sample_table)) + "exit 0\n";
    EXPECT_EQ(run_program(quoted(dir.path().string()), "/"), expected);
    EXPECT_EQ(test::read_file(dir / "TONS.LOG"), log_bytes(sample_table));
    EXPECT_EQ(run_program(quoted(dir.path().string()), "/"), expected) << "a second run";
    EXPECT_EQ(test::read_file(dir / "TONS.LOG"), log_bytes(sample_table));
}

TEST(TonsProgram, MissingTonnageFileGivesTheTwoLinesAndStatusOne) {
    test::TempDir dir;
    const std::string expected = stdout_text(missing_rows(" ERROR:  LOST\\TONS.HST not found"));
    EXPECT_EQ(run_program("lost", dir.path()), expected + "exit 1\n");
    EXPECT_TRUE(test::folder_entries(dir.path()).empty());
}

TEST(TonsProgram, AFailureInAPipeEndsWithoutWaitingForAKey) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    test::TempDir dir;
    make_game(dir.path(), Bytes(88, 0));
    test::write_file(dir / "TONS.LOG", "an older table\r\n");
    fs::permissions(dir / "TONS.LOG", fs::perms::owner_read);

    const std::string out = run_program("", dir.path());

    const std::string failure = "Permission denied: cannot write TONS.LOG\nHit any key to return to system\n";
    EXPECT_EQ(out, stdout_text(banner) + failure + "exit 1\n");
    EXPECT_EQ(test::read_text(dir / "TONS.LOG"), "an older table\r\n");
}

TEST(TonsProgram, OptionsAreAnsweredAndAnUnknownOneTouchesNothing) {
    test::TempDir dir;
    make_game(dir.path(), Bytes(88, 0));

    const std::string help = run_program("--help", dir.path());
    EXPECT_EQ(help.rfind("Usage: tons [OPTION]... [GAME-DIRECTORY]\n", 0), 0U) << help;
    for (const char* file : {"TONS.HST", "RACE.NM", "TONS.LOG"}) EXPECT_NE(help.find(file), std::string::npos) << file;
    EXPECT_TRUE(help.ends_with("exit 0\n"));

    const std::string version = run_program("--version", dir.path());
    EXPECT_EQ(version.rfind("tons (Vostrel host tools) ", 0), 0U) << version;
    EXPECT_TRUE(version.ends_with("exit 0\n"));

    // A word starting with "-" is an option, never part of the directory.
    EXPECT_EQ(run_program(". -q", dir.path()), "exit 2\n");
    EXPECT_EQ(test::folder_entries(dir.path()), (Lines{"RACE.NM", "TONS.HST"}));
}

}  // namespace
