// Line entry: the "? " prompt, echo, the entry rules and "Redo from start".

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "console/scripted_backend.hpp"
#include "tests/support/screen_dump.hpp"

namespace {

// One read_line case. The redo count is read back from the screen, not from read_line.
struct Entry {
    std::string typed;     // keys, in parse_keys notation; each line ends with <Enter>
    std::string expected;  // what read_line returns
    int redos;             // how many "Redo from start" came first
};

TEST(ReadLine, EntryRules) {
    // The rules shown here: blanks and tabs before an entry are dropped, and trailing blanks after
    // an unquoted entry are dropped too. Quotes keep inner blanks and commas. A comma outside
    // quotes, or text after a closing quote, brings "Redo from start". Backspace on an empty entry
    // and named keys such as Up, F1 and Esc change nothing.
    const Entry cases[] = {
        {"Solarians<Enter>", "Solarians", 0},
        {"   <Tab> spaced out   <Enter>", "spaced out", 0},
        {"\"  quoted, with commas  \"<Enter>", "  quoted, with commas  ", 0},
        {"  \"quoted\"   <Enter>", "quoted", 0},
        {"\"no closing quote, kept<Enter>", "no closing quote, kept", 0},
        {"<Enter>", "", 0},
        {"     <Enter>", "", 0},
        {"a,b<Enter>ok<Enter>", "ok", 1},
        {"trailing,<Enter>x<Enter>", "x", 1},
        {"\"quoted\" tail<Enter>\"a\",<Enter>fine<Enter>", "fine", 2},
        {"\"ab\"<Tab><Enter>\"ab\" <Tab> <Enter>\"ab\"  <Enter>", "ab", 2},  // after the quote: blanks only
        {"ab<Tab><Enter>", "ab\t", 0},                                       // unquoted, a trailing tab is kept
        {"abc<Bs><Bs>xy<Enter>", "axy", 0},
        {"<Bs><Bs>ab<Enter>", "ab", 0},
        {"ab<Up><F1><Esc>c<Enter>", "abc", 0},
    };
    // Each case gets a fresh backend and console, so the rows counted belong to that case alone.
    for (const auto& c : cases) {
        console::ScriptedBackend backend;
        backend.add_script(c.typed);
        console::Console con(backend);
        EXPECT_EQ(con.read_line(), c.expected) << c.typed;
        int redos = 0;
        for (const auto& r : test::screen_rows(con.screen())) redos += r == "Redo from start";
        EXPECT_EQ(redos, c.redos) << c.typed;
        // No keys may remain: read_line must consume every key through the last Enter, including
        // the keys after each redo.
        EXPECT_EQ(backend.keys_left(), 0u) << c.typed;
    }
}

TEST(ReadLine, EchoPromptAndRedoLayout) {
    console::ScriptedBackend backend;
    backend.add_script("x,y<Enter>done<Enter>");
    console::Console con(backend);
    // The cursor goes to row 21, column 3, so "Name " starts after two blanks. rows is indexed
    // from 0, so rows[20] is row 21.
    con.move_cursor(21, 3);
    con.write_text("Name ");
    EXPECT_EQ(con.read_line(), "done");
    const auto rows = test::screen_rows(con.screen());
    EXPECT_EQ(rows[20], "  Name ? x,y");
    EXPECT_EQ(rows[21], "Redo from start");
    EXPECT_EQ(rows[22], "? done") << "the new prompt stands at column 1 of the row below";
    // The accepted line was on row 23, and its Enter moves the cursor down to row 24, column 1.
    EXPECT_EQ(con.cursor_row(), 24);
    EXPECT_EQ(con.cursor_column(), 1);
}

TEST(ReadLine, At255CharactersFurtherKeysRingTheBell) {
    console::ScriptedBackend backend;
    // 257 keys are sent: the first 255 fill the entry and the last two each ring the bell.
    // Backspace then drops one, leaving 254, and z makes 255 again.
    backend.add_keys(std::vector<std::string>(257, "k"));
    backend.add_script("<Bs>z<Enter>");
    console::Console con(backend);
    const std::string got = con.read_line();
    EXPECT_EQ(got, std::string(254, 'k') + "z");
    EXPECT_EQ(backend.beeps(), 2);
}

TEST(ReadLine, BackspaceBlanksTheEchoEvenAcrossAWrap) {
    console::ScriptedBackend backend;
    backend.add_script("abc<Bs><Bs><Bs><Bs>Q<Enter>");
    console::Console con(backend);
    // The prompt "? " takes columns 77 and 78, a goes to 79, b to 80, and c wraps to row 6, column
    // 1. Three backspaces remove c, b and a; the fourth does nothing on an empty entry.
    con.move_cursor(5, 77);
    EXPECT_EQ(con.read_line(), "Q");
    const auto rows = test::screen_rows(con.screen());
    // substr(76) starts at column 77 of row 5.
    EXPECT_EQ(rows[4].substr(76), "? Q") << "the Q takes the place of the a at column 79";
    EXPECT_EQ(rows[5], "") << "the wrapped characters were blanked";
}

}  // namespace
