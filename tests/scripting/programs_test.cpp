// The built programs' scripting options as cron runs them: an empty
// environment (no TERM, no locale, no HOME), no terminal, standard input
// from a file or a pipe, exit statuses as the shell sees them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tests/support/other_programs_lock.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux.hpp"

namespace {

namespace fs = std::filesystem;

// The outcome of one shell command line: status is what $? gave, and out and err hold the captured
// standard output and standard error.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps text in single quotes for the shell. Each embedded ' becomes '\'' (close the quote,
// escaped quote, reopen), so it's comes out as 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// The built program, its path quoted for the shell.
std::string program(const std::string& name) { return quoted(test::built_program(name).string()); }

/// Runs a shell command line in `folder`, every program in it under
/// `env -i`; standard input from `input`, never a terminal.
Ran run(const std::string& command_line, const fs::path& folder, const std::string& input = "") {
    // The input goes through a scratch file, so standard input is a regular file and never a
    // terminal unless the command line pipes into a program itself.
    test::TempDir scratch;
    test::write_file(scratch / "in", input);
    // The command line runs in a subshell, so the redirections cover all of it, pipes included.
    // echo $? then prints that subshell's status, which comes back as the output and is parsed by
    // stoi.
    const std::string status = test::shell_output(
        "cd " + quoted(folder.string()) + " && (" + command_line + ") <" + quoted((scratch / "in").string()) + " >" +
        quoted((scratch / "out").string()) + " 2>" + quoted((scratch / "err").string()) + "; echo $?");
    return {std::stoi(status), test::read_text(scratch / "out"), test::read_text(scratch / "err")};
}

/// A copy of the sample game directory.
void copy_sample(const fs::path& to) {
    // Copies the source tree's examples/game folder recursively, so each test edits a copy of its
    // own.
    fs::copy(fs::path(VOSTREL_SOURCE_DIR) / "examples" / "game", to, fs::copy_options::recursive);
}

// Each of these is placed in front of a program's options, so every command line built from them
// starts with env -i.
const std::string kelvard = "env -i " + program("kelvard");
const std::string quorvine = "env -i " + program("quorvine");
const std::string tons = "env -i " + program("tons");

// The --set option is given in both the separate and the = form. The --get run after it names the
// directory GAME, yet reads the game made as "game".
TEST(ScriptingPrograms, KelvardSetsReadsAndCopiesSettingsWithoutATerminal) {
    test::TempDir a, b;
    copy_sample(a / "game");
    fs::create_directory(b / "new game");

    const Ran set = run(kelvard + " --set mine_hit_odds=9 --set=gravity_wells=off game", a.path());
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out + set.err, "");
    EXPECT_EQ(run(kelvard + " --get mine_hit_odds --get gravity_wells GAME", a.path()).out, "9\n0\n")
        << "the game directory in any case";
    EXPECT_EQ(run(kelvard + " --no-mouse --get mine_hit_odds game", a.path()).out, "9\n")
        << "--no-mouse is the screen's alone: with it the options still run without one";
    EXPECT_TRUE(fs::exists(a / "game" / "CONFIG.TXT"));

    // One game's settings to a new one through a pipe; a directory with a blank.
    const Ran copied = run(
        kelvard + " --list game | " + kelvard + " --defaults --apply - " + quoted((b / "new game").string()), a.path());
    EXPECT_EQ(copied.status, 0) << copied.err;
    // The listing of the sample game, piped into --defaults --apply -, must rebuild the same
    // settings in a directory whose name holds a blank.
    const std::string listed = run(kelvard + " --list game", a.path()).out;
    EXPECT_EQ(run(kelvard + " --list 'new game'", b.path()).out, listed);

    const auto json = nlohmann::json::parse(run(kelvard + " --list --json game", a.path()).out);
    // The JSON listing is an array with one object per setting, 146 in all, and the first is
    // colonizer_recycle_rate.
    ASSERT_EQ(json.size(), 146U);
    EXPECT_EQ(json[0].at("name"), "colonizer_recycle_rate");
}

