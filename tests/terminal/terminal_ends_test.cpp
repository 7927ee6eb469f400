// How kelvard and quorvine leave the terminal when they do not end by their
// own keys: Ctrl-C gives the shell back its terminal as it was, and a
// closed terminal ends the program without a half-written or temporary
// file, whether the hang-up comes as a signal or only as the end of input.
// Every signal that ends a program gives the terminal back and ends it
// with 128 + its number; a crash gives the terminal's settings back and
// dies by its signal; Ctrl-Z hands the terminal to the shell and fg takes
// it back where the program was.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "console/signals.hpp"
#include "tests/support/other_programs_lock.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux.hpp"
#include "tests/terminal/pty_session.hpp"
#include "tests/terminal/waiting_states.hpp"

namespace {

namespace fs = std::filesystem;
using test::Game;
using test::Rows;
using test::Waiting;
using test::waiting_states;

std::string read_all(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- Ctrl-C

class CtrlC : public testing::TestWithParam<Waiting> {};

TEST_P(CtrlC, GivesTheShellItsTerminalBackAsItWasAndWritesNothing) {
    const Waiting& w = GetParam();
    Game game;
    test::TempDir notes;  // what stty says, outside the game directory
    // An interactive shell with job control, as a user has it; the function
    // records the terminal's settings before and after the program.
    test::Tmux tmux("env PS1='$ ' P=\"" + test::command_line(w, game) + "\" sh", game.dir.path());
    tmux.text("k() { stty -a >" + (notes / "before").string() + "; eval \"$P\"; echo status=$?; stty -a >" +
              (notes / "after").string() + "; }");
    tmux.keys({"Enter"});
    tmux.text("clear; k");
    tmux.keys({"Enter"});
    ASSERT_TRUE(test::bring_to_state(tmux, w)) << w.what;

    tmux.keys({"C-c"});
    ASSERT_TRUE(tmux.wait_for_text("status=130")) << w.what;
    // The screen was cleared before the program started: what shows now is
    // the shell's own screen, with nothing written by the program on leaving.
    EXPECT_TRUE(tmux.wait_for([](const Rows& r) { return r.size() == 25 && r[0] == "status=130" && r[1] == "$"; }))
        << w.what;
    for (const auto& row : tmux.capture()) EXPECT_TRUE(row.empty() || row[0] == 's' || row[0] == '$') << row;
    EXPECT_EQ(read_all(notes / "after"), read_all(notes / "before")) << w.what << ": stty -a as before";
    EXPECT_EQ(tmux.display("#{mouse_any_flag}"), "0") << w.what << ": the mouse is the terminal's again";
    EXPECT_NE(read_all(notes / "before").find(" icanon"), std::string::npos);

    // The shell reads and echoes lines again.
    tmux.text("echo back-$((6*7))");
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_for([](const Rows& r) {
        return r.size() > 3 && r[1] == "$ echo back-$((6*7))" && r[2] == "back-42" && r[3] == "$";
    })) << w.what;
    game.expect_untouched(w.what);
}

INSTANTIATE_TEST_SUITE_P(WaitingStates, CtrlC, testing::ValuesIn(waiting_states),
                         [](const auto& state) { return test::test_name(state.param.what); });

// ---------------------------------------------------------------- a closed terminal

/// Whether the process is over: gone, or a zombie that nobody reaped.
bool process_ended(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto paren = stat.rfind(')');
    return stat.empty() || paren == std::string::npos || stat.substr(paren + 2, 1) == "Z";
}

/// Whether the program ended within a few seconds; one that did not is
/// killed, so that a failing test leaves nothing spinning.
bool wait_until_ended(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!process_ended(pid)) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class ClosedTerminal : public testing::TestWithParam<Waiting> {};

TEST_P(ClosedTerminal, EndsTheProgramAndLeavesNoFileBehind) {
    const Waiting& w = GetParam();
    for (const bool whole_server : {true, false}) {
        const std::string how = std::string(w.what) + (whole_server ? ", tmux server killed" : ", pane killed");
        Game game;
        test::TempDir notes;
        const fs::path pid_file = notes / "pid";
        // The pane's shell becomes the program, whose number it wrote down.
        test::Tmux tmux("echo $$ >" + pid_file.string() + "; exec " + test::command_line(w, game), game.dir.path());
        ASSERT_TRUE(test::bring_to_state(tmux, w)) << how;
        pid_t pid = 0;
        std::ifstream(pid_file) >> pid;
        ASSERT_GT(pid, 0) << how;

        if (whole_server)
            tmux.kill();
        else
            tmux.kill_pane();
        EXPECT_TRUE(wait_until_ended(pid)) << how << ": the program still runs after its terminal closed";
        game.expect_untouched(how);
    }
}

INSTANTIATE_TEST_SUITE_P(WaitingStates, ClosedTerminal, testing::ValuesIn(waiting_states),
                         [](const auto& state) { return test::test_name(state.param.what); });

TEST(ClosedTerminal, DuringThePauseAfterSavingLeavesBothFilesWhole) {
    Game game;
    test::TempDir notes;
    const fs::path pid_file = notes / "pid";
    test::Tmux tmux("echo $$ >" + pid_file.string() + "; exec '" + test::built_program("kelvard").string() + "' .",
                    game.dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b"));
    tmux.keys({"Enter"});
    tmux.text("33");
    tmux.keys({"Enter", "S"});
    ASSERT_TRUE(tmux.wait_for_text("CONFIG.TXT file has been made"));
    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    ASSERT_GT(pid, 0);
    tmux.kill();
    EXPECT_TRUE(wait_until_ended(pid));

    auto entries = game.entries;
    entries.insert(entries.end(), {"CONFIG.TXT", "KELVARD.BAK"});
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(test::folder_entries(game.dir.path()), entries) << "no temporary file left";
    EXPECT_EQ(test::read_file(game.dir / "KELVARD.BAK"), game.record) << "the record the save replaced";
    auto record = game.record;
    record[0] = 33;
    record[1] = 0;
    EXPECT_EQ(test::read_file(game.dir / "KELVARD.HST"), record);
    const std::string report = test::read_text(game.dir / "CONFIG.TXT");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 167);
    EXPECT_NE(report.find(" Recycle rate of colonizing ships  33 %\n\r"), std::string::npos);
}

// A terminal that is not the program's controlling terminal sends no
// hang-up when it closes; the program sees only the end of its input, and
// must end rather than read nothing for ever.
struct EndOfInput {
    const char* what;
    const char* program;
    std::vector<std::string> keys;  // bytes as typed, each after the one before showed
    std::vector<std::string> shown;
};

void PrintTo(const EndOfInput& e, std::ostream* out) { *out << e.what; }

class EndOfInputOnly : public testing::TestWithParam<EndOfInput> {};

TEST_P(EndOfInputOnly, EndsTheProgramWithTheHangUpStatus) {
    const EndOfInput& e = GetParam();
    Game game;
    std::vector<std::string> argv{test::built_program(e.program).string()};
    if (std::string(e.program) == "kelvard") argv.push_back(game.dir.path().string());
    test::PtySession pty(argv, game.dir.path(), {.controlling = false});
    for (std::size_t i = 0; i < e.shown.size(); ++i) {
        ASSERT_TRUE(pty.wait_for([&](const test::VtScreen& vt) { return vt.contains(e.shown[i]); }))
            << e.what << ": " << e.shown[i];
        if (i < e.keys.size()) pty.send(e.keys[i]);
    }
    pty.close_terminal();
    EXPECT_EQ(pty.wait_for_exit(), 129) << e.what;
    game.expect_untouched(e.what);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, EndOfInputOnly,
    testing::Values(EndOfInput{"kelvard in a number entry", "kelvard", {"\r4"}, {"Host 3.20b", "ships 4"}},
                    EndOfInput{"quorvine in a line entry",
                               "quorvine",
                               {" ", "3", "Ab"},
                               {"favorite key", "Choose race", "Enter New Long form", "? Ab"}}),
    [](const auto& state) { return test::test_name(state.param.what); });

// ---------------------------------------------------------------- tons after a failure

// At a terminal, tons waits for a key after a failure, with the terminal
// in single-key mode; whatever ends the wait gives the settings back.
struct WaitEnd {
    const char* what;
    int signal_number;  // 0: a key
};

void PrintTo(const WaitEnd& e, std::ostream* out) { *out << e.what; }

class TonsFailureWait : public testing::TestWithParam<WaitEnd> {};

TEST_P(TonsFailureWait, GivesTheTerminalItsSettingsBack) {
    const WaitEnd& e = GetParam();
    Game game;
    fs::create_directory(game.dir / "TONS.LOG");  // TONS.LOG cannot be written
    test::PtySession pty({test::built_program("tons").string(), game.dir.path().string()}, game.dir.path());
    ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) { return vt.contains("Hit any key to return to system"); }))
        << pty.output();
    // The wait has begun once the terminal reads single keys.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((pty.settings().c_lflag & ICANON) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(pty.settings().c_lflag & (ICANON | ECHO), 0u);

    if (e.signal_number == 0)
        pty.send("x");
    else
        kill(pty.pid(), e.signal_number);
    EXPECT_EQ(pty.wait_for_exit(), 1) << e.what << ": the failure's status";
    const termios now = pty.settings();
    const termios& start = pty.settings_at_start();
    EXPECT_EQ(now.c_lflag, start.c_lflag) << e.what;
    EXPECT_EQ(now.c_iflag, start.c_iflag) << e.what;
    EXPECT_EQ(now.c_oflag, start.c_oflag) << e.what;
    EXPECT_EQ(std::memcmp(now.c_cc, start.c_cc, sizeof now.c_cc), 0) << e.what;
    // The failure is told again on standard error, after the wait.
    const std::string& out = pty.output();
    const auto wait_text = out.find("Hit any key to return to system");
    EXPECT_NE(out.find("tons: " + (game.dir / "TONS.LOG").string() + ": Not a regular file", wait_text),
              std::string::npos)
        << e.what;
}

