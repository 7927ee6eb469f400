#include "script/script_lines.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <istream>
#include <iterator>
#include <ostream>

#include "files/file_failure.hpp"
#include "script/utf8.hpp"
#include "text/blanks.hpp"

namespace script {

namespace {

/// The whole of a file, read as a stream so that a pipe (a shell's process
/// substitution) works as well as a file.
std::string read_whole_file(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw files::file_failure(errno, "read", name);
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error_number = errno;
            ::close(fd);
            throw files::file_failure(error_number, "read", name);
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

void append_file_lines(std::vector<ScriptLine>& lines, std::string_view where, const std::string& content) {
    std::size_t start = 0;
    for (int number = 1; start < content.size(); ++number) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string_view text(content.data() + start, end - start);
        if (text.ends_with('\r')) text.remove_suffix(1);
        const std::string_view meaning = text::trim_blanks_and_tabs(text);
        if (!meaning.empty() && meaning.front() != '#')
            lines.push_back({std::string(where) + ":" + std::to_string(number), std::string(text)});
        start = end + 1;
    }
}

}  // namespace

std::vector<Change> changes_given(const cli::CommandLine& command_line) {
    std::vector<Change> changes;
    for (const cli::Given& given : command_line.options) {
        if (given.name == "set") changes.push_back({Change::Source::set, given.value});
        if (given.name == "apply") changes.push_back({Change::Source::apply, given.value});
    }
    return changes;
}

std::vector<ScriptLine> script_lines(const std::vector<Change>& changes, std::istream& standard_input) {
    std::vector<ScriptLine> lines;
    for (const Change& change : changes) {
        if (change.source == Change::Source::set) {
            lines.push_back({"", change.text});
        } else if (change.text == "-") {
            const std::string content{std::istreambuf_iterator<char>(standard_input), {}};
            append_file_lines(lines, standard_input_name, content);
        } else {
            append_file_lines(lines, change.text, read_whole_file(change.text));
        }
    }
    return lines;
}

std::optional<std::pair<std::string_view, std::string_view>> split_assignment(std::string_view text) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

void Faults::add(std::string_view where, std::string_view subject, std::string_view reason) {
    std::string line = where.empty() ? std::string() : std::string(where) + ": ";
    line += std::string(subject) + ": " + std::string(reason);
    lines_.push_back(printable(line));
}

int Faults::tell(std::string_view program, std::ostream& err) const {
    for (const std::string& line : lines_) err << program << ": " << line << '\n';
    return 2;
}

}  // namespace script
