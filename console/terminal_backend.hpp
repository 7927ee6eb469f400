#pragma once
// The screen shown on a real terminal, keys read from it. ncursesw knows
// the terminal (its description, its modes, its key sequences); the frame
// writer draws the cell screen on it, each frame in one write. Owns the
// terminal for its lifetime and gives it back on every way out: normal
// end, failure, every signal that ends a program, and a crash.

#include <cwchar>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "console/backend.hpp"
#include "console/frame_writer.hpp"
#include "console/mouse.hpp"
#include "console/screen.hpp"

namespace console {

/// What a program asks of the terminal beyond the screen and the keys.
struct TerminalOptions {
    /// Mouse reports, where the terminal's description has a mouse (kmous).
    /// Without them the terminal keeps the mouse for its own use: selecting
    /// and pasting text.
    bool mouse = true;
};

class TerminalBackend : public Backend {
public:
    /// Takes over the terminal on standard input and output. Throws Failure
    /// when they are no terminal, or the terminal type is unknown or cannot
    /// place the cursor.
    explicit TerminalBackend(TerminalOptions options = {});
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const Screen& screen) override;
    /// Shown under the screen where the window has a 26th row.
    void set_status(const StatusRow& row) override { status_ = row; }
    /// Keys and mouse events that arrive while the window is too small are
    /// read and dropped.
    std::optional<std::string> next_key(std::optional<Milliseconds> timeout) override;
    /// Watches the signals beside `fd`: a resize redraws, Ctrl-Z hands the
    /// terminal over, and a signal that ends the program ends the wait.
    bool wait_readable(int fd, Milliseconds timeout) override;
    /// The bell goes out with the next frame.
    void beep() override;
    [[nodiscard]] bool has_keyboard() const override { return true; }
    void restore() override;

private:
    void handle_signals();
    void resized();
    void suspend();
    void read_keys(short poll_events);
    /// The key text of what curses read, or nothing while it is part of a
    /// mouse report (or no key at all).
    std::optional<std::string> input_text(int result, wint_t code);
    /// The frame of the screen last presented, or the message asking for a
    /// larger window, after whatever waits to go out.
    void show();
    void send(const std::string& bytes);
    void prepare_crash_restore();

    struct Curses;
    std::unique_ptr<Curses> curses_;
    std::unique_ptr<FrameWriter> writer_;
    Palette palette_ = Palette::none;
    std::deque<std::string> keys_;
    Screen model_;
    std::optional<StatusRow> status_;
    std::string waiting_output_;         // the bell and the mouse modes, until the next frame
    bool mouse_ = false;                 // reports asked for
    std::optional<MouseReport> report_;  // the one being read
    bool too_small_ = false;
    bool message_shown_ = false;
    bool active_ = false;
};

}  // namespace console