// A cron line that forgot its game directory runs in the home folder: no
// change makes a game there. A dry run (-n) tells the changes, and
// --diff=OTHER compares two games.
TEST(ScriptingPrograms, ChangesNeedAGameDryRunsTellAndTwoGamesCompare) {
    test::TempDir home;
    copy_sample(home / "game");
    fs::create_directory(home / "other");
    // With no game operand, the current folder (home) is the game directory. Each case must fail
    // with status 1 and print only the reason.
    const std::pair<std::string, std::string> refused[] = {
        {kelvard + " --set mine_hit_odds=5",
         "kelvard: KELVARD.HST: No such file or directory (--defaults starts a new game)\n"},
        {kelvard + " --reset mine_hit_odds other",
         "kelvard: other/KELVARD.HST: No such file or directory (--defaults starts a new game)\n"},
        {quorvine + " -n --set 1.long=Abc",
         "quorvine: RACE.NM: No such file or directory (no KELVARD.HST either: not a game directory)\n"},
    };
    // Taken before the refused runs and compared after the dry run below, so none of these runs
    // may touch the sample game.
    const auto before = test::folder_contents(home / "game");
    for (const auto& [command, told] : refused) {
        const Ran r = run(command, home.path());
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, told);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(test::folder_entries(home.path()), (std::vector<std::string>{"game", "other"}))
        << "nothing made in the home folder";
    EXPECT_TRUE(test::folder_entries(home / "other").empty());

    // The dry run prints lines for mine_hit_odds and gravity_wells only; the reset of tax_rate.1
    // prints none here. The game's files must stay as they were.
    const Ran dry =
        run(kelvard + " -n --set mine_hit_odds=9 --reset=tax_rate.1 --set gravity_wells=0 game", home.path());
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "mine_hit_odds: 1 -> 9\ngravity_wells: 1 -> 0\n");
    EXPECT_EQ(test::folder_contents(home / "game"), before);

    // --defaults starts a game in the empty "other" folder. --diff=game then prints other's values
    // for the settings that differ.
    const Ran started = run(kelvard + " --defaults --set mine_hit_odds=9 other", home.path());
    EXPECT_EQ(started.status, 0) << started.err;
    const Ran compared = run(kelvard + " --diff=game other", home.path());
    EXPECT_EQ(compared.status, 0) << compared.err;
    // The new game's values where the sample game's differ: its own house
    // rules, and the defaults where the sample has its own.
    EXPECT_EQ(compared.out,
              "colonizer_recycle_rate=75\nisotope_mutation_rate=5\nmine_hit_odds=9\nmax_planet_income=5000\n");
}

TEST(ScriptingPrograms, QuorvineTakesUtf8WhateverTheLocale) {
    test::TempDir dir;
    copy_sample(dir / "game");
    // The adjective comes from --set and 3.short from standard input. env -i leaves no locale, yet
    // the UTF-8 ä must be taken and listed back unchanged.
    const Ran set = run(quorvine + " --set '3.adjective=Tholiän' --apply - game", dir.path(), "3.short=Tholians\n");
    EXPECT_EQ(set.status, 0) << set.err;
    const Ran listed = run(quorvine + " --list game", dir.path());
    EXPECT_NE(listed.out.find("\n3\tThe Orrin Collective\tTholians\tTholiän\n"), std::string::npos) << listed.out;
    const auto json = nlohmann::json::parse(run(quorvine + " --list --json game", dir.path()).out);
    EXPECT_EQ(json[2].at("adjective"), "Tholiän");
    // tons shows the new adjective in its CSV rows too.
    EXPECT_NE(run(tons + " --format=csv game", dir.path()).out.find("\n3,Tholiän,"), std::string::npos);
}

TEST(ScriptingPrograms, ReadingPrintsAndWritesNothing) {
    test::TempDir dir;
    copy_sample(dir / "game");
    const auto before = test::folder_contents(dir / "game");

    // The game directory may come before an option. The JSON holds one object per race, 11 in all,
    // starting at race 1.
    const Ran json = run(tons + " game --format=json", dir.path());
    EXPECT_EQ(json.status, 0) << json.err;
    const auto rows = nlohmann::json::parse(json.out);
    ASSERT_EQ(rows.size(), 11U);
    EXPECT_EQ(rows[0].at("race"), 1);

    const Ran csv = run(tons + " --format csv game", dir.path());
    // The CSV starts with its header line, and the header plus one line per race makes 12
    // newlines.
    EXPECT_EQ(csv.out.rfind("race,adjective,total,this_turn\n1,", 0), 0U) << csv.out;
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 12);

    // Each HTML page must start with a doctype line and contain a closing html tag.
    for (const std::string& command : {tons + " --format=html game", kelvard + " --list --format=html game",
                                       kelvard + " --diff --format html game"}) {
        const Ran page = run(command, dir.path());
        EXPECT_EQ(page.status, 0) << command << ": " << page.err;
        EXPECT_EQ(page.out.rfind("<!DOCTYPE html>\n", 0), 0U) << command;
        EXPECT_NE(page.out.find("</html>\n"), std::string::npos) << command;
    }
    // Checked before the plain table runs, since only that form writes TONS.LOG.
    EXPECT_EQ(test::folder_contents(dir / "game"), before) << "no TONS.LOG, nothing changed";

    // The table itself writes TONS.LOG.
    ASSERT_EQ(run(tons + " game", dir.path()).status, 0);
    EXPECT_TRUE(fs::exists(dir / "game" / "TONS.LOG"));
}

