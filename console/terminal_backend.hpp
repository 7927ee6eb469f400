#pragma once
// The screen shown on a real terminal through ncursesw, keys read from it.
// Owns the terminal for its lifetime and gives it back on every way out:
// normal end, failure, Ctrl-C, hang-up and termination.

#include <deque>
#include <memory>
#include <string>

#include "console/backend.hpp"
#include "console/screen.hpp"

namespace console {

class TerminalBackend : public Backend {
public:
    /// Takes over the terminal on standard input and output. Throws Failure
    /// when they are no terminal or the terminal type is unknown.
    TerminalBackend();
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void present(const Screen& screen) override;
    std::optional<std::string> next_key(std::optional<Milliseconds> timeout) override;
    void beep() override;
    [[nodiscard]] bool has_keyboard() const override { return true; }
    void restore() override;

private:
    void handle_signals();
    void read_keys(short poll_events);
    void draw(const Screen& screen, bool everything);
    void draw_too_small();

    struct Curses;
    std::unique_ptr<Curses> curses_;
    std::deque<std::string> keys_;
    Screen shown_;
    bool shown_valid_ = false;
    bool too_small_ = false;
    bool active_ = false;
};

}  // namespace console
