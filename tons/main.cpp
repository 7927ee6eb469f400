/*
 * Entry point of the score board tool. It reads the command line, picks an output format from
 * --format, and then takes one of two paths. CSV, JSON or HTML go through plain streams via
 * run_tons_data. The default text format runs run_tons on a console, which writes TONS.LOG and
 * shows the table. An unknown format name stops with a usage fault before any file in the game
 * directory is touched.
 */
#include "base/shell_quote.hpp"
#include "cli/command_line.hpp"
#include "cli/standard_streams.hpp"
#include "console/console.hpp"
#include "console/plain_backend.hpp"
#include "console/run_program.hpp"
#include "tons/score_board.hpp"
#include "tons/score_formats.hpp"

namespace {

// --format takes a required value; every occurrence is collected, and main lets the last valid one
// decide.
constexpr cli::Option options[] = {
    {"format", cli::Argument::required, "FORMAT", "text (the table; writes TONS.LOG), csv, json or html"},
};

// Describes the program to read_command_line and usage_fault: at most one operand, the game
// directory.
constexpr cli::Program program{
    .name = "tons",
    .operands = "[GAME-DIRECTORY]",
    .summary =
        "Write the score board of a Vostrel game: the tons sunk by each race, in\n"
        "total and this turn, as a table in TONS.LOG and on standard output, or\n"
        "print it as CSV, JSON or a web page.\n"
        "GAME-DIRECTORY is the current directory when none is given; blanks in it\n"
        "are dropped, and file names in it are matched without regard to case.\n",
    .options = options,
    .most_operands = 1,
    .details =
        "Files in GAME-DIRECTORY: TONS.HST (read; written by the host), RACE.NM\n"
        "(race adjectives, read), TONS.LOG (written by --format=text).\n"
        "The text format, the default, writes the table to TONS.LOG (12 lines, each\n"
        "ended by CR LF) and prints the banner and the table on standard output (18\n"
        "lines ended by LF); it creates RACE.NM empty when it is missing. The other\n"
        "formats only read, and create or write no file: csv prints the header\n"
        "race,adjective,total,this_turn and a row per race, json an array of the\n"
        "same, html one self-contained web page for the players (the table and a\n"
        "bar chart of the totals); nothing else reaches standard output.\n"
        "\n"
        "Exit status: 0 when the table was written, 1 when TONS.HST is missing or\n"
        "a file could not be read or written (TONS.LOG is never left half-written)\n"
        "or the table could not be written to standard output, 2 for a fault in\n"
        "the command line.\n",
};

}  // namespace

int main(int argc, char** argv) {
    const auto command_line = cli::read_command_line(program, argc, argv);
    // When the command line already settled an exit status, main returns it without building the
    // directory or reading any file.
    if (command_line.exit_status) return *command_line.exit_status;
    const auto directory = tons::tons_directory(command_line.operand());
    auto format = tons::Format::text;
    // Each value is checked in turn, so "--format=csv --format=json" prints JSON, while one bad
    // name anywhere stops the run.
    for (const std::string& name : command_line.values("format")) {
        const auto named = tons::format_named(name);
        if (!named) {
            cli::StandardStreams standard;
            // The fault names the rejected value, quoted, and lists the four accepted names.
            return cli::usage_fault(program, "invalid format " + base::quoted(name) + " (text, csv, json or html)",
                                    standard.err());
        }
        format = *named;
    }
    // The data formats need no console: they write to standard output and error directly and
    // return their own exit status.
    if (format != tons::Format::text) {
        cli::StandardStreams standard;
        return tons::run_tons_data(directory, format, standard.out(), standard.err());
    }
    // Plain lines on standard output: the score board never takes over the
    // terminal, so it runs the same in a pipe, a cron job or a terminal.
    console::hold_standard_descriptors();
    console::PlainBackend plain;
    // con is captured by reference in the lambda below, so it must stay alive until run_program
    // returns.
    console::Console con(plain);
    // run_tons ends through end_program or a base::Failure; the status run_program returns is the
    // program's exit status.
    return console::run_program(con, program.name, [&] { tons::run_tons(con, directory); });
}
