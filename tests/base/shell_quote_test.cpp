// Outside text on standard error: shown as it is when a terminal reads it
// as it is, else quoted as the shell writes it, the way GNU tools quote a
// file name, so that no byte acts on the terminal and no character reorders
// the line.

#include "base/shell_quote.hpp"

#include <gtest/gtest.h>

#include "base/failure.hpp"

namespace {

struct Case {
    std::string text;
    std::string shown;
};

// clang-format off
const Case cases[] = {
    {"game",                         "game"},
    {"/srv/new game/KELVARD.HST",    "/srv/new game/KELVARD.HST"},
    {"Tholiän ☺",                    "Tholiän ☺"},
    {"game\x1b[31m",                 "'game'$'\\033''[31m'"},
    {"\x1b]0;title\x07",             "$'\\033'']0;title'$'\\a'"},
    {"a\nb\tc\r",                    "'a'$'\\n''b'$'\\t''c'$'\\r'"},
    {"x\x9b" "1m",                   "'x'$'\\233''1m'"},        // a byte that starts no UTF-8 character
    {"x\u009b" "1m",                 "'x'$'\\302\\233''1m'"},   // the C1 control as UTF-8
    {"abc\u202Etxt.exe",             "'abc'$'\\342\\200\\256''txt.exe'"},
    {"\uFEFFname",                   "$'\\357\\273\\277''name'"},
    {"it's\x1b",                     "'it'\\''s'$'\\033'"},
    {"\xC3",                         "$'\\303'"},               // cut off
};
// clang-format on

TEST(ShellQuote, ShowsSafeTextAsItIsAndQuotesTheRestAsTheShellDoes) {
    for (const Case& c : cases) {
        EXPECT_EQ(base::quoted_if_needed(c.text), c.shown) << c.shown;
        EXPECT_EQ(base::is_safe_to_show(c.text), c.text == c.shown) << c.shown;
        EXPECT_TRUE(base::is_safe_to_show(base::quoted_if_needed(c.text))) << c.shown;
    }
    EXPECT_EQ(base::quoted("xml"), "'xml'");
    EXPECT_EQ(base::quoted(""), "''");
    EXPECT_EQ(base::quoted("--\x1b"), "'--'$'\\033'");
}

TEST(ShellQuote, TheShellLineOfAFailureQuotesItsPathAndReason) {
    const base::Failure failure("Path not found: cannot open x", "game\x1b[2J/KELVARD.HST", "Path not found");
    EXPECT_EQ(failure.shell_line("kelvard"), "kelvard: 'game'$'\\033''[2J/KELVARD.HST': Path not found");
    EXPECT_EQ(base::Failure("Unknown terminal type: \x1b").shell_line("kelvard"),
              "kelvard: 'Unknown terminal type: '$'\\033'");
}

}  // namespace
