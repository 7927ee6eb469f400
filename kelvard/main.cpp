/*
 * Parses the command line and chooses between two ways of running. With any option other than
 * --no-mouse, run_script turns the options into a kelvard::Script and runs it without a screen.
 * Otherwise the full-screen editor opens on the terminal, with clicks unless --no-mouse is given.
 * The options table, the details text and the key tables all feed the parser's usage and --help
 * output.
 */
#include "base/shell_quote.hpp"
#include "cli/command_line.hpp"
#include "cli/standard_streams.hpp"
#include "console/full_screen.hpp"
#include "console/run_program.hpp"
#include "kelvard/editor.hpp"
#include "kelvard/key_tables.hpp"
#include "kelvard/script.hpp"

namespace {

using cli::Argument;

// Each row gives the option's name, its argument kind, the argument's placeholder and its help
// text. Only dry-run has a short letter, 'n'.
constexpr cli::Option options[] = {
    {"list", Argument::none, {}, "print every setting as NAME=VALUE"},
    {"get", Argument::required, "NAME", "print the value of the setting NAME (repeatable)"},
    {"diff", Argument::optional, "OTHER", "print settings that differ from the defaults (or OTHER)"},
    {"set", Argument::required, "NAME=VALUE", "change a setting (repeatable; all checked first)"},
    {"apply", Argument::required, "FILE", "change the settings in FILE ('-': standard input)"},
    {"reset", Argument::required, "NAME", "set the setting NAME back to its default (repeatable)"},
    {"defaults", Argument::none, {}, "write the built-in defaults, as D then S do"},
    {"dry-run", Argument::none, {}, "print the changes as NAME: OLD -> NEW, write nothing", 'n'},
    {"report", Argument::none, {}, "write CONFIG.TXT again from KELVARD.HST"},
    {"format", Argument::required, "FORMAT", "with --list, --get or --diff: text, json or html"},
    {"restore", Argument::none, {}, "put back KELVARD.BAK, the record the last save replaced"},
    {"json", Argument::none, {}, "short for --format=json"},
    {"no-mouse", Argument::none, {}, "take no clicks: leave the mouse to the terminal"},
};

// This text is the closing part of --help: how settings are named, what FILE holds, which files
// are used and what the exit statuses mean.
constexpr std::string_view details =
    "Settings are named after their record fields, with .N for a race (1-11) or\n"
    "a mineral (1-4: Neutronium, Duranium, Tritanium, Molybdenum): mine_hit_odds,\n"
    "tax_rate.3, small_meteor_min.1. Values are integers; yes/no settings also take\n"
    "yes, no, y, n, true, false, on, off. FILE holds NAME=VALUE lines as --list\n"
    "prints them; blank lines and lines starting with # are skipped. A value\n"
    "outside the limits of its line is refused, and then nothing is written.\n"
    "A change needs KELVARD.HST in GAME-DIRECTORY; --defaults starts a new game\n"
    "(with --set, --apply or --reset, from the built-in defaults). --dry-run\n"
    "checks a change as it would run and prints each setting it would change.\n"
    "--diff=OTHER prints the settings of GAME-DIRECTORY whose value differs in\n"
    "the game directory OTHER.\n"
    "The json format is one JSON array (--json for short); html, with --list\n"
    "or --diff, one self-contained web page of the rules for the players: the\n"
    "settings page by page with their values and defaults, those that differ from\n"
    "the defaults marked and listed first. Reading writes no file.\n"
    "\n"
    "Files in GAME-DIRECTORY: KELVARD.HST (read, and written on S), CONFIG.TXT\n"
    "(written on S), RACE.NM (race names, read; created empty when missing).\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 a fault in\n"
    "the command line or a refused setting.\n";

// The program passes key_help itself rather than a string, so the Keys section is built from the
// same tables the key loops use.
constexpr cli::Program program{
    .name = "kelvard",
    .operands = "[GAME-DIRECTORY]",
    .summary =
        "Edit the host configuration of a Vostrel game: the settings record\n"
        "KELVARD.HST in GAME-DIRECTORY (the current directory when none is given).\n"
        "With no option but --no-mouse it opens the editor screen; the others read\n"
        "or change settings by name without a screen.\n",
    .options = options,
    .most_operands = 1,
    // The keys come from the tables the key loops use.
    .keys = kelvard::key_help,
    .details = details,
};

/// The options, as kelvard's scripting interface takes them.
int run_script(const cli::CommandLine& command_line, const files::GameDirectory& directory) {
    // The on/off options come from has(). The repeatable --get collects every value given, and the
    // changes come from --set, --apply and --reset through changes_given.
    kelvard::Script script{
        .list = command_line.has("list"),
        .get = command_line.values("get"),
        .diff = command_line.has("diff"),
        .defaults = command_line.has("defaults"),
        .changes = script::changes_given(command_line),
        .report = command_line.has("report"),
        .restore = command_line.has("restore"),
        .dry_run = command_line.has("dry-run"),
    };
    cli::StandardStreams standard;
    // The options are walked in the order they were given, so the last of --json and --format
    // wins. For example, "--json --format=text" ends with the text format.
    for (const cli::Given& given : command_line.options) {
        if (given.name == "json") script.format = kelvard::Format::json;
        // A bare --diff leaves diff_with unset, which compares against the defaults; --diff=OTHER
        // names the other game directory.
        if (given.name == "diff" && given.has_value) script.diff_with = given.value;
        if (given.name == "format") {
            const auto format = kelvard::format_named(given.value);
            // An unknown format name ends the run with a usage fault before the standard input is
            // looked at or any file is opened.
            if (!format)
                return cli::usage_fault(
                    program, "invalid format " + base::quoted(given.value) + " (text, json or html)", standard.err());
            script.format = *format;
        }
    }
    // Faults in how the options combine are also reported before anything is opened.
    if (const auto reason = kelvard::script_usage_fault(script))
        return cli::usage_fault(program, *reason, standard.err());
    // Standard input is looked at before anything is opened; then no file
    // opened later can take the number of a descriptor the program was
    // started without, and be read or written as that one.
    const int input = script::standard_input();
    console::hold_standard_descriptors();
    return kelvard::run_script(script, directory, input, standard.out(), standard.err());
}

}  // namespace

// Parses the command line and either scripts or opens the editor on the terminal.
int main(int argc, char** argv) {
    const auto command_line = cli::read_command_line(program, argc, argv);
    // The parse sets an exit status when it has already finished the run itself, as it does for a
    // fault in the command line; that status is returned at once.
    if (command_line.exit_status) return *command_line.exit_status;
    // With no operand the game directory is the current directory, as the summary says.
    const auto directory = files::GameDirectory::from_operand(command_line.operand());
    // --no-mouse is the screen's own (an alias with it still scripts): any
    // other option runs without a screen.
    if (command_line.has_other_than("no-mouse")) return run_script(command_line, directory);
    // The mouse is taken by default; --no-mouse leaves clicks to the terminal.
    const console::TerminalOptions terminal{.mouse = !command_line.has("no-mouse")};
    // The editor runs inside run_on_terminal, which is handed the console and the terminal
    // options.
    return console::run_on_terminal(
        program.name, [&](console::Console& con) { kelvard::run_kelvard(con, directory); }, terminal);
}
