#pragma once
// The command line of a program: its options, read with getopt_long (so
// "--", abbreviations and the usual faults come as every GNU program has
// them), and its operands. --help and --version are answered here; --help
// is made from the program's own option table.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

/// Whether an option takes a value. An optional one is given only joined
/// to the option (--diff=OTHER), so that the word after it stays an operand.
enum class Argument { none, required, optional };

/// One option a program takes beyond --help and --version.
struct Option {
    std::string_view name;               ///< the long name: "get" for --get
    Argument argument = Argument::none;  ///< whether it takes a value
    std::string_view value_name = {};    ///< "NAME" in "--get=NAME"
    std::string_view help = {};          ///< one line for --help
    char short_name = 0;                 ///< 'n' for -n; none when 0
};

struct Program {
    std::string_view name;      ///< "kelvard"
    std::string_view operands;  ///< "[GAME-DIRECTORY]"
    std::string_view summary;   ///< what the program does, before the options
    std::span<const Option> options = {};
    /// The most operands the program takes; a further one is a usage fault.
    std::size_t most_operands = SIZE_MAX;
    /// The keys of the program's screens, after the options; made only when
    /// --help asks for them, not on every start.
    std::string (*keys)() = nullptr;
    std::string_view details = {};  ///< after the keys: names, files, exit status
};

/// An option as given, in the order given.
struct Given {
    std::string_view name;
    std::string value;
    bool has_value = false;  ///< a value was given: "--diff=" and "--diff" differ
};

struct CommandLine {
    std::vector<Given> options;
    std::vector<std::string> operands;
    std::optional<int> exit_status;  ///< set when the command line has ended the program

    [[nodiscard]] bool has(std::string_view name) const;
    /// Whether an option other than `name` was given.
    [[nodiscard]] bool has_other_than(std::string_view name) const;
    /// The values of every use of an option, in order.
    [[nodiscard]] std::vector<std::string> values(std::string_view name) const;
    /// The first operand; empty when there is none.
    [[nodiscard]] std::string operand() const;
};

/// Reads the arguments. --help and --version are answered on `out` (exit
/// status 0, or 1 when `out` cannot take the answer); a usage fault is told
/// on `err` (exit status 2).
CommandLine read_command_line(const Program& program, int argc, char** argv);
CommandLine read_command_line(const Program& program, int argc, char** argv, std::ostream& out, std::ostream& err);

/// What --help prints.
std::string help_text(const Program& program);

/// What --version prints: the version, the copyright and the licence.
std::string version_text(const Program& program);

/// "PROGRAM: reason", "PROGRAM: hint" when one is given, and the pointer
/// to --help on `err`; returns exit status 2.
int usage_fault(const Program& program, std::string_view reason, std::ostream& err, std::string_view hint = {});

}  // namespace cli
