#include "cli/command_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>

#include "base/shell_quote.hpp"
#include "cli/standard_streams.hpp"

#ifndef VOSTREL_VERSION
#define VOSTREL_VERSION "unknown"
#endif

namespace cli {

namespace {

constexpr int help_id = 'h';
constexpr int version_id = 'V';
constexpr int first_option_id = 256;  // beyond every short option

constexpr Option help_option{"help", Argument::none, {}, "show this help and exit", help_id};
constexpr Option version_option{"version", Argument::none, {}, "show the version and exit", version_id};

// The holder and the licence that packaging/copyright declares.
constexpr std::string_view copyright_lines =
    "Copyright (C) 2026 The Vostrel host tools team\n"
    "License Expat: <https://spdx.org/licenses/MIT.html>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

std::string option_column(const Option& o) {
    std::string text = o.short_name ? std::string("  -") + o.short_name + ", " : std::string(6, ' ');
    text += "--" + std::string(o.name);
    if (o.argument == Argument::required) text += "=" + std::string(o.value_name);
    if (o.argument == Argument::optional) text += "[=" + std::string(o.value_name) + "]";
    return text;
}

int has_arg(Argument argument) {
    switch (argument) {
        case Argument::none: return no_argument;
        case Argument::required: return required_argument;
        case Argument::optional: return optional_argument;
    }
    return no_argument;
}

/// Whether a "--" word abbreviates more than one long option.
bool is_ambiguous(const std::vector<option>& table, std::string_view word) {
    if (word.substr(0, 2) != "--") return false;
    const std::string_view typed = word.substr(2, word.find('=') - 2);
    const auto count = std::count_if(table.begin(), table.end(), [&](const option& o) {
        return o.name != nullptr && std::string_view(o.name).substr(0, typed.size()) == typed;
    });
    return count > 1;
}

/// Writes the answer to --help or --version: exit status 0 when all of it
/// reached `out`, else 1 and the reason on `err` (a closed standard output,
/// a full disk), as the shell's other programs do.
int answer(const Program& program, const std::string& text, std::ostream& out, std::ostream& err) {
    errno = 0;
    out << text << std::flush;
    if (out) return 0;
    // The write that failed was the last system call made.
    const int error = errno;
    err << program.name << ": standard output: " << (error != 0 ? std::strerror(error) : "Write error") << '\n';
    return 1;
}

}  // namespace

bool CommandLine::has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(), [&](const Given& g) { return g.name == name; });
}

bool CommandLine::has_other_than(std::string_view name) const {
    return std::any_of(options.begin(), options.end(), [&](const Given& g) { return g.name != name; });
}

std::vector<std::string> CommandLine::values(std::string_view name) const {
    std::vector<std::string> v;
    for (const Given& g : options) {
        if (g.name == name) v.push_back(g.value);
    }
    return v;
}

std::string help_text(const Program& program) {
    struct Row {
        std::string column;
        std::string_view help;
    };
    std::vector<Row> rows = {{option_column(help_option), help_option.help},
                             {option_column(version_option), version_option.help}};
    for (const Option& o : program.options) rows.push_back({option_column(o), o.help});
    std::size_t width = 0;
    for (const Row& r : rows) width = std::max(width, r.column.size());

    std::ostringstream text;
    text << "Usage: " << program.name << " [OPTION]..." << (program.operands.empty() ? "" : " ") << program.operands
         << '\n'
         << program.summary;
    text << "\nOptions:\n";
    for (const Row& r : rows) text << r.column << std::string(width + 2 - r.column.size(), ' ') << r.help << '\n';
    // getopt_long takes any unambiguous start of a long option.
    text << "A long option may be shortened while no other starts the same: --he is --help.\n";
    if (program.keys != nullptr) text << '\n' << program.keys();
    if (!program.details.empty()) text << '\n' << program.details;
    text << "\nThe manual page tells the rest: man " << program.name << '\n';
    return text.str();
}

std::string version_text(const Program& program) {
    return std::string(program.name) + " (Vostrel host tools) " VOSTREL_VERSION "\n" + std::string(copyright_lines);
}

std::string CommandLine::operand() const { return operands.empty() ? std::string() : operands.front(); }

int usage_fault(const Program& program, std::string_view reason, std::ostream& err, std::string_view hint) {
    err << program.name << ": " << reason << '\n';
    if (!hint.empty()) err << program.name << ": " << hint << '\n';
    err << "Try '" << program.name << " --help' for more information.\n";
    return 2;
}

