#pragma once
// The command line: words that are no options, and the options every
// program answers in the GNU manner (--help, --version). A word starting
// with "-" is an option; any other option is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

struct ProgramInfo {
    std::string_view name;   ///< "kelvard"
    std::string_view usage;  ///< "[GAME-DIRECTORY]"
    std::string_view help;   ///< what --help prints after the usage line, before the options
};

struct CommandLine {
    std::vector<std::string> words;  ///< the words before the first option
    std::optional<int> exit_status;  ///< set when an option has ended the program
};

/// Reads the arguments; answers --help and --version on standard output
/// (exit status 0) and refuses other options with a one-line usage error on
/// standard error (exit status 2).
CommandLine read_command_line(const ProgramInfo& program, int argc, const char* const* argv);

}  // namespace files