INSTANTIATE_TEST_SUITE_P(Ends, TonsFailureWait,
                         testing::Values(WaitEnd{"a key", 0}, WaitEnd{"termination", SIGTERM},
                                         WaitEnd{"hang-up", SIGHUP}, WaitEnd{"interrupt", SIGINT},
                                         WaitEnd{"quit", SIGQUIT}, WaitEnd{"user signal 1", SIGUSR1},
                                         WaitEnd{"trap", SIGTRAP}, WaitEnd{"power failure", SIGPWR},
                                         WaitEnd{"first real time signal", SIGRTMIN}),
                         [](const auto& end) { return test::test_name(end.param.what); });

}  // namespace

// ---------------------------------------------------------------- every signal

/// The terminal as the program found it: its settings, and the shell's own
/// screen.
void expect_terminal_given_back(const test::PtySession& pty, const std::string& what) {
    const termios now = pty.settings();
    const termios& start = pty.settings_at_start();
    EXPECT_EQ(now.c_lflag, start.c_lflag) << what;
    EXPECT_EQ(now.c_iflag, start.c_iflag) << what;
    EXPECT_EQ(now.c_oflag, start.c_oflag) << what;
    EXPECT_EQ(std::memcmp(now.c_cc, start.c_cc, sizeof now.c_cc), 0) << what;
    EXPECT_FALSE(pty.screen().alternate()) << what << ": the shell's screen is back";
    EXPECT_FALSE(pty.screen().mouse_reports()) << what << ": the mouse is the terminal's again";
}