TEST(ScriptingPrograms, UsageFaultsAndRefusalsWriteNothing) {
    test::TempDir dir;
    copy_sample(dir / "game");
    const auto before = test::folder_contents(dir / "game");
    // A game whose files are FIFOs: refused without waiting on one. Games
    // whose files are links that lead nowhere: refused, never made anew.
    std::filesystem::create_directory(dir / "fifo");
    std::filesystem::create_directory(dir / "unmounted");
    std::filesystem::create_directory(dir / "loop");
    const std::vector<std::string> data_files = {"KELVARD.HST", "RACE.NM", "TONS.HST"};
    // Each data file gets three forms: a FIFO, a link to an absolute path that does not exist, and
    // a link named after itself, which the system refuses with "Too many levels of symbolic
    // links".
    for (const std::string& file : data_files) {
        ASSERT_EQ(mkfifo((dir / "fifo" / file).c_str(), 0600), 0) << file;
        fs::create_symlink("/nonexistent/share/" + file, dir / "unmounted" / file);
        fs::create_symlink(file, dir / "loop" / file);
    }
    // A game directory whose name would drive the terminal.
    const std::string hostile = "ga\x1b]0;x\x07me\x9b";
    struct Case {
        std::string command;
        int status;
        std::string err;
    };
    // Status 2 marks a usage fault, most of them followed by the help hint. Status 1 marks a file
    // that cannot be used, with the system's reason after its path. timeout 10 ends any run that
    // would block opening a FIFO.
    const Case cases[] = {
        {kelvard + " --list --diff game", 2,
         "kelvard: --list cannot be combined with --diff\nTry 'kelvard --help' for more information.\n"},
        {kelvard + " --json game", 2,
         "kelvard: --json goes with --list, --get or --diff\nTry 'kelvard --help' for more information.\n"},
        {kelvard + " --get mine_hit_odds --format=html game", 2,
         "kelvard: --format=html goes with --list or --diff\nTry 'kelvard --help' for more information.\n"},
        {kelvard + " --list --format=pdf game", 2,
         "kelvard: invalid format 'pdf' (text, json or html)\nTry 'kelvard --help' for more information.\n"},
        {kelvard + " game --get", 2,
         "kelvard: option '--get' requires an argument\nTry 'kelvard --help' for more information.\n"},
        {kelvard + " --d game", 2, "kelvard: option '--d' is ambiguous\nTry 'kelvard --help' for more information.\n"},
        {kelvard + " --set mine_hit_odds=500 --set tax_rate.3=20 game", 2,
         "kelvard: mine_hit_odds: 500 is outside 1..100\nkelvard: tax_rate.3: 20 is outside 50..500\n"},
        {quorvine + " --set 3.adjective=Thessalonians game", 2,
         "quorvine: 3.adjective: Thessalonians is longer than 12 characters\n"},
        {quorvine + " --json game", 2,
         "quorvine: --json goes with --list\nTry 'quorvine --help' for more information.\n"},
        {tons + " --format=xml game", 2,
         "tons: invalid format 'xml' (text, csv, json or html)\nTry 'tons --help' for more information.\n"},
        {kelvard + " --diff=game --format=html game", 2,
         "kelvard: --format=html compares with the defaults, not with --diff=OTHER\n"
         "Try 'kelvard --help' for more information.\n"},
        {kelvard + " -n --report game", 2,
         "kelvard: --dry-run goes with --set, --apply, --reset or --defaults\n"
         "Try 'kelvard --help' for more information.\n"},
        // A name with blanks the shell split: one directory, never two words joined.
        {kelvard + " --set mine_hit_odds=3 my game", 2,
         "kelvard: extra operand 'game'\nkelvard: to give one name with blanks, quote it: 'my game'\n"
         "Try 'kelvard --help' for more information.\n"},
        {quorvine + " --list my new game", 2,
         "quorvine: extra operand 'new'\nquorvine: to give one name with blanks, quote it: 'my new game'\n"
         "Try 'quorvine --help' for more information.\n"},
        {tons + " ga me", 2,
         "tons: extra operand 'me'\ntons: to give one name with blanks, quote it: 'ga me'\n"
         "Try 'tons --help' for more information.\n"},
        {kelvard + " --set mine_hit_odds=3 game/missing", 1,
         "kelvard: game/missing/KELVARD.HST: No such file or directory\n"},
        {kelvard + " --list game/missing", 1, "kelvard: game/missing/KELVARD.HST: No such file or directory\n"},
        {kelvard + " --apply nothere.cfg game", 1, "kelvard: nothere.cfg: No such file or directory\n"},
        {"timeout 10 " + kelvard + " --get mine_hit_odds fifo", 1, "kelvard: fifo/KELVARD.HST: Not a regular file\n"},
        {"timeout 10 " + kelvard + " --set mine_hit_odds=3 fifo", 1, "kelvard: fifo/KELVARD.HST: Not a regular file\n"},
        {"timeout 10 " + quorvine + " --list fifo", 1, "quorvine: fifo/RACE.NM: Not a regular file\n"},
        {"timeout 10 " + quorvine + " --set 1.long=Abc fifo", 1, "quorvine: fifo/RACE.NM: Not a regular file\n"},
        {"timeout 10 " + tons + " --format=csv fifo", 1, "tons: fifo/TONS.HST: Not a regular file\n"},
        {kelvard + " --set mine_hit_odds=3 unmounted", 1,
         "kelvard: unmounted/KELVARD.HST: No such file or directory\n"},
        {kelvard + " --list loop", 1, "kelvard: loop/KELVARD.HST: Too many levels of symbolic links\n"},
        {quorvine + " --set 1.long=Abc unmounted", 1, "quorvine: unmounted/RACE.NM: No such file or directory\n"},
        {tons + " --format=csv loop", 1, "tons: loop/TONS.HST: Too many levels of symbolic links\n"},
        // An --apply input that never ends, a folder, a closed descriptor.
        {"yes mine_hit_odds=5 | timeout 10 " + kelvard + " --apply - game", 2,
         "kelvard: standard input: larger than 1048576 bytes, the most an --apply input may hold\n"},
        {kelvard + " --apply - game <game", 1, "kelvard: standard input: Is a directory\n"},
        {kelvard + " --apply - game <&-", 1, "kelvard: standard input: Bad file descriptor\n"},
        {quorvine + " --apply - game <game", 1, "quorvine: standard input: Is a directory\n"},
        {quorvine + " --apply - game <&-", 1, "quorvine: standard input: Bad file descriptor\n"},
        // Bytes a terminal acts on, quoted as the shell would write them.
        {kelvard + " --list " + quoted(hostile), 1,
         "kelvard: 'ga'$'\\033'']0;x'$'\\a''me'$'\\233''/KELVARD.HST': No such file or directory\n"},
        {kelvard + " --" + quoted("\x1b[2J") + " game", 2,
         "kelvard: unrecognized option '--'$'\\033''[2J'\nTry 'kelvard --help' for more information.\n"},
    };
    // Every case must leave standard output empty, whatever its status.
    for (const Case& c : cases) {
        const Ran r = run(c.command, dir.path());
        EXPECT_EQ(r.status, c.status) << c.command;
        EXPECT_EQ(r.err, c.err) << c.command;
        EXPECT_EQ(r.out, "") << c.command;
    }
    // No run may change the sample game, replace a link with a file or make a file beside the
    // links.
    EXPECT_EQ(test::folder_contents(dir / "game"), before);
    for (const std::string& file : data_files) {
        EXPECT_TRUE(fs::is_symlink(dir / "unmounted" / file)) << file << ": the link as it was";
        EXPECT_TRUE(fs::is_symlink(dir / "loop" / file)) << file;
    }
    EXPECT_EQ(test::folder_entries(dir / "unmounted"), data_files) << "no file made beside the links";
}

