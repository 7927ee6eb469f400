// What the scripting options share: the assignments of --set and --apply
// in order, inputs read in bounded memory, and fault lines that never carry
// a control byte to a terminal.

#include "script/script_lines.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "base/failure.hpp"
#include "files/file_failure.hpp"
#include "script/utf8.hpp"
#include "tests/support/script_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using script::Change;
using Source = Change::Source;

// Joins where and text with a bar. A --set value has no where, so it shows as "|text".
std::vector<std::string> described(const std::vector<script::ScriptLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.where + "|" + l.text);
    return out;
}

// tell must return 2 for a fault list that is not empty. The text it wrote is returned so it can
// be compared.
std::string told(const script::Faults& faults) {
    std::ostringstream err;
    EXPECT_EQ(faults.tell("kelvard", err), 2);
    return err.str();
}

TEST(ScriptLines, SetValuesAndFileLinesInTheOrderGiven) {
    test::TempDir dir;
    test::write_file(dir / "a.cfg", "# comment\r\n\r\n  \t\nx=1\r\n  # indented comment\ny = 2\nlast=3");
    const test::Input in("from=stdin\n\n#\nz=9\n");
    script::Faults faults;
    const auto lines = script::script_lines({{Source::set, "first=0"},
                                             {Source::apply, (dir / "a.cfg").string()},
                                             {Source::set, " #not a comment"},
                                             {Source::apply, "-"}},
                                            in.fd(), faults);
    const std::string a = (dir / "a.cfg").string();
    EXPECT_EQ(described(lines),
              (std::vector<std::string>{"|first=0", a + ":4|x=1", a + ":6|y = 2", a + ":7|last=3", "| #not a comment",
                                        "standard input:1|from=stdin", "standard input:4|z=9"}));
    EXPECT_TRUE(faults.empty());
}

// Opening the FIFO for writing blocks until script_lines opens it for reading, so the writer runs
// on its own thread. Standard input can be -1 because no "-" is given.
TEST(ScriptLines, AFileIsReadAsAStreamSoAPipeWorks) {
    test::TempDir dir;
    const auto fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo) << "a=1\nb=2\n"; });
    script::Faults faults;
    const auto lines = script::script_lines({{Source::apply, fifo.string()}}, -1, faults);
    writer.join();
    EXPECT_EQ(described(lines), (std::vector<std::string>{fifo.string() + ":1|a=1", fifo.string() + ":2|b=2"}));
}

