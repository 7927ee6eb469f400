#include "tons/score_board.hpp"

#include <array>
#include <cerrno>
#include <cstring>

#include "base/failure.hpp"
#include "files/byte_file.hpp"
#include "files/directory_lock.hpp"
#include "files/safe_save.hpp"
#include "script/lock_wait.hpp"

namespace tons {

namespace {

constexpr std::string_view program_name = "tons";

constexpr std::array<std::string_view, 4> banner = {
    "",
    "Vostrel TONS score board",
    "Version 3.01",
    "   Freeware utility for Vostrel hosts",
};

// Without TONS.HST there is nothing to report: the host that writes it is
// too old or has not run yet.
constexpr std::string_view missing_prefix = " ERROR:  ";
constexpr std::string_view missing_suffix = "TONS.HST not found";
constexpr std::string_view host_required = " Host 3.2 Beta 3e or better required";

}  // namespace

files::GameDirectory tons_directory(std::string_view operand) {
    std::string typed;
    for (char c : operand) {
        if (c != ' ') typed += c;
    }
    return files::GameDirectory::from_typed(typed);
}

void run_tons(console::Console& con, const files::GameDirectory& directory) {
    for (auto line : banner) con.write_line(line);

    // A folder that is missing counts as a missing TONS.HST. A device, a
    // FIFO or a folder in its place, or a folder that may not be entered,
    // is refused with the failure stop.
    const auto tonnage_path = files::locate_file(directory, tonnage_file);
    if (!files::regular_file_exists(tonnage_path, "open")) {
        con.write_line(std::string(missing_prefix) + directory.text + std::string(missing_suffix));
        con.write_line(host_required);
        // Where no one reads the table (a pipe, a file, cron), the line on
        // standard error reaches the log that collects errors.
        if (!con.backend().shown_at_a_terminal())
            con.warn_after_end(
                base::Failure(std::string(missing_suffix), tonnage_path.string(), std::strerror(ENOENT)));
        con.end_program(1);  // a script or cron job sees that no table was made
    }

    // The table is built once, RACE.NM read along the way, before TONS.LOG
    // is touched: a failure anywhere leaves the old TONS.LOG whole.
    const Tonnage tonnage = read_tonnage(tonnage_path);
    const std::vector<std::string> lines = score_table(read_adjectives(directory), tonnage);
    {
        // tons has no screen: a wait for another program's save is told
        // on standard error.
        const script::LockWaitOnStderr lock_wait(program_name);
        write_score_log(directory, lines);
    }

    // The header goes to the screen with its line end bytes, as to the
    // file: each of them ends a row, so two empty rows follow it.
    con.write_line(lines.front() + std::string(log_line_end));
    for (std::size_t i = 1; i < lines.size(); ++i) con.write_line(lines[i]);
    con.end_program();
}

}  // namespace tons
