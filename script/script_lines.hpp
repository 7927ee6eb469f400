#pragma once
// The assignments of a command: --set values and the lines of --apply
// files, each with where it came from, and the faults found in them. Every
// assignment is checked before anything is written, and every fault is told.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command_line.hpp"

namespace script {

/// A --set value, an --apply file or a --reset name, in the order given.
struct Change {
    enum class Source { set, apply, reset };
    Source source;
    std::string text;  ///< the assignment, the file name ("-": standard input), or the name reset
};

/// The option a change was given with: "--set", "--apply", "--reset".
std::string_view option_of(Change::Source source);

/// The --set values, --apply files and --reset names of a command line, in
/// the order given.
std::vector<Change> changes_given(const cli::CommandLine& command_line);

/// One assignment to check, and where it came from for fault lines: empty
/// for a --set value, "house.cfg:7" for line 7 of a file.
struct ScriptLine {
    std::string where;
    std::string text;
};

/// The name --apply gives standard input in fault lines.
inline constexpr std::string_view standard_input_name = "standard input";

/// The most an --apply input may hold. A settings file is 146 short lines
/// (about 4 KiB), a names file 11: what is larger is no settings file.
inline constexpr std::size_t input_size_limit = std::size_t{1} << 20;
/// The longest line an --apply input may hold.
inline constexpr std::size_t line_length_limit = 1024;
/// The faults of a command told one by one; the rest are counted.
inline constexpr std::size_t faults_told = 20;
/// How much of a text from the input a fault line echoes.
inline constexpr std::size_t echo_limit = 40;

/// The descriptor of standard input, or -1 when the program was started
/// with it closed: reading "-" is then a failure, never an empty file. Ask
/// before anything is opened, which could take its number.
int standard_input();

class Faults;

/// The assignments of the changes in order (a --reset, which assigns no
/// text, is the program's own to check): a --set value as it stands, and
/// the lines of an --apply file that say something (blank lines and lines
/// beginning with '#' are left out; a carriage return before the line end
/// is dropped). "-" reads `standard_input`. An input larger than
/// input_size_limit is read no further, and a line longer than
/// line_length_limit is not kept: each is a fault. Throws base::Failure
/// when an input cannot be read (a folder, a closed descriptor).
std::vector<ScriptLine> script_lines(const std::vector<Change>& changes, int standard_input, Faults& faults);

/// The text before and after the first '='; nothing when there is none.
std::optional<std::pair<std::string_view, std::string_view>> split_assignment(std::string_view text);

/// Text of the input as a fault line shows it: its first echo_limit bytes
/// (whole UTF-8 characters), "..." after what is cut, quoted as the shell
/// would write it when it holds a control or a character that reorders text.
std::string echoed(std::string_view text);

/// The faults of a command, of which only the first faults_told are kept.
class Faults {
public:
    /// "WHERE: SUBJECT: REASON", WHERE left out when empty: SUBJECT is
    /// text of the input, echoed; REASON must show input only through echoed().
    void add(std::string_view where, std::string_view subject, std::string_view reason);
    /// "WHERE: REASON": a fault of the input itself (too large, a line too long).
    void add(std::string_view where, std::string_view reason);
    [[nodiscard]] bool empty() const { return count_ == 0; }
    /// Each fault kept as "PROGRAM: ...", then how many more there were, on
    /// `err`; returns exit status 2.
    int tell(std::string_view program, std::ostream& err) const;

private:
    std::vector<std::string> lines_;
    std::size_t count_ = 0;
};

}  // namespace script
