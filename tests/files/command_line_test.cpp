/*
 * Tests read_command_line for a program given by name, usage and help text. Words before any
 * option become the word list, and --help and --version print to standard output with exit status
 * 0. Unknown options are refused with status 2 and a usage hint on standard error.
 */
#include "files/command_line.hpp"

#include <gtest/gtest.h>

namespace {

const files::ProgramInfo program{"tool", "[DIR]", "Help text.\n"};

// Puts the program name in front as argv[0] and captures both standard streams around the call, so
// each test can compare what was printed.
files::CommandLine run(std::vector<const char*> args, std::string& out, std::string& err) {
    args.insert(args.begin(), "tool");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto line = files::read_command_line(program, static_cast<int>(args.size()), args.data());
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return line;
}

TEST(CommandLine, WordsBeforeTheFirstOption) {
    std::string out, err;
    auto line = run({"my", "games"}, out, err);
    EXPECT_FALSE(line.exit_status);
    EXPECT_EQ(line.words, (std::vector<std::string>{"my", "games"}));
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    std::string out, err;
    EXPECT_EQ(run({"dir", "--help"}, out, err).exit_status, 0);
    EXPECT_EQ(out, "Usage: tool [DIR]\nHelp text.\n\n  --help     show this help and exit\n  --version  show the version and exit\n");
    EXPECT_EQ(run({"--version"}, out, err).exit_status, 0);
    EXPECT_EQ(out.rfind("tool (Vostrel host tools) ", 0), 0u) << out;
    EXPECT_EQ(err, "");
}

TEST(CommandLine, OtherOptionsAreRefusedWithStatus2) {
    std::string out, err;
    // An argument starting with '/' is read as a path word, not an option, so it sets no exit
    // status.
    for (const char* option : {"-x", "/x-is-no-option", "--helpme"}) {
        auto line = run({"dir", option}, out, err);
        if (option[0] == '/') {
            EXPECT_FALSE(line.exit_status) << "a path is no option";
            continue;
        }
        EXPECT_EQ(line.exit_status, 2) << option;
        EXPECT_EQ(err, std::string("tool: unknown option '") + option + "'; usage: tool [DIR] (see --help)\n");
        EXPECT_EQ(out, "");
    }
}

}  // namespace