/// kelvard in its page view on a pseudo-terminal, ended by `number`.
struct Signalled {
    Game game;
    test::PtySession pty;
    explicit Signalled(int number)
        : pty({test::built_program("kelvard").string(), game.dir.path().string()}, game.dir.path()) {
        const bool shown = pty.wait_for([](const test::VtScreen& vt) { return vt.contains("<S>ave <C>ancel"); });
        mouse_reported = pty.screen().mouse_reports();
        if (shown) kill(pty.pid(), number);
    }
    bool mouse_reported = false;  // before the signal
    void expect_terminal_given_back(const std::string& what) {
        EXPECT_TRUE(mouse_reported) << what;
        ::expect_terminal_given_back(pty, what);
        game.expect_untouched(what);
    }
};

/// SIGTERM as TERM, a real-time signal as RTMIN+3.
std::string signal_name(int number) {
    if (const char* name = sigabbrev_np(number)) return name;
    return "RTMIN_" + std::to_string(number - SIGRTMIN);
}

class EndingSignal : public testing::TestWithParam<int> {};

TEST_P(EndingSignal, GivesTheTerminalBackAndEndsWith128PlusTheSignal) {
    const int number = GetParam();
    const std::string what = "signal " + signal_name(number);
    Signalled run(number);
    EXPECT_EQ(run.pty.wait_for_exit(), 128 + number) << what;
    EXPECT_FALSE(run.pty.ended_by_signal()) << what << ": the program ends by itself";
    run.expect_terminal_given_back(what);
}

