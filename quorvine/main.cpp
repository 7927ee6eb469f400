#include "cli/command_line.hpp"
#include "console/full_screen.hpp"
#include "quorvine/name_editor.hpp"

namespace {

constexpr cli::Program program{
    .name = "quorvine",
    .operands = "",
    .summary =
        "Give the eleven races of a Vostrel game their own names: the long name,\n"
        "the plural name and the adjective of each race in RACE.NM in the current\n"
        "directory. Any other word on the command line is ignored.\n",
    .details =
        "Keys:\n"
        "  any key    leave the welcome screen\n"
        "  1-9, a, b  rename race 1 to 11: type the long name, the plural name and the\n"
        "             adjective, each ended by Enter (at most 30, 20 and 12 characters;\n"
        "             Enter alone or a single character keeps the old name; put a name\n"
        "             with a comma in double quotes)\n"
        "  S or s     save RACE.NM and quit\n"
        "  Q          quit without saving (upper case only)\n"
        "\n"
        "Files in the current directory: RACE.NM (read at the start, created empty\n"
        "when missing; written on S, keeping any bytes after its 682nd).\n",
};

}  // namespace

int main(int argc, char** argv) {
    const auto command_line = cli::read_command_line(program, argc, argv);
    if (command_line.exit_status) return *command_line.exit_status;
    // The editor always works on RACE.NM of the current directory.
    return console::run_on_terminal(program.name,
                                    [](console::Console& con) { quorvine::run_quorvine(con, files::GameDirectory{}); });
}
