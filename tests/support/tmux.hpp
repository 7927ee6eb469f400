#pragma once
// Drives a built program in a real terminal: a tmux session of its own
// (private socket, no user configuration), keys typed with send-keys, the
// screen read with capture-pane. Waits for screen states; never sleeps a
// fixed time and hopes. A tmux command that fails ends the test at once
// with what tmux said.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/terminal_stream.hpp"

namespace test {

/// Path of a program built next to the tests: build/kelvard and so on.
std::filesystem::path built_program(const std::string& name);

class Tmux {
public:
    /// Starts `command` (run by sh) in `folder` on an 80 x 25 terminal.
    Tmux(const std::string& command, const std::filesystem::path& folder, int width = 80, int height = 25);
    ~Tmux();
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    /// Keys by tmux names ("PageDown", "Enter", "C-c") or literal text.
    void keys(const std::vector<std::string>& names);
    void text(const std::string& literal);
    /// Bytes as a terminal's keyboard sends them (ASCII), whatever key names
    /// tmux gives them: the keys of the program's own terminal type.
    void bytes(const std::string& sequence);
    void resize(int width, int height);

    /// The visible rows as text (UTF-8), or with colour escapes.
    [[nodiscard]] std::vector<std::string> capture(bool with_escapes = false) const;
    /// Waits until `ready` holds for the captured rows; false on time-out.
    bool wait_for(const std::function<bool(const std::vector<std::string>&)>& ready,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10), bool with_escapes = false) const;
    /// Waits until some row contains `needle`.
    bool wait_for_text(const std::string& needle, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    /// Waits for the program to end; its exit status.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    /// Ends the tmux server, closing the terminal under the program.
    void kill();
    /// Closes the program's pane (and with it the terminal), as closing a
    /// window does; the server ends with its last pane.
    void kill_pane();
    /// A tmux format expanded for the pane: "#{pane_title}", "#{window_bell_flag}".
    [[nodiscard]] std::string display(const std::string& format) const;
    /// The shell command line that runs tmux on this session's socket.
    [[nodiscard]] std::string tmux_command() const;

private:
    /// Runs tmux on this session's socket; throws with the command and its
    /// output when it fails.
    std::string tmux(const std::string& arguments) const;

    std::filesystem::path work_;
    std::filesystem::path socket_;
    std::filesystem::path status_file_;
    bool alive_ = false;
};

/// A cell of a captured screen: its character (UTF-8), its colours as
/// terminal colour codes (30-37/90-97 foreground, 40-47/100-107
/// background, 39/49 for the terminal's default) and its attributes.
using CapturedCell = VtCell;
using CapturedRow = std::vector<CapturedCell>;

/// Reads rows captured with escapes into cells, `width` cells a row, as a
/// terminal reads them (terminal_stream.hpp).
std::vector<CapturedRow> parse_capture(const std::vector<std::string>& rows, int width = 80);

/// The terminal colour code of a PC palette colour, as the terminal backend
/// maps it: foreground 0-15, background 0-7.
int terminal_foreground(int pc_colour);
int terminal_background(int pc_colour);

/// Runs a shell command and returns its standard output.
std::string shell_output(const std::string& command);

/// What a shell command printed (standard output and error) and its exit status.
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult run_command(const std::string& command);

}  // namespace test
