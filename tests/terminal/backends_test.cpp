// The key operations of the console give the same keys on both backends:
// the scripted one of the program tests, and the terminal one on a
// pseudo-terminal, fed the same keys. read_key gives "" at once when no key
// is waiting, and the waiting keys in order when some are.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/scripted_backend.hpp"
#include "console/terminal_backend.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/terminal/pty_session.hpp"

namespace {

/// The keys as a program body sees them: read_key before any key is typed,
/// wait_key for the first (the screen says when it waits); then, once more
/// keys wait to be read (`typed` returns), read_key until none is left, and
/// once more.
std::vector<std::string> keys_seen(console::Console& con, const std::function<void()>& typed) {
    std::vector<std::string> seen;
    seen.push_back(con.read_key());
    con.write_text("waiting");
    seen.push_back(con.wait_key());
    con.write_text(" more");
    con.backend().present(con.screen());
    typed();
    for (std::string key; !(key = con.read_key()).empty();) seen.push_back(key);
    seen.push_back(con.read_key());
    std::vector<std::string> names;
    for (const auto& key : seen) names.push_back(key.empty() ? "(none)" : console::key_name(key));
    return names;
}

TEST(Backends, ReadKeyGivesTheSameKeysOnTheScriptAndOnATerminal) {
    // Typed once the program waits: the first key a moment after the start.
    console::ScriptedBackend scripted;
    scripted.add_key_after(console::Milliseconds{1}, "x");
    scripted.add_script("<Down>y<F1><PgDn><Enter>");
    console::Console con(scripted);
    const std::vector<std::string> scripted_keys = keys_seen(con, [] {});

    test::TempDir dir;
    const auto result = dir / "keys";
    test::PtySession pty([&] {
        console::TerminalBackend terminal;
        console::Console terminal_console(terminal);
        const std::vector<std::string> seen = keys_seen(terminal_console, [] {
            pollfd keyboard{STDIN_FILENO, POLLIN, 0};
            poll(&keyboard, 1, 10000);
        });
        terminal.restore();
        std::ofstream out(result);
        for (const auto& k : seen) out << k << '\n';
        return 0;
    });
    ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) { return vt.contains("waiting"); }));
    pty.send("x");
    ASSERT_TRUE(pty.wait_for([](const test::VtScreen& vt) { return vt.contains("waiting more"); }));
    // The keys as xterm sends them with its keypad on, typed at once.
    pty.send("\x1bOBy\x1bOP\x1b[6~\r");
    ASSERT_EQ(pty.wait_for_exit(), 0);
    std::vector<std::string> terminal_keys;
    std::ifstream in(result);
    for (std::string line; std::getline(in, line);) terminal_keys.push_back(line);

    const std::vector<std::string> expected = {"(none)", "x", "<Down>", "y", "<F1>", "<PgDn>", "<Enter>", "(none)"};
    EXPECT_EQ(scripted_keys, expected);
    EXPECT_EQ(terminal_keys, scripted_keys);
}

}  // namespace
