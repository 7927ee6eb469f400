/*
 * Runs a program in a tmux server of its own, reached through a socket in a fresh temporary
 * folder, and drives it with tmux commands run through the shell. The constructor starts a
 * detached session whose pane runs the command, writes its exit status to a file and then sleeps,
 * so the screen can still be captured after the program ends. Keys go in with send-keys, screens
 * come out with capture-pane, and the waits poll captures or the status file every 20 ms.
 * parse_capture replays captured rows through a VtScreen to get cells, and the colour functions
 * map PC colours to terminal codes.
 */
#include "tests/support/tmux.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace test {

namespace fs = std::filesystem;

namespace {

// Each embedded quote closes the quoted run, adds an escaped quote and reopens it, so it's becomes
// 'it'\''s' and sh reads back the text unchanged.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace

fs::path built_program(const std::string& name) { return fs::path(VOSTREL_BUILD_DIR) / name; }

// Only standard output is read; the command's exit status is dropped.
std::string shell_output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    pclose(pipe);
    return output;
}

CommandResult run_command(const std::string& command) {
    CommandResult result;
    // The braces make 2>&1 cover the whole command, including several commands joined by ";".
    FILE* pipe = popen(("{ " + command + "; } 2>&1").c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A normal exit gives its code; a command killed by a signal gives 128 plus the signal, as
    // shells report it, so SIGKILL (9) gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Every session command goes through here, so any failing tmux call throws with the full command
// line and what tmux printed.
std::string Tmux::tmux(const std::string& arguments) const {
    const std::string command = tmux_command() + " " + arguments;
    CommandResult result = run_command(command);
    if (result.status != 0)
        throw std::runtime_error("tmux failed with status " + std::to_string(result.status) + ": " + command + "\n" +
                                 result.output);
    return std::move(result.output);
}

Tmux::Tmux(const std::string& command, const fs::path& folder, int width, int height) {
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern then names the folder it made.
    std::string pattern = (fs::temp_directory_path() / "vostrel-tmux-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a tmux folder");
    work_ = pattern;
    socket_ = work_ / "socket";
    status_file_ = work_ / "status";
    // The exit status lands in a file; the pane stays for a last capture.
    const std::string inner = "cd " + quoted(folder.string()) + " && " + command + "; echo $? > " +
                              quoted(status_file_.string()) + "; sleep 600";
    // The pane command is sh syntax. The server runs it through SHELL, or the
    // account's login shell when SHELL is unset (nologin for the test account).
    // An empty NO_COLOR counts as unset: the programs show their colours
    // whatever the environment of the tests says.
    const std::string start = "SHELL=/bin/sh " + tmux_command() + " new-session -d -x " + std::to_string(width) +
                              " -y " + std::to_string(height) + " -e TERM=tmux-256color -e NO_COLOR= " + quoted(inner) +
                              " \\; set-option -g status off";
    const CommandResult started = run_command(start);
    if (started.status != 0)
        throw std::runtime_error("cannot start tmux (status " + std::to_string(started.status) + "): " + start + "\n" +
                                 started.output);
    // Set only once the server started; kill and kill_pane do nothing while it is false.
    alive_ = true;
}

// The error_code overload keeps remove_all from throwing out of the destructor.
Tmux::~Tmux() {
    kill();
    std::error_code ec;
    fs::remove_all(work_, ec);
}

// -u makes tmux treat the client as UTF-8, -f /dev/null loads no configuration, -S keeps every
// command on this session's own socket.
std::string Tmux::tmux_command() const { return "tmux -u -f /dev/null -S " + quoted(socket_.string()); }

// alive_ is cleared first, so a second kill does nothing; kill-server goes through run_command
// rather than tmux(), so a server already gone throws nothing.
void Tmux::kill() {
    if (!alive_) return;
    alive_ = false;
    // The server may have ended already, with its last pane.
    run_command(tmux_command() + " kill-server");
}

// The kill-pane goes through tmux() and throws if it fails; kill then only marks the server as
// ended, since it ends with its last pane.
void Tmux::kill_pane() {
    if (!alive_) return;
    tmux("kill-pane");
    kill();
}

// display-message -p prints the expanded format followed by a newline, which is stripped.
std::string Tmux::display(const std::string& format) const {
    std::string out = tmux("display-message -p " + quoted(format));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Each name is quoted as one argument, so tmux reads it as a key name or, failing that, as text.
void Tmux::keys(const std::vector<std::string>& names) {
    std::string arguments = "send-keys";
    for (const auto& n : names) arguments += " " + quoted(n);
    tmux(arguments);
}

// -l sends the text as it stands, with no key-name lookup.
void Tmux::text(const std::string& literal) { tmux("send-keys -l " + quoted(literal)); }

// -H takes each byte as two hex digits; the cast to unsigned char keeps a byte such as 0xe9
// printed as "e9", and hex holds the two digits plus the terminator.
void Tmux::bytes(const std::string& sequence) {
    std::string arguments = "send-keys -H";
    for (char c : sequence) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
        arguments += std::string(" ") + hex;
    }
    tmux(arguments);
}

void Tmux::resize(int width, int height) {
    tmux("resize-window -x " + std::to_string(width) + " -y " + std::to_string(height));
}

// getline splits on newlines and gives no row for the newline that ends the output.
std::vector<std::string> Tmux::capture(bool with_escapes) const {
    const std::string out = tmux(std::string("capture-pane -p") + (with_escapes ? " -e" : ""));
    std::vector<std::string> rows;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

// A capture is checked before the deadline, so even a zero timeout tests the screen once; the wait
// can pass the timeout by one capture and 20 ms.
bool Tmux::wait_for(const std::function<bool(const std::vector<std::string>&)>& ready,
                    std::chrono::milliseconds timeout, bool with_escapes) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (ready(capture(with_escapes))) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool Tmux::wait_for_text(const std::string& needle, std::chrono::milliseconds timeout) const {
    return wait_for(
        [&](const std::vector<std::string>& rows) {
            for (const auto& r : rows) {
                if (r.find(needle) != std::string::npos) return true;
            }
            return false;
        },
        timeout);
}

// The file is opened afresh on each poll; while it is missing or holds no number yet, the read
// fails and the loop waits.
std::optional<int> Tmux::wait_for_exit(std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::ifstream in(status_file_);
        int status;
        if (in >> status) return status;
        if (std::chrono::steady_clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

namespace {

// PC palette position -> position in the terminal's colour order.
constexpr int terminal_order[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// PC colours 0-7 give 30-37 and 8-15 give 90-97, each through terminal_order: PC 1 gives 30 + 4 =
// 34, PC 14 gives 90 + 6 = 96.
int terminal_foreground(int pc) { return pc < 8 ? 30 + terminal_order[pc] : 90 + terminal_order[pc - 8]; }
// & 7 drops the bright bit, so PC 12 gives 40 + terminal_order[4] = 41.
int terminal_background(int pc) { return 40 + terminal_order[pc & 7]; }

// One reader serves all rows, so a pen left set at the end of a row still applies at the start of
// the next, as capture-pane assumes.
std::vector<CapturedRow> parse_capture(const std::vector<std::string>& rows, int width) {
    // The pen carries from one row to the next, as capture-pane writes it.
    VtScreen reader(static_cast<int>(rows.size()), width);
    std::vector<CapturedRow> cells;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Each row starts with a cursor move to its own row, column 1, so a row that fills the
        // width does not leave the next row's text one line down.
        reader.feed("\x1b[" + std::to_string(r + 1) + "H");
        reader.feed(rows[r]);
        // capture-pane leaves out trailing blanks; they carry the last pen.
        const int written = std::min(reader.cursor_column() - 1, width);
        reader.feed(std::string(static_cast<std::size_t>(width - written), ' '));
        CapturedRow row;
        for (int c = 1; c <= width; ++c) row.push_back(reader.cell(static_cast<int>(r) + 1, c));
        cells.push_back(std::move(row));
    }
    return cells;
}

}  // namespace test