TEST(ScriptLines, AnInputThatCannotBeReadIsAFailureNamingIt) {
    test::TempDir dir;
    // A directory descriptor is passed as standard input so that reading it fails with "Is a
    // directory".
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    struct Case {
        std::string file;
        int standard_input;
        std::string path;
        std::string reason;
    };
    // The reason for the missing file comes from file_failure for ENOENT, so the expected text
    // matches whatever the system says.
    const Case cases[] = {
        {(dir / "missing.cfg").string(), -1, (dir / "missing.cfg").string(),
         files::file_failure(ENOENT, "read", "x").reason()},
        {dir.path().string(), -1, dir.path().string(), "Is a directory"},
        {"-", folder, "standard input", "Is a directory"},
        // Started with standard input closed: no empty file is made of it.
        {"-", -1, "standard input", "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        script::Faults faults;
        try {
            script::script_lines({{Source::apply, c.file}}, c.standard_input, faults);
            // script_lines must throw for every case, so reaching this line fails the test.
            ADD_FAILURE() << c.file;
        } catch (const base::Failure& f) {
            EXPECT_EQ(f.shell_line("kelvard"), "kelvard: " + c.path + ": " + c.reason);
        }
    }
    ::close(folder);
}

TEST(ScriptLines, AnInputPastItsLimitsIsReadNoFurtherAndEachLimitIsAFault) {
    const std::string longest(script::line_length_limit, 'x');
    {
        // A line at the limit is kept; one past it is told, not echoed, and
        // the lines after it are read on.
        const test::Input in("a=" + longest.substr(2) + "\n" + longest + "y\r\nb=2\n");
        script::Faults faults;
        const auto lines = script::script_lines({{Source::apply, "-"}}, in.fd(), faults);
        ASSERT_EQ(lines.size(), 2U);
        // The first line is "a=" plus 1022 x's, exactly 1024 bytes. The second is 1025 bytes
        // before its CRLF.
        EXPECT_EQ(lines[0].text.size(), script::line_length_limit);
        EXPECT_EQ(described({lines[1]}), std::vector<std::string>{"standard input:3|b=2"});
        EXPECT_EQ(told(faults),
                  "kelvard: standard input:2: longer than 1024 bytes, the most an --apply line may hold\n");
    }
    // An endless input (yes x=1 | kelvard --apply -) is read only to the
    // limit; the writer is then left with a closed stream.
    int ends[2];
    // A stream socket serves as the pipe. MSG_NOSIGNAL makes a send after the reader closes fail
    // with an error instead of raising SIGPIPE in the test process, and that error ends the
    // writer's loop.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    std::size_t written = 0;
    std::thread writer([&] {
        // Only newlines are sent. Blank lines make no script line, so the only outcome is the size
        // fault.
        const std::string lines(4096, '\n');
        ssize_t n;
        while ((n = ::send(ends[1], lines.data(), lines.size(), MSG_NOSIGNAL)) > 0)
            written += static_cast<std::size_t>(n);
        ::close(ends[1]);
    });
    script::Faults faults;
    const auto lines = script::script_lines({{Source::apply, "-"}}, ends[0], faults);
    ::close(ends[0]);  // the writer's next write fails: it ends
    writer.join();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(told(faults), "kelvard: standard input: larger than 1048576 bytes, the most an --apply input may hold\n");
    // The writer may have filled the socket buffers beyond what was read, so the bound is twice
    // the limit rather than the limit itself.
    EXPECT_LT(written, 2 * script::input_size_limit) << "read no further than the limit and a pipe's worth";
}

TEST(ScriptLines, FaultsShowInputQuotedAndCutAndAreCountedPastTheFirstTwenty) {
    script::Faults faults;
    EXPECT_TRUE(faults.empty());
    faults.add("", "mine_hit_odds", "500 is outside 1..100");
    faults.add("house.cfg:7", "bad\x1b]0;title\x07", "no such setting");
    faults.add("in\x9b.cfg:2", "caf\xe9", "no such setting");
    faults.add("", "Tholiän\u202e", "x");
    faults.add("", "\ufeffmine_hit_odds", "no such setting");
    faults.add("", std::string(1000000, 'm'), "no such setting");
    // A value already passed through echoed is quoted once, not a second time by tell.
    faults.add("", "mine_hit_odds", script::echoed("5\u202e00") + " is not an integer");
    // An empty where drops its part of the line. Control bytes, bytes that are not UTF-8, U+202E
    // and a BOM are written as $'\octal' pieces beside single-quoted text, while plain UTF-8 such
    // as ä stays inside the quotes. A name longer than echo_limit is cut and ends with three dots.
    EXPECT_EQ(told(faults),
              "kelvard: mine_hit_odds: 500 is outside 1..100\n"
              "kelvard: house.cfg:7: 'bad'$'\\033'']0;title'$'\\a': no such setting\n"
              "kelvard: 'in'$'\\233''.cfg:2': 'caf'$'\\351': no such setting\n"
              "kelvard: 'Tholiän'$'\\342\\200\\256': x\n"
              "kelvard: $'\\357\\273\\277''mine_hit_odds': no such setting\n"
              "kelvard: " +
                  std::string(script::echo_limit, 'm') +
                  "...: no such setting\n"
                  "kelvard: mine_hit_odds: '5'$'\\342\\200\\256''00' is not an integer\n");

    script::Faults many;
    // Only the first 20 faults are told, followed by one line counting the other 480, for 21 lines
    // in all.
    for (int i = 1; i <= 500; ++i) many.add("-:" + std::to_string(i), "x", "not NAME=VALUE");
    const std::string text = told(many);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
    EXPECT_NE(text.find("kelvard: -:20: x: not NAME=VALUE\nkelvard: 480 more faults not shown\n"), std::string::npos)
        << text;
}

TEST(Utf8, DecodesOnlyWellFormedText) {
    EXPECT_EQ(script::decode_utf8(""), std::u32string());
    EXPECT_EQ(script::decode_utf8("aä☺\U0001F680"), std::u32string(U"aä☺\U0001F680"));
    // An embedded NUL decodes like any other character, so the length comes from the string and
    // not from a terminator.
    EXPECT_EQ(script::decode_utf8(std::string("a\0b", 3)), std::u32string(U"a\0b", 3));
    // Each rejected input is a different case: a lone continuation byte, a lead byte without its
    // continuation, two overlong encodings, a UTF-16 surrogate, a value above U+10FFFF and a byte
    // UTF-8 never uses.
    for (const char* bad : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_EQ(script::decode_utf8(bad), std::nullopt) << bad;
}

}  // namespace
