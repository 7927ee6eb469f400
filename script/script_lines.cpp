/*
 * Turns the --set and --apply options into numbered script lines, in the order they were given. A
 * --set value becomes a line by itself. An --apply file, or standard input for "-", goes through
 * InputReader, which splits the input on newlines, drops blank lines and lines starting with '#',
 * and labels each kept line "NAME:N". Oversized input and lines are recorded in Faults instead of
 * stopping the read, while failing reads throw.
 */
#include "script/script_lines.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ostream>

#include "base/shell_quote.hpp"
#include "files/file_failure.hpp"
#include "text/blanks.hpp"

namespace script {

namespace {

/// Reads an --apply input to its end, or to input_size_limit, a piece at a
/// time: memory stays bounded whatever the input holds or however long it
/// runs (an endless pipe).
class InputReader {
public:
    InputReader(std::string_view name, std::vector<ScriptLine>& lines, Faults& faults)
        : name_(name), lines_(lines), faults_(faults) {}

    void read(int fd) {
        std::array<char, 64 * 1024> buffer;
        std::size_t total = 0;
        for (;;) {
            // A read cut short by a signal is retried. Any other error throws and ends the whole
            // script.
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                throw files::input_failure(errno, name_);
            }
            if (n == 0) break;
            total += static_cast<std::size_t>(n);
            // The total is checked before the piece is split, so the lines of the piece that
            // crosses the limit are never taken. Lines from earlier pieces stay.
            if (total > input_size_limit) {
                faults_.add(name_, "larger than " + std::to_string(input_size_limit) +
                                       " bytes, the most an --apply input may hold");
                return;
            }
            for (char c : std::string_view(buffer.data(), static_cast<std::size_t>(n))) take(c);
        }
        // A last line with no newline is still ended. A trailing newline leaves line_ empty, so it
        // adds no extra line.
        if (!line_.empty() || too_long_) end_line();
    }

private:
    void take(char c) {
        if (c == '\n') {
            end_line();
        } else if (line_.size() < line_length_limit) {
            line_ += c;
        } else {
            too_long_ = true;
        }
    }

    void end_line() {
        // number_ goes up for every line, including blank, comment and overlong ones, so N matches
        // the line's number in the input.
        const std::string where = name_ + ":" + std::to_string(number_);
        if (too_long_) {
            faults_.add(where, "longer than " + std::to_string(line_length_limit) +
                                   " bytes, the most an --apply line may hold");
        } else {
            std::string_view text = line_;
            // A CR before the newline is removed, so files with CRLF endings read the same. The
            // blank and '#' test uses the trimmed text, but the stored text keeps its blanks.
            if (text.ends_with('\r')) text.remove_suffix(1);
            const std::string_view meaning = text::trim_blanks_and_tabs(text);
            if (!meaning.empty() && meaning.front() != '#') lines_.push_back({where, std::string(text)});
        }
        ++number_;
        line_.clear();
        too_long_ = false;
    }

    std::string name_;
    std::vector<ScriptLine>& lines_;
    Faults& faults_;
    std::string line_;
    bool too_long_ = false;
    int number_ = 1;
};

/// An input file, read as a stream so that a pipe (a shell's process
/// substitution) works as well as a file.
void read_file_lines(const std::string& name, std::vector<ScriptLine>& lines, Faults& faults) {
    // O_CLOEXEC keeps the descriptor out of any child process. It is closed on both the normal and
    // the throwing path.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw files::file_failure(errno, "read", name);
    try {
        InputReader(name, lines, faults).read(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

}  // namespace

// Gives -1 when descriptor 0 is closed. A later read then fails with EBADF and throws, instead of
// reading some other file that took that number.
int standard_input() { return ::fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF ? -1 : STDIN_FILENO; }

std::string_view option_of(Change::Source source) {
    switch (source) {
        case Change::Source::set: return "--set";
        case Change::Source::apply: return "--apply";
        case Change::Source::reset: return "--reset";
    }
    // Reached only for a value outside the enum.
    return "--set";
}

std::vector<Change> changes_given(const cli::CommandLine& command_line) {
    std::vector<Change> changes;
    for (const cli::Given& given : command_line.options) {
        if (given.name == "set") changes.push_back({Change::Source::set, given.value});
        if (given.name == "apply") changes.push_back({Change::Source::apply, given.value});
        if (given.name == "reset") changes.push_back({Change::Source::reset, given.value});
    }
    return changes;
}

// --reset options carry no lines and are skipped. A --set line gets an empty location, so its
// faults print without a "NAME:N" prefix.
std::vector<ScriptLine> script_lines(const std::vector<Change>& changes, int standard_input, Faults& faults) {
    std::vector<ScriptLine> lines;
    for (const Change& change : changes) {
        if (change.source == Change::Source::reset) continue;
        if (change.source == Change::Source::set)
            lines.push_back({"", change.text});
        else if (change.text == "-")
            InputReader(standard_input_name, lines, faults).read(standard_input);
        else
            read_file_lines(change.text, lines, faults);
    }
    return lines;
}

std::optional<std::pair<std::string_view, std::string_view>> split_assignment(std::string_view text) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    // Splits at the first "=": "1.long=a=b" gives "1.long" and "a=b". Nothing after the "=" gives
    // empty text.
    return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

std::string echoed(std::string_view text) {
    if (text.size() <= echo_limit) return base::quoted_if_needed(text);
    // Cut between two characters, not inside one.
    std::size_t cut = echo_limit;
    // Steps back over at most three UTF-8 continuation bytes (10xxxxxx) to the start of a
    // character. A cut that would fall inside a 2-byte character moves back one byte.
    for (int back = 0; back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) --cut;
    return base::quoted_if_needed(text.substr(0, cut)) + "...";
}

void Faults::add(std::string_view where, std::string_view subject, std::string_view reason) {
    // The subject is shortened and quoted by echoed before the reason is added.
    add(where, echoed(subject) + ": " + base::quoted_if_needed(reason));
}

void Faults::add(std::string_view where, std::string_view reason) {
    ++count_;
    // Every fault is counted, but only the first faults_told are kept; tell reports the rest as a
    // number.
    if (lines_.size() >= faults_told) return;
    std::string line = where.empty() ? std::string() : base::quoted_if_needed(where) + ": ";
    // Input reaches a reason only through echoed(); the quoting is a last guard.
    lines_.push_back(line + base::quoted_if_needed(reason));
}

int Faults::tell(std::string_view program, std::ostream& err) const {
    for (const std::string& line : lines_) err << program << ": " << line << '\n';
    if (count_ > lines_.size()) err << program << ": " << count_ - lines_.size() << " more faults not shown\n";
    // Always 2, the exit status for refused input.
    return 2;
}

}  // namespace script