// A save that finds another program saving the same game says so on
// standard error, waits, and saves once the other is done.
TEST(ScriptingPrograms, ASaveThatWaitsForAnotherProgramSaysSoThenSaves) {
    test::TempDir dir;
    copy_sample(dir / "game");
    const std::pair<std::string, std::string> commands[] = {
        {"kelvard", kelvard + " --set mine_hit_odds=9 game"},
        {"quorvine", quorvine + " --set 2.short=Others game"},
        {"tons", tons + " game >/dev/null"},
    };
    // flock locks the game folder while its sh creates "held" and then polls "told" for "waiting",
    // at most 1000 × 0.01 s. The outer line starts the command only once "held" exists and sends
    // the command's standard error to "told". It then waits for flock, copies "told" to standard
    // error and exits with the command's status.
    for (const auto& [name, command] : commands) {
        // The other program (flock) holds the game directory until the
        // command has told that it waits (or for 10 s at most).
        const Ran r =
            run("flock game sh -c ': >held; i=0; until grep -qs waiting told || [ $i -ge 1000 ]; do "
                "sleep 0.01; i=$((i+1)); done' & while [ ! -e held ]; do sleep 0.01; done; " +
                    command + " 2>told; status=$?; wait; cat told >&2; rm held told; exit $status",
                dir.path());
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_EQ(r.err, name + ": game: waiting for another program that is saving this game\n");
    }
    // Both saves must have taken effect once the lock was released.
    EXPECT_EQ(run(kelvard + " --get mine_hit_odds game", dir.path()).out, "9\n");
    EXPECT_NE(run(quorvine + " --list game", dir.path()).out.find("\tOthers\t"), std::string::npos);
}

