/*
 * Entry point of the race name editor. It reads the command line against the option table and then
 * takes one of two paths. With any option other than --no-mouse, it runs the scripted options
 * without a screen. Otherwise it opens the full-screen editor on the terminal. The program
 * description, the options and the details text feed the command-line help and usage messages, and
 * the Keys section is generated from the key tables. The script path builds a Script from the
 * options, turns a bad combination into a usage fault, then holds the standard descriptors before
 * handing over.
 */
#include "cli/command_line.hpp"
#include "cli/standard_streams.hpp"
#include "console/full_screen.hpp"
#include "console/run_program.hpp"
#include "quorvine/key_tables.hpp"
#include "quorvine/name_editor.hpp"
#include "quorvine/script.hpp"

namespace {

using cli::Argument;

constexpr cli::Option options[] = {
    {"list", Argument::none, {}, "print each race's number and three names, TAB between"},
    {"set", Argument::required, "R.FIELD=TEXT", "rename a race (repeatable; all checked first)"},
    {"apply", Argument::required, "FILE", "rename races as FILE says ('-': standard input)"},
    {"restore", Argument::none, {}, "put back RACE.BAK, the names the last save replaced"},
    {"dry-run", Argument::none, {}, "print the changes as R.FIELD: OLD -> NEW, write nothing", 'n'},
    {"json", Argument::none, {}, "with --list: print JSON"},
    {"no-mouse", Argument::none, {}, "take no clicks: leave the mouse to the terminal"},
};

constexpr std::string_view details =
    "R is the race, 1 to 11; FIELD is long, short or adjective (at most 30, 20\n"
    "and 12 characters): --set 3.adjective=Thessid. TEXT is UTF-8, stored as\n"
    "code page 437; a character that has no code page 437 form, a control\n"
    "character or a text too long refuses the command, and nothing is written.\n"
    "FILE holds R.FIELD=TEXT lines, or lines as --list prints them; blank lines\n"
    "and lines starting with # are skipped. A change needs a game: RACE.NM or\n"
    "KELVARD.HST in GAME-DIRECTORY. --dry-run checks a change as it would run\n"
    "and prints each name it would change.\n"
    "\n"
    "Files in GAME-DIRECTORY: RACE.NM (read at the start, created empty when\n"
    "missing; written on S, keeping any bytes after its 682nd).\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 a fault in\n"
    "the command line or a refused name.\n";

// most_operands of 1 allows at most one operand, the game directory.
constexpr cli::Program program{
    .name = "quorvine",
    .operands = "[GAME-DIRECTORY]",
    .summary =
        "Give the eleven races of a Vostrel game their own names: the long name,\n"
        "the plural name and the adjective of each race in RACE.NM in GAME-DIRECTORY\n"
        "(the current directory when none is given). With no option but --no-mouse\n"
        "it opens the editor screen; the others list or change names without a\n"
        "screen.\n",
    .options = options,
    .most_operands = 1,
    // The keys come from the tables the key loops use.
    .keys = quorvine::key_help,
    .details = details,
};

/// The options, as quorvine's scripting interface takes them.
int run_script(const cli::CommandLine& command_line, const files::GameDirectory& directory) {
    // Each option is read once here; whether the combination makes sense is judged afterwards by
    // script_usage_fault.
    const quorvine::Script script{.list = command_line.has("list"),
                                  .changes = script::changes_given(command_line),
                                  .restore = command_line.has("restore"),
                                  .json = command_line.has("json"),
                                  .dry_run = command_line.has("dry-run")};
    cli::StandardStreams standard;
    // A refused combination ends with a usage fault before any game file is opened.
    if (const auto reason = quorvine::script_usage_fault(script))
        return cli::usage_fault(program, *reason, standard.err());
    // Standard input is looked at before anything is opened; then no file
    // opened later can take the number of a descriptor the program was
    // started without, and be read or written as that one.
    const int input = script::standard_input();
    console::hold_standard_descriptors();
    return quorvine::run_script(script, directory, input, standard.out(), standard.err());
}

}  // namespace

int main(int argc, char** argv) {
    // When the command line already yields an exit status, the program ends with it and neither
    // the script nor the screen is started.
    const auto command_line = cli::read_command_line(program, argc, argv);
    if (command_line.exit_status) return *command_line.exit_status;
    // An empty operand stands for the current directory.
    const auto directory = files::GameDirectory::from_operand(command_line.operand());
    // --no-mouse is the screen's own (an alias with it still scripts): any
    // other option runs without a screen.
    if (command_line.has_other_than("no-mouse")) return run_script(command_line, directory);
    // The mouse is taken unless --no-mouse was given.
    const console::TerminalOptions terminal{.mouse = !command_line.has("no-mouse")};
    // The editor ends through end_program or a failure rather than by returning from the lambda.
    return console::run_on_terminal(
        program.name, [&](console::Console& con) { quorvine::run_quorvine(con, directory); }, terminal);
}
