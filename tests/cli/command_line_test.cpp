#include "cli/command_line.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Only quiet has a short name and only near an optional value; list and level share the prefix l,
// so --l is ambiguous while --li is not.
constexpr cli::Option options[] = {
    {.name = "get", .argument = cli::Argument::required, .value_name = "NAME", .help = "show a value"},
    {.name = "list", .help = "list every value"},
    {.name = "level", .argument = cli::Argument::required, .value_name = "N", .help = "choose a level"},
    {.name = "near", .argument = cli::Argument::optional, .value_name = "DIR", .help = "compare"},
    {.name = "quiet", .help = "say nothing", .short_name = 'q'},
};
// most_operands is 2, so a third operand is an extra operand fault; summary and details appear in
// the help text as they stand.
constexpr cli::Program program{.name = "tool",
                               .operands = "[DIR]",
                               .summary = "Does things.\n",
                               .options = options,
                               .most_operands = 2,
                               .details = "More.\n"};

struct Parsed {
    cli::CommandLine line;
    std::string out;
    std::string err;
};

// args is taken by value so the program path can be put first; the argv pointers point into its
// strings, which live until read_command_line returns, and argc counts the path but not the
// closing null.
Parsed run(std::vector<std::string> args) {
    args.insert(args.begin(), "build/tool");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    Parsed r{cli::read_command_line(program, static_cast<int>(args.size()), argv.data(), out, err), {}, {}};
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(CommandLine, OptionsInTheOrderGivenAndOperandsAnywhere) {
    // "--" ends the options, so --not-an-option is an operand; operands before and after options
    // are both kept, and both --get forms add a value in order.
    const Parsed r = run({"my", "--get", "a", "--list", "--get=b", "--", "--not-an-option"});
    EXPECT_FALSE(r.line.exit_status);
    EXPECT_EQ(r.line.operands, (std::vector<std::string>{"my", "--not-an-option"}));
    EXPECT_EQ(r.line.operand(), "my");
    EXPECT_EQ(r.line.values("get"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(r.line.has("list"));
    EXPECT_FALSE(r.line.has("level"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(run({"--li"}).line.has("list"), true) << "an unambiguous abbreviation";
    EXPECT_EQ(run({"/x-is-a-path"}).line.operands, (std::vector<std::string>{"/x-is-a-path"}));
    // With no operand, operand() gives an empty string.
    EXPECT_EQ(run({}).line.operand(), "");
}

TEST(CommandLine, ShortNamesAndOptionalValues) {
    const Parsed r = run({"-q", "--near", "here", "--near=there", "--near=", "--quiet"});
    EXPECT_FALSE(r.line.exit_status) << r.err;
    // Every option given counts, -q and --quiet alike under the name quiet.
    ASSERT_EQ(r.line.options.size(), 5U);
    EXPECT_EQ(r.line.options[0].name, "quiet");
    // An optional value is given only joined to its option: the next word is an operand.
    EXPECT_FALSE(r.line.options[1].has_value);
    EXPECT_EQ(r.line.operands, (std::vector<std::string>{"here"}));
    EXPECT_TRUE(r.line.options[2].has_value);
    EXPECT_EQ(r.line.options[2].value, "there");
    EXPECT_TRUE(r.line.options[3].has_value) << "--near= is not --near";
    EXPECT_EQ(r.line.options[3].value, "");
    EXPECT_EQ(r.line.options[4].name, "quiet");
}

TEST(CommandLine, HelpIsMadeFromTheOptionTable) {
    // Each spelling of help exits 0 with the help on standard output, even with --bogus after it.
    for (const char* option : {"--help", "-h", "--he"}) {
        const Parsed r = run({"dir", option, "--bogus"});
        EXPECT_EQ(r.line.exit_status, 0) << option;
        EXPECT_EQ(r.out,
                  "Usage: tool [OPTION]... [DIR]\n"
                  "Does things.\n"
                  "\n"
                  "Options:\n"
                  "  -h, --help        show this help and exit\n"
                  "  -V, --version     show the version and exit\n"
                  "      --get=NAME    show a value\n"
                  "      --list        list every value\n"
                  "      --level=N     choose a level\n"
                  "      --near[=DIR]  compare\n"
                  "  -q, --quiet       say nothing\n"
                  "A long option may be shortened while no other starts the same: --he is --help.\n"
                  "\n"
                  "More.\n"
                  "\n"
                  "The manual page tells the rest: man tool\n")
            << option;
    }
}

/// The value of the first "FIELD: value" line of the package's copyright file.
std::string copyright_field(const std::string& field) {
    std::ifstream file(std::filesystem::path(VOSTREL_SOURCE_DIR) / "packaging" / "copyright");
    for (std::string line; std::getline(file, line);) {
        // A line "License: X" gives the text after the 7-letter field name and ": ", from index 9.
        if (line.starts_with(field + ": ")) return line.substr(field.size() + 2);
    }
    // Text that matches no real version output, so a missing file or field fails the test.
    return "no " + field + " line";
}

TEST(CommandLine, VersionNamesTheHolderAndTheLicenceThePackageDeclares) {
    const Parsed v = run({"-V"});
    EXPECT_EQ(v.line.exit_status, 0);
    std::istringstream lines(v.out);
    std::string version, copyright, licence;
    std::getline(lines, version);
    std::getline(lines, copyright);
    std::getline(lines, licence);
    // rfind at position 0 returns 0 only when the line starts with the text.
    EXPECT_EQ(version.rfind("tool (Vostrel host tools) ", 0), 0u) << v.out;
    EXPECT_EQ(copyright, "Copyright (C) " + copyright_field("Copyright"));
    EXPECT_EQ(licence.rfind("License " + copyright_field("License") + ": <https://", 0), 0u) << licence;
    EXPECT_NE(v.out.find("\nThere is NO WARRANTY, to the extent permitted by law.\n"), std::string::npos) << v.out;
}

TEST(CommandLine, UsageFaultsNameTheProgramAndEndWithStatus2) {
    const std::string hint = "Try 'tool --help' for more information.\n";
    // Each fault names the program and ends with the hint; with most_operands 2 the third operand
    // is named, and the quoting hint joins every operand with blanks, even around --list, escaping
    // a control as the shell writes it.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "tool: unrecognized option '--bogus'\n"},
        {{"-x"}, "tool: invalid option -- 'x'\n"},
        {{"--get"}, "tool: option '--get' requires an argument\n"},
        {{"--list=3"}, "tool: option '--list' doesn't allow an argument\n"},
        {{"--l"}, "tool: option '--l' is ambiguous\n"},
        {{"--quiet=yes"}, "tool: option '--quiet' doesn't allow an argument\n"},
        {{"-qx"}, "tool: invalid option -- 'x'\n"},
        // More operands than the program takes: the shell split a name with blanks.
        {{"my", "new", "game"},
         "tool: extra operand 'game'\ntool: to give one name with blanks, quote it: 'my new game'\n"},
        {{"a", "--list", "b", "c\x1b[2J"},
         "tool: extra operand 'c'$'\\033''[2J'\ntool: to give one name with blanks, quote it: 'a b c'$'\\033''[2J'\n"},
    };
    // Every usage fault leaves standard output empty.
    for (const auto& [args, message] : cases) {
        const Parsed r = run(args);
        EXPECT_EQ(r.line.exit_status, 2) << args.front();
        EXPECT_EQ(r.err, message + hint);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