// A save never waits long: after lock_wait_limit the command fails with
// nothing written.
TEST(ScriptingPrograms, ASaveGivesUpAfterTenSecondsWithNothingWritten) {
    test::TempDir dir;
    copy_sample(dir / "game");
    const auto before = test::folder_contents(dir / "game");
    // The lock is held for the whole test, so the save can only give up. timeout 30 ends the run
    // if it never does.
    const test::OtherProgramsLock other(dir / "game");
    const auto start = std::chrono::steady_clock::now();
    const Ran r = run("timeout 30 " + kelvard + " --set mine_hit_odds=9 game", dir.path());
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "kelvard: game: waiting for another program that is saving this game\n"
              "kelvard: game: another program is saving this game\n");
    // The wait must last at least the 10 s limit and end well before the 30 s timeout.
    EXPECT_GE(waited.count(), 10.0);
    EXPECT_LT(waited.count(), 20.0);
    EXPECT_EQ(test::folder_contents(dir / "game"), before);
    // Printed so the measured wait shows in the test log.
    std::cout << "kelvard --set gave up waiting for the lock after " << waited.count() << " s\n";
}

// Each option must open a line of its own, indented as listed: six blanks for a long-only option,
// or "  -n, " for one with a short form, and followed by two blanks.
TEST(ScriptingPrograms, HelpListsEveryOptionOnItsOwnLine) {
    test::TempDir dir;
    const std::pair<std::string, std::vector<std::string>> programs[] = {
        {kelvard,
         {"      --list", "      --get=NAME", "      --diff[=OTHER]", "      --set=NAME=VALUE", "      --apply=FILE",
          "      --reset=NAME", "      --defaults", "  -n, --dry-run", "      --report", "      --restore",
          "      --format=FORMAT", "      --json"}},
        {quorvine,
         {"      --list", "      --set=R.FIELD=TEXT", "      --apply=FILE", "      --restore", "  -n, --dry-run",
          "      --json"}},
        {tons, {"      --format=FORMAT"}},
    };
    for (const auto& [command, options] : programs) {
        const Ran help = run(command + " --help", dir.path());
        EXPECT_EQ(help.status, 0);
        // Each usage line must end with the optional game-directory operand.
        EXPECT_NE(help.out.find("[GAME-DIRECTORY]\n"), std::string::npos) << help.out;
        for (const std::string& option : options)
            EXPECT_NE(help.out.find("\n" + option + "  "), std::string::npos) << command << " " << option;
    }
}

TEST(ScriptingPrograms, OutputThatCannotBeWrittenEndsWithStatusOneAndTheSystemsReason) {
    test::TempDir dir;
    copy_sample(dir / "game");
    const std::pair<std::string, std::string> commands[] = {
        {"kelvard", kelvard + " --help"},
        {"kelvard", kelvard + " --version"},
        {"kelvard", kelvard + " --list game"},
        {"quorvine", quorvine + " --help"},
        {"quorvine", quorvine + " --version"},
        {"quorvine", quorvine + " --list game"},
        {"tons", tons + " --help"},
        {"tons", tons + " --version"},
        {"tons", tons + " --format=csv game"},
    };
    // >&- starts the program with descriptor 1 closed, so writing help, the version or a listing
    // fails. That failure must give status 1 and the system's reason on standard error.
    for (const auto& [name, command] : commands) {
        // Standard output closed, as `>&-` leaves it.
        const Ran closed = run(command + " >&-", dir.path());
        EXPECT_EQ(closed.status, 1) << command;
        EXPECT_EQ(closed.err, name + ": standard output: Bad file descriptor\n") << command;
    }
}

}  // namespace
