// The built tons program as a plain command: standard output in a pipe, no
// keyboard, its exit status as the shell sees it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "tests/support/tmux.hpp"
#include "tests/tons/tons_fixture.hpp"

namespace {

using namespace tons_test;
namespace fs = std::filesystem;

// Wraps text in single quotes for the shell, turning each quote inside into '\'' (close, escaped
// quote, reopen): it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// Standard output of `tons arguments` run in `folder`, then "exit N". A
/// run that waited for a key would be ended by the time-out (exit 124).
std::string run_program(const std::string& arguments, const fs::path& folder) {
    // Standard error is dropped and standard input is /dev/null, and the echoed status ends the
    // output as "exit N".
    const std::string tons = test::built_program("tons").string();
    return test::shell_output("cd " + quoted(folder.string()) + " && timeout 20 " + quoted(tons) + " " + arguments +
                              " </dev/null 2>/dev/null; echo \"exit $?\"");
}

// A 2000-byte TONS.LOG, longer than the table, shows that the file is truncated rather than
// written over in place; running from "/" shows the directory argument is used.
TEST(TonsProgram, PrintsTheTableInAPipeAndWritesTonsLog) {
    test::TempDir dir;
    make_game(dir.path(), tonnage_file(sample_totals, sample_this_turn));
    test::write_file(dir / "TONS.LOG", std::string(2000, 'X'));

    const std::string expected = stdout_text(shown_rows(sample_table)) + "exit 0\n";
    EXPECT_EQ(run_program(quoted(dir.path().string()), "/"), expected);
    EXPECT_EQ(test::read_file(dir / "TONS.LOG"), log_bytes(sample_table));
    // A second run prints the same and leaves the same TONS.LOG, so the table is not appended.
    EXPECT_EQ(run_program(quoted(dir.path().string()), "/"), expected) << "a second run";
    EXPECT_EQ(test::read_file(dir / "TONS.LOG"), log_bytes(sample_table));
}

// The directory is given as "lost", and the error line shows it upper-cased with a backslash; the
// folder stays empty.
TEST(TonsProgram, MissingTonnageFileGivesTheTwoLinesAndStatusOne) {
    test::TempDir dir;
    const std::string expected = stdout_text(missing_rows(" ERROR:  LOST\\TONS.HST not found"));
    EXPECT_EQ(run_program("lost", dir.path()), expected + "exit 1\n");
    EXPECT_TRUE(test::folder_entries(dir.path()).empty());
}

// 88 zero bytes are 22 four-byte values: 11 totals and 11 this-turn values, all zero.
TEST(TonsProgram, AFailureInAPipeEndsWithoutWaitingForAKey) {
    test::TempDir dir;
    make_game(dir.path(), Bytes(88, 0));
    fs::create_directory(dir / "TONS.LOG");  // no file that a table can go into

    const std::string out = run_program("", dir.path());

    const std::string failure = "Not a regular file: cannot write TONS.LOG\nHit any key to return to system\n";
    EXPECT_EQ(out, stdout_text(banner) + failure + "exit 1\n");
    // The directory standing in TONS.LOG's place is left as it was.
    EXPECT_TRUE(fs::is_directory(dir / "TONS.LOG"));
}

/// How a run of the built tons ended, with its standard output on `out`
/// (closed when -1) and its standard error caught.
struct Ended {
    int status = -1;  ///< the exit status, or 128 + the signal that ended it
    std::string errors;
};

// The child sends standard error to folder/errors, reads /dev/null, writes to `out` or has
// descriptor 1 closed, then runs `before_exec` and execs tons on `folder`; exits 120 to 122 mark a
// child that never reached tons.
Ended run_with_output(const fs::path& folder, int out, const std::function<void()>& before_exec = {}) {
    const std::string tons = test::built_program("tons").string();
    const fs::path errors = folder / "errors";
    const pid_t child = fork();
    if (child == 0) {
        const int error_fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nothing = ::open("/dev/null", O_RDONLY);  // no keyboard, as under cron
        if (error_fd < 0 || nothing < 0 || dup2(error_fd, 2) < 0 || dup2(nothing, 0) < 0) _exit(120);
        if (out < 0) {
            ::close(1);
        } else if (dup2(out, 1) < 0) {
            _exit(121);
        }
        // The hook runs after the redirections and before exec, so the limits and ignored signals
        // it sets carry over into tons.
        if (before_exec) before_exec();
        execl(tons.c_str(), tons.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        _exit(122);
    }
    Ended ended;
    int status = 0;
    // If fork or waitpid fails, status stays -1 and no case can pass.
    if (child > 0 && waitpid(child, &status, 0) == child)
        ended.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    ended.errors = test::read_text(errors);
    fs::remove(errors);
    return ended;
}

TEST(TonsProgram, ATableThatCannotReachStandardOutputIsAFailureUnlessTheReaderLeft) {
    const std::string reason_prefix = "tons: standard output: ";
    struct Case {
        const char* name;
        std::function<Ended(const fs::path&)> run;
        int status;
        std::string errors;
    };
    const Case cases[] = {
        {"a closed descriptor", [](const fs::path& folder) { return run_with_output(folder, -1); }, 1,
         reason_prefix + "Bad file descriptor\n"},
        {"a file that can grow no more (as on a full disk)",
         [](const fs::path& folder) {
             const int out = ::open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             // Room for TONS.LOG, not for the longer table with the banner.
             const auto limit = static_cast<rlim_t>(log_bytes(sample_table).size() + 10);
             const Ended ended = run_with_output(folder, out, [&] {
                 const rlimit size{limit, limit};
                 setrlimit(RLIMIT_FSIZE, &size);
                 // With SIGXFSZ ignored, the oversized write fails with EFBIG ("File too large")
                 // instead of killing the process.
                 signal(SIGXFSZ, SIG_IGN);
             });
             ::close(out);
             return ended;
         },
         1, reason_prefix + "File too large\n"},
        {"a reader that has left (tons | head)",
         [](const fs::path& folder) {
             int ends[2];
             EXPECT_EQ(pipe(ends), 0);
             ::close(ends[0]);
             const Ended ended = run_with_output(folder, ends[1]);
             ::close(ends[1]);
             return ended;
         },
         128 + SIGPIPE, ""},
        {"a reader that has left, with SIGPIPE ignored",
         [](const fs::path& folder) {
             int ends[2];
             EXPECT_EQ(pipe(ends), 0);
             ::close(ends[0]);
             // Even with SIGPIPE ignored, where writes fail with EPIPE instead, the expected
             // outcome is still 128 + SIGPIPE with nothing on standard error, the same as a
             // default disposition.
             const Ended ended = run_with_output(folder, ends[1], [] { signal(SIGPIPE, SIG_IGN); });
             ::close(ends[1]);
             return ended;
         },
         128 + SIGPIPE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        make_game(dir.path(), tonnage_file(sample_totals, sample_this_turn));
        const Ended ended = c.run(dir.path());
        EXPECT_EQ(ended.status, c.status);
        EXPECT_EQ(ended.errors, c.errors);
        // In every case TONS.LOG holds the full table whatever became of standard output.
        EXPECT_EQ(test::read_file(dir / "TONS.LOG"), log_bytes(sample_table))
            << "the table is in TONS.LOG all the same";
    }
}

// The order "2>&1 >/dev/null" sends standard error into the captured pipe and drops standard
// output; the message keeps the path as given, "lost/TONS.HST".
TEST(TonsProgram, AMissingTonnageFileIsToldOnStandardErrorOutsideATerminal) {
    test::TempDir dir;
    const std::string errors =
        test::shell_output("cd " + quoted(dir.path().string()) + " && timeout 20 " +
                           quoted(test::built_program("tons").string()) + " lost </dev/null 2>&1 >/dev/null");
    EXPECT_EQ(errors, "tons: lost/TONS.HST: No such file or directory\n");
}

// The 88 zero bytes make a valid all-zero game, so any file the options wrongly made would show in
// the final listing.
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
    // The unknown option exits 2 with no output and creates no TONS.LOG.
    EXPECT_EQ(test::folder_entries(dir.path()), (Lines{"RACE.NM", "TONS.HST"}));
}

}  // namespace
