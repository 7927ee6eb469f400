#include "console/console.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "base/readable.hpp"
#include "console/run_program.hpp"
#include "text/number_text.hpp"

namespace console {

bool Backend::wait_readable(int fd, Milliseconds timeout) { return base::wait_readable(fd, timeout); }

void Console::clear_screen() { screen_.clear(); }

void Console::set_colour(int foreground, int background) {
    set_colour(foreground);
    Colours c = screen_.colours();
    c.background = static_cast<std::uint8_t>(background & 7);
    screen_.set_colours(c);
}

void Console::set_colour(int foreground) {
    Colours c = screen_.colours();
    c.foreground = static_cast<std::uint8_t>(foreground & 15);
    c.blink = (foreground & 16) != 0;
    screen_.set_colours(c);
}

void Console::move_cursor(int row, int column) { screen_.move_cursor(row, column); }

void Console::line_end() {
    screen_.line_end();
    backend_.on_line_end();
}

void Console::write_glyphs(std::string_view bytes) {
    // Whole runs at a time: drawing pages is most of what the editor does.
    while (!bytes.empty()) {
        if (screen_.cursor_column() > screen_columns) line_end();
        const auto room = static_cast<std::size_t>(screen_columns + 1 - screen_.cursor_column());
        const std::string_view run = bytes.substr(0, room);
        screen_.put_run(run);
        backend_.on_text(run);
        bytes.remove_prefix(run.size());
    }
}

void Console::write_text(std::string_view text) {
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.find('\r'));
        write_glyphs(text.substr(0, end));
        if (end == std::string_view::npos) break;
        line_end();
        text.remove_prefix(end + 1);
    }
}

void Console::write_line(std::string_view text) {
    write_text(text);
    line_end();
}

void Console::write_blanks(int count) {
    static constexpr std::string_view row_of_blanks =
        "                                                                                ";
    static_assert(row_of_blanks.size() == screen_columns);
    while (count > 0) {
        const auto n = std::min(count, screen_columns);
        write_text(row_of_blanks.substr(0, static_cast<std::size_t>(n)));
        count -= n;
    }
}

void Console::write_number(std::int64_t n) { write_text(text::number_text(n) + " "); }

void Console::set_status(std::string_view text, ColourPair colours) {
    StatusRow row{std::string(text.substr(0, screen_columns)), {}};
    row.colours.foreground = static_cast<std::uint8_t>(colours.foreground & 15);
    row.colours.blink = (colours.foreground & 16) != 0;
    row.colours.background = static_cast<std::uint8_t>(colours.background & 7);
    backend_.set_status(row);
}

std::string Console::take_key(std::optional<Milliseconds> timeout) {
    if (!waiting_keys_.empty()) {
        std::string key = std::move(waiting_keys_.front());
        waiting_keys_.pop_front();
        return key;
    }
    backend_.present(screen_);
    return backend_.next_key(timeout).value_or("");
}

std::string Console::read_key() { return take_key(Milliseconds{0}); }

std::string Console::wait_key() {
    std::string key = take_key(std::nullopt);
    // A backend gives up an endless wait only when no key can ever come.
    if (key.empty()) throw Interrupted{SIGHUP};
    return key;
}

void Console::pause_seconds(int seconds) {
    if (!waiting_keys_.empty()) return;
    backend_.present(screen_);
    if (auto key = backend_.next_key(Milliseconds{seconds * 1000LL}); key && !key->empty())
        waiting_keys_.push_back(std::move(*key));
}

bool Console::wait_readable(int fd, Milliseconds timeout) {
    backend_.present(screen_);
    return backend_.wait_readable(fd, timeout);
}

void Console::beep() { backend_.beep(); }

void Console::end_program(int exit_code) {
    backend_.present(screen_);
    throw ProgramEnd{exit_code};
}

int Console::failure_stop(std::string_view program, const base::Failure& failure) {
    // Plain grey on black, whatever the program had set, so it can be read.
    set_colour(7, 0);
    write_line(failure.what());
    write_text("Hit any key to return to system");
    if (backend_.has_keyboard()) {
        waiting_keys_.clear();
        try {
            (void)wait_key();
        } catch (const Interrupted&) {
            // Ctrl-C or a closed terminal ends the wait; the failure is still told.
        }
    } else {
        backend_.present(screen_);
    }
    backend_.restore();
    tell_shell(failure.shell_line(program));
    return 1;
}

namespace {

/// What the program did not foresee, worded for the failure stop.
base::Failure unforeseen(const std::exception& exception) {
    if (dynamic_cast<const std::bad_alloc*>(&exception) != nullptr) return base::Failure("Out of memory");
    return base::Failure(std::string("Internal error: ") + exception.what());
}

/// The body, and the failure stop when it fails.
int run_body(Console& console, std::string_view program, const std::function<void()>& body) {
    try {
        body();
        console.backend().restore();
        return 0;
    } catch (const ProgramEnd& end) {
        console.backend().restore();
        return end.exit_code;
    } catch (const base::Failure& failure) {
        return console.failure_stop(program, failure);
    } catch (const std::exception& exception) {
        return console.failure_stop(program, unforeseen(exception));
    }
}

}  // namespace

void tell_shell(std::string_view line) {
    const std::string text = std::string(line) + '\n';
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // standard error itself is lost: nowhere left to tell it
        written += static_cast<std::size_t>(n);
    }
}

void hold_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: this one, as all below it are open.
        const int held = open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) close(held);
    }
}

int run_program(Console& console, std::string_view program, const std::function<void()>& body) {
    hold_standard_descriptors();
    int status = 1;
    try {
        status = run_body(console, program, body);
    } catch (const Interrupted& interrupted) {
        console.backend().restore();
        status = 128 + interrupted.signal_number;
    } catch (const std::exception&) {
        // The failure stop itself failed (no memory left to draw it): the
        // terminal goes back all the same, and the status tells the shell.
        console.backend().restore();
        status = 1;
    }
    for (const base::Failure& warning : console.warnings()) tell_shell(warning.shell_line(program));
    if (const int error = console.backend().output_error(); error != 0) {
        // A reader that has read enough (head) closes its end: no fault.
        if (error == EPIPE) return status == 0 ? 128 + SIGPIPE : status;
        tell_shell(std::string(program) + ": standard output: " + std::strerror(error));
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace console