INSTANTIATE_TEST_SUITE_P(Table, EndingSignal, testing::ValuesIn(console::ending_signals()),
                         [](const auto& number) { return signal_name(number.param); });

class CrashSignal : public testing::TestWithParam<int> {};

TEST_P(CrashSignal, GivesTheTerminalBackAndDiesByTheSameSignal) {
    const int number = GetParam();
    const std::string what = "signal " + signal_name(number);
    Signalled run(number);
    EXPECT_EQ(run.pty.wait_for_exit(), 128 + number) << what;
    EXPECT_TRUE(run.pty.ended_by_signal()) << what << ": the process dies by the signal";
    run.expect_terminal_given_back(what);
}

INSTANTIATE_TEST_SUITE_P(Table, CrashSignal, testing::ValuesIn(console::crash_signals),
                         [](const auto& number) { return signal_name(number.param); });

// A failure stop gives the terminal back after its key, the mouse with it.
TEST(FailureStop, GivesTheTerminalBackAfterItsKey) {
    Game game;
    const fs::path missing = game.dir / "missing";
    test::PtySession pty({test::built_program("kelvard").string(), missing.string()}, game.dir.path());
    ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) { return vt.contains("Hit any key to return to system"); }));
    EXPECT_TRUE(pty.screen().mouse_reports());
    pty.send("x");
    EXPECT_EQ(pty.wait_for_exit(), 1);
    expect_terminal_given_back(pty, "the failure stop");
}

// ---------------------------------------------------------------- Ctrl-Z

TEST(CtrlZ, GivesTheShellItsTerminalAndFgTakesItBackWhereItWas) {
    Game game;
    test::TempDir notes;
    test::Tmux tmux("env PS1='$ ' sh -i", game.dir.path());
    ASSERT_TRUE(tmux.wait_for_text("$"));
    tmux.text("stty -a >" + (notes / "before").string() + "; '" + test::built_program("kelvard").string() + "' .");
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b Configure Program"));
    tmux.keys({"PageDown"});
    ASSERT_TRUE(tmux.wait_for_text("Ground Combat Attack Ratios"));
    const auto page = test::parse_capture(tmux.capture(true));

    EXPECT_EQ(tmux.display("#{mouse_sgr_flag}"), "1");
    tmux.keys({"C-z"});
    ASSERT_TRUE(tmux.wait_for([](const Rows& r) {
        return std::any_of(r.begin(), r.end(),
                           [](const std::string& row) { return row.find("Stopped") != std::string::npos; });
    })) << "the shell has its terminal";
    EXPECT_EQ(tmux.display("#{mouse_any_flag}"), "0") << "and its mouse";
    tmux.text("stty -a >" + (notes / "stopped").string());
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for([&](const Rows&) { return !read_all(notes / "stopped").empty(); }));
    EXPECT_EQ(read_all(notes / "stopped"), read_all(notes / "before")) << "stty -a as before the program";

    tmux.text("fg");
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_for(
        [&](const Rows& r) {
            const auto cells = test::parse_capture(r);
            if (cells.size() != 25) return false;
            for (std::size_t row = 0; row < 25; ++row) {
                for (std::size_t c = 0; c < 80; ++c) {
                    if (cells[row][c].glyph != page[row][c].glyph ||
                        cells[row][c].background != page[row][c].background)
                        return false;
                }
            }
            return true;
        },
        std::chrono::seconds(10), true))
        << "the page is drawn again as it was";
    EXPECT_EQ(tmux.display("#{mouse_sgr_flag}"), "1") << "the mouse reports again";
    tmux.keys({"PageDown"});
    EXPECT_TRUE(tmux.wait_for_text("Ground Combat Defense Ratios")) << "the keys work again";
    tmux.keys({"C"});
    EXPECT_TRUE(tmux.wait_for_text("Changes NOT saved"));
    tmux.keys({"x"});
    tmux.text("echo after-$((6*7))");
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_for_text("after-42")) << "the shell reads lines again";
    EXPECT_EQ(tmux.display("#{mouse_any_flag}"), "0");
    game.expect_untouched("Ctrl-Z and fg");
}

