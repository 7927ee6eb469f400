#include "cli/command_line.hpp"
#include "console/full_screen.hpp"
#include "kelvard/editor.hpp"
#include "kelvard/key_tables.hpp"

namespace {

// The keys come from the tables the key loops use.
const std::string details = kelvard::key_help() +
                            "\n"
                            "Files in GAME-DIRECTORY: KELVARD.HST (read, and written on S), CONFIG.TXT\n"
                            "(written on S), RACE.NM (race names, read; created empty when missing).\n";

const cli::Program program{
    .name = "kelvard",
    .operands = "[GAME-DIRECTORY]",
    .summary =
        "Edit the host configuration of a Vostrel game: the settings record\n"
        "KELVARD.HST in GAME-DIRECTORY (the current directory when none is given).\n",
    .details = details,
};

}  // namespace

int main(int argc, char** argv) {
    const auto command_line = cli::read_command_line(program, argc, argv);
    if (command_line.exit_status) return *command_line.exit_status;
    const auto directory = kelvard::kelvard_directory(command_line.operands);
    return console::run_on_terminal(program.name, [&](console::Console& con) { kelvard::run_kelvard(con, directory); });
}