namespace {

/// The command line as getopt_long reads it, before anything is printed.
struct Scan {
    CommandLine line;
    std::string answer;  ///< what --help or --version prints
    std::string fault;   ///< why the command line is refused
    std::string hint;    ///< what to do instead, when the fault has a usual cause
};

/// The option whose id getopt_long returned: the index of its row, found
/// by its short name when it was given as one.
std::optional<std::size_t> option_index(const Program& program, int id) {
    if (id >= first_option_id) return static_cast<std::size_t>(id - first_option_id);
    for (std::size_t i = 0; i < program.options.size(); ++i) {
        if (program.options[i].short_name != 0 && program.options[i].short_name == id) return i;
    }
    return std::nullopt;
}

Scan scan(const Program& program, int argc, char** argv) {
    std::vector<option> table = {{"help", no_argument, nullptr, help_id},
                                 {"version", no_argument, nullptr, version_id}};
    std::vector<std::string> names;  // getopt_long keeps pointers to these
    names.reserve(program.options.size());
    // ':' first: a missing value is told apart from an unknown option.
    std::string short_options = ":hV";
    for (std::size_t i = 0; i < program.options.size(); ++i) {
        const Option& o = program.options[i];
        names.emplace_back(o.name);
        table.push_back({names.back().c_str(), has_arg(o.argument), nullptr, first_option_id + static_cast<int>(i)});
        if (o.short_name != 0) {
            short_options += o.short_name;
            if (o.argument == Argument::required) short_options += ':';
        }
    }
    table.push_back({nullptr, 0, nullptr, 0});

    Scan result;
    optind = 0;  // a fresh scan, also when a program (or a test) reads a second command line
    opterr = 0;  // faults are told below, under the program's name rather than its path
    for (;;) {
        const int previous = optind;
        const int id = getopt_long(argc, argv, short_options.c_str(), table.data(), nullptr);
        if (id == -1) break;
        if (id == help_id || id == version_id) {
            result.answer = id == help_id ? help_text(program) : version_text(program);
            return result;
        }
        if (id == '?' || id == ':') {
            const std::string word = optind > previous ? argv[optind - 1] : argv[previous];
            // The word as typed is quoted as the shell would write it, so
            // that no byte of it reaches the terminal as a control.
            const bool short_word = optopt > 0 && optopt < first_option_id;
            const auto given = option_index(program, optopt);
            const std::string letter = short_word ? base::quoted(std::string(1, static_cast<char>(optopt))) : "";
            if (short_word && given)
                result.fault = "option requires an argument -- " + letter;
            else if (short_word)
                result.fault = "invalid option -- " + letter;
            else if (given)
                result.fault = "option " + base::quoted(word.substr(0, word.find('='))) + " " +
                               (program.options[*given].argument == Argument::required ? "requires an argument"
                                                                                       : "doesn't allow an argument");
            else if (is_ambiguous(table, word))
                result.fault = "option " + base::quoted(word.substr(0, word.find('='))) + " is ambiguous";
            else
                result.fault = "unrecognized option " + base::quoted(word);
            return result;
        }
        const Option& o = program.options[*option_index(program, id)];
        result.line.options.push_back({o.name, optarg ? optarg : "", optarg != nullptr});
    }
    for (int i = optind; i < argc; ++i) result.line.operands.emplace_back(argv[i]);
    if (result.line.operands.size() > program.most_operands) {
        // Most often a name with blanks that the shell split: the words as
        // one operand show how to give it.
        std::string joined;
        for (const std::string& word : result.line.operands) joined += (joined.empty() ? "" : " ") + word;
        result.fault = "extra operand " + base::quoted(result.line.operands[program.most_operands]);
        result.hint = "to give one name with blanks, quote it: " + base::quoted(joined);
    }
    return result;
}

/// The command line, after printing what the scan asked for.
CommandLine finish(const Program& program, Scan scan, std::ostream& out, std::ostream& err) {
    if (!scan.answer.empty()) scan.line.exit_status = answer(program, scan.answer, out, err);
    if (!scan.fault.empty()) scan.line.exit_status = usage_fault(program, scan.fault, err, scan.hint);
    return std::move(scan.line);
}

}  // namespace

CommandLine read_command_line(const Program& program, int argc, char** argv) {
    Scan scanned = scan(program, argc, argv);
    if (scanned.answer.empty() && scanned.fault.empty()) return std::move(scanned.line);
    StandardStreams standard;
    return finish(program, std::move(scanned), standard.out(), standard.err());
}

CommandLine read_command_line(const Program& program, int argc, char** argv, std::ostream& out, std::ostream& err) {
    return finish(program, scan(program, argc, argv), out, err);
}

}  // namespace cli