// ---------------------------------------------------------------- a save and the lock

/// kelvard's page view on a pseudo-terminal.
struct PageView {
    Game game;
    test::PtySession pty;
    PageView() : pty({test::built_program("kelvard").string(), game.dir.path().string()}, game.dir.path()) {}
    bool shown() {
        return pty.wait_for([](const test::VtScreen& vt) { return vt.contains("<S>ave <C>ancel"); });
    }
};

/// What ends the program while its S waits for another program's save.
struct WaitEnding {
    const char* what;
    const char* key;    ///< typed, or else
    int signal_number;  ///< sent
    int status;
};

void PrintTo(const WaitEnding& e, std::ostream* out) { *out << e.what; }

class LockWaitEnding : public testing::TestWithParam<WaitEnding> {};

TEST_P(LockWaitEnding, EndsTheWaitAtOnceWithNothingWrittenAndTheTerminalGivenBack) {
    const WaitEnding& e = GetParam();
    PageView view;
    test::OtherProgramsLock other(view.game.dir.path());
    ASSERT_TRUE(view.shown());
    view.pty.send("S");
    ASSERT_TRUE(view.pty.wait_for([](const test::VtScreen& vt) {
        return vt.row_text(23).starts_with(" Another program is saving this game: waiting for it to finish");
    })) << "the wait is told on the prompt row";

    if (e.key != nullptr)
        view.pty.send(e.key);
    else
        kill(view.pty.pid(), e.signal_number);
    // At once: well before the wait's own limit.
    EXPECT_EQ(view.pty.wait_for_exit(std::chrono::seconds(3)), e.status) << e.what;
    expect_terminal_given_back(view.pty, e.what);
    other.release();
    view.game.expect_untouched(std::string(e.what) + ", and after the other program's save");
}

INSTANTIATE_TEST_SUITE_P(Ends, LockWaitEnding,
                         testing::Values(WaitEnding{"Ctrl-C", "\x03", 0, 130},
                                         WaitEnding{"termination", nullptr, SIGTERM, 128 + SIGTERM},
                                         WaitEnding{"hang-up", nullptr, SIGHUP, 128 + SIGHUP}),
                         [](const auto& end) { return test::test_name(end.param.what); });

// The save is done once its messages show: a signal in the pause after
// them only ends the pause, and the exit status says the save was done.
TEST(SignalAfterTheSave, EndsThePauseAndTheStatusSaysTheSaveWasDone) {
    PageView view;
    ASSERT_TRUE(view.shown());
    view.pty.send("S");
    ASSERT_TRUE(
        view.pty.wait_for([](const test::VtScreen& vt) { return vt.contains("CONFIG.TXT file has been made"); }));
    kill(view.pty.pid(), SIGTERM);
    EXPECT_EQ(view.pty.wait_for_exit(std::chrono::seconds(3)), 0);
    EXPECT_FALSE(view.pty.ended_by_signal());
    expect_terminal_given_back(view.pty, "a signal after the save");
    EXPECT_EQ(test::read_file(view.game.dir / "KELVARD.BAK"), view.game.record);
    EXPECT_TRUE(fs::exists(view.game.dir / "CONFIG.TXT"));
}
