#pragma once
// The assignments of a command: --set values and the lines of --apply
// files, each with where it came from, and the faults found in them. Every
// assignment is checked before anything is written, and every fault is told.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command_line.hpp"

namespace script {

/// A --set value or an --apply file, in the order given.
struct Change {
    enum class Source { set, apply };
    Source source;
    std::string text;  ///< the assignment, or the file name ("-": standard input)
};

/// The --set values and --apply files of a command line, in the order given.
std::vector<Change> changes_given(const cli::CommandLine& command_line);

/// One assignment to check, and where it came from for fault lines: empty
/// for a --set value, "house.cfg:7" for line 7 of a file.
struct ScriptLine {
    std::string where;
    std::string text;
};

/// The name --apply gives standard input in fault lines.
inline constexpr std::string_view standard_input_name = "standard input";

/// The assignments of the changes in order: a --set value as it stands, and
/// the lines of an --apply file that say something (blank lines and lines
/// beginning with '#' are left out; a carriage return before the line end
/// is dropped). Throws base::Failure when a file cannot be read.
std::vector<ScriptLine> script_lines(const std::vector<Change>& changes, std::istream& standard_input);

/// The text before and after the first '='; nothing when there is none.
std::optional<std::pair<std::string_view, std::string_view>> split_assignment(std::string_view text);

/// The faults of a command.
class Faults {
public:
    /// "WHERE: SUBJECT: REASON", WHERE left out when empty; user text in
    /// it is shown with control characters escaped.
    void add(std::string_view where, std::string_view subject, std::string_view reason);
    [[nodiscard]] bool empty() const { return lines_.empty(); }
    /// Each fault as "PROGRAM: ..." on `err`; returns exit status 2.
    int tell(std::string_view program, std::ostream& err) const;

private:
    std::vector<std::string> lines_;
};

}  // namespace script
