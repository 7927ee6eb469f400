#pragma once
// A program on a pseudo-terminal of its own, every byte it writes kept and
// read into a VtScreen. Waits for screen states; never sleeps a fixed time
// and hopes.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/terminal_stream.hpp"

namespace test {

struct PtyOptions {
    std::string term = "xterm-256color";
    /// LANG for the program; LC_ALL and the LC_ variables are cleared.
    std::string lang = "C.UTF-8";
    int columns = 80;
    int rows = 25;
    /// Whether the terminal is the program's controlling terminal, so that
    /// closing it sends a hang-up; otherwise the program only sees the end
    /// of its input.
    bool controlling = true;
    /// NO_COLOR for the program; unset when empty, whatever the tests' own
    /// environment says.
    std::string no_color{};
    /// LINES and COLUMNS for the program, as a shell may leave them; unset
    /// when empty. They never say the window's size.
    std::string env_lines{};
    std::string env_columns{};
};

class PtySession {
public:
    /// Runs the program `argv` in `folder`.
    PtySession(const std::vector<std::string>& argv, const std::filesystem::path& folder, PtyOptions options = {});
    /// Runs `body` in a child process whose standard input, output and
    /// error are the terminal; its result is the exit status.
    PtySession(const std::function<int()>& body, PtyOptions options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    /// Bytes as typed on the keyboard.
    void send(std::string_view bytes);
    /// Reads output until `ready` holds for the screen; false on time-out.
    bool wait_for(const std::function<bool(const VtScreen&)>& ready,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));
    /// Reads output to its end; the exit status (128 + signal when killed).
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    /// Closes the terminal under the program, as a closed window does.
    void close_terminal();
    /// Gives the terminal a new size, as a window resized by its user; the
    /// reader keeps at least 80 x 25 cells.
    void resize(int columns, int rows);
    /// Bytes typed that the program has not read yet.
    [[nodiscard]] int input_waiting() const;
    /// Whether the program was ended by a signal (wait_for_exit then gives
    /// 128 + its number) rather than by an exit status.
    [[nodiscard]] bool ended_by_signal() const { return ended_by_signal_; }

    /// The terminal's settings (as stty shows them) now, and as they were
    /// before the program started.
    [[nodiscard]] termios settings() const;
    [[nodiscard]] const termios& settings_at_start() const { return initial_settings_; }

    [[nodiscard]] const VtScreen& screen() const { return screen_; }
    /// Every byte the program wrote to the terminal.
    [[nodiscard]] const std::string& output() const { return output_; }
    [[nodiscard]] pid_t pid() const { return pid_; }

private:
    void start(const std::function<void()>& in_child, const PtyOptions& options);
    /// Reads what is there, waiting at most `wait_ms`; false at the end.
    bool read_some(int wait_ms);

    int master_ = -1;
    std::string name_;
    termios initial_settings_{};
    pid_t pid_ = -1;
    bool ended_ = false;
    std::optional<int> status_;
    bool ended_by_signal_ = false;
    VtScreen screen_;
    std::string output_;
};

}  // namespace test
