#pragma once
// What a console shows the cell screen on and reads keys from: a terminal,
// a script (tests), or plain lines on standard output.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "console/status_row.hpp"

namespace console {

using Milliseconds = std::chrono::milliseconds;

class Backend {
public:
    virtual ~Backend() = default;

    /// Shows the screen as it stands. Called before every wait for a key.
    virtual void present(const Screen& screen) = 0;
    /// The row under the screen from the next present on, shown where the
    /// window has a row to spare for it.
    virtual void set_status(const StatusRow& /*row*/) {}
    /// Text as it is written, for backends that print lines instead of a
    /// screen: runs of bytes that each take a cell, and the line ends.
    virtual void on_text(std::string_view /*bytes*/) {}
    virtual void on_line_end() {}

    /// The next key, waiting at most `timeout` (forever when empty). Never
    /// busy-waits. Returns nothing when the time ran out.
    virtual std::optional<std::string> next_key(std::optional<Milliseconds> timeout) = 0;
    /// Waits until `fd` can be read or `timeout` has passed, without
    /// reading keys: true when it can be read. A signal that ends the
    /// program ends the wait (Interrupted) where the backend watches signals.
    virtual bool wait_readable(int fd, Milliseconds timeout);
    virtual void beep() = 0;
    /// Whether a person can answer "Hit any key".
    [[nodiscard]] virtual bool has_keyboard() const = 0;
    /// Leaves the terminal as the program found it. Safe to call twice.
    virtual void restore() {}
    /// Whether what is shown reaches a terminal, where someone reads it.
    [[nodiscard]] virtual bool shown_at_a_terminal() const { return true; }
    /// errno of the first output that could not be written, or 0.
    [[nodiscard]] virtual int output_error() const { return 0; }
};

}  // namespace console
