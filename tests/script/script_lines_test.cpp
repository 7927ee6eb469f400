// What the scripting options share: the assignments of --set and --apply
// in order, and fault lines that never carry a control byte to a terminal.

#include "script/script_lines.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "base/failure.hpp"
#include "script/utf8.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using script::Change;
using Source = Change::Source;

std::vector<std::string> described(const std::vector<script::ScriptLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.where + "|" + l.text);
    return out;
}

TEST(ScriptLines, SetValuesAndFileLinesInTheOrderGiven) {
    test::TempDir dir;
    test::write_file(dir / "a.cfg", "# comment\r\n\r\n  \t\nx=1\r\n  # indented comment\ny = 2\nlast=3");
    std::istringstream in("from=stdin\n\n#\nz=9\n");
    const auto lines = script::script_lines({{Source::set, "first=0"},
                                             {Source::apply, (dir / "a.cfg").string()},
                                             {Source::set, " #not a comment"},
                                             {Source::apply, "-"}},
                                            in);
    const std::string a = (dir / "a.cfg").string();
    EXPECT_EQ(described(lines),
              (std::vector<std::string>{"|first=0", a + ":4|x=1", a + ":6|y = 2", a + ":7|last=3", "| #not a comment",
                                        "standard input:1|from=stdin", "standard input:4|z=9"}));
}

TEST(ScriptLines, AFileIsReadAsAStreamSoAPipeWorks) {
    test::TempDir dir;
    const auto fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo) << "a=1\nb=2\n"; });
    std::istringstream in;
    const auto lines = script::script_lines({{Source::apply, fifo.string()}}, in);
    writer.join();
    EXPECT_EQ(described(lines), (std::vector<std::string>{fifo.string() + ":1|a=1", fifo.string() + ":2|b=2"}));
}

TEST(ScriptLines, AFileThatCannotBeReadIsAFailureNamingIt) {
    test::TempDir dir;
    std::istringstream in;
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "missing.cfg").string(), "Path not found: cannot read " + (dir / "missing.cfg").string()},
        {dir.path().string(), "Is a directory: cannot read " + dir.path().string()},
    };
    for (const auto& [file, message] : cases) {
        try {
            script::script_lines({{Source::apply, file}}, in);
            ADD_FAILURE() << file;
        } catch (const base::Failure& f) {
            EXPECT_EQ(std::string(f.what()), message);
        }
    }
}

TEST(ScriptLines, FaultsAreToldOneALineWithControlsEscaped) {
    script::Faults faults;
    EXPECT_TRUE(faults.empty());
    faults.add("", "mine_hit_odds", "500 is outside 1..100");
    faults.add("house.cfg:7", "bad\x1b]0;title\x07", "no such setting");
    faults.add("-:2", "caf\xe9\x9b", "no such setting");
    faults.add("", "Tholiän\u009b", "x");
    std::ostringstream err;
    EXPECT_EQ(faults.tell("kelvard", err), 2);
    EXPECT_EQ(err.str(),
              "kelvard: mine_hit_odds: 500 is outside 1..100\n"
              "kelvard: house.cfg:7: bad\\x1B]0;title\\x07: no such setting\n"
              "kelvard: -:2: caf\\xE9\\x9B: no such setting\n"
              "kelvard: Tholiän\\xC2\\x9B: x\n");
}

TEST(Utf8, DecodesOnlyWellFormedText) {
    EXPECT_EQ(script::decode_utf8(""), std::u32string());
    EXPECT_EQ(script::decode_utf8("aä☺\U0001F680"), std::u32string(U"aä☺\U0001F680"));
    EXPECT_EQ(script::decode_utf8(std::string("a\0b", 3)), std::u32string(U"a\0b", 3));
    for (const char* bad : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_EQ(script::decode_utf8(bad), std::nullopt) << bad;
}

}  // namespace
