#include "cli/command_line.hpp"
#include "console/full_screen.hpp"
#include "quorvine/key_tables.hpp"
#include "quorvine/name_editor.hpp"

namespace {

// The keys come from the tables the key loops use.
const std::string details = quorvine::key_help() +
                            "\n"
                            "Files in the current directory: RACE.NM (read at the start, created empty\n"
                            "when missing; written on S, keeping any bytes after its 682nd).\n";

const cli::Program program{
    .name = "quorvine",
    .operands = "",
    .summary =
        "Give the eleven races of a Vostrel game their own names: the long name,\n"
        "the plural name and the adjective of each race in RACE.NM in the current\n"
        "directory. Any other word on the command line is ignored.\n",
    .details = details,
};

}  // namespace

int main(int argc, char** argv) {
    const auto command_line = cli::read_command_line(program, argc, argv);
    if (command_line.exit_status) return *command_line.exit_status;
    // The editor always works on RACE.NM of the current directory.
    return console::run_on_terminal(program.name,
                                    [](console::Console& con) { quorvine::run_quorvine(con, files::GameDirectory{}); });
}
