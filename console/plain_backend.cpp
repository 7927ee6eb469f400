/*
 * A line-by-line backend that writes to a stdio stream and reads single keys from a descriptor.
 * Text goes out as bytes turned from CP437 into UTF-8 glyphs, and only the first output error is
 * kept. next_key flushes, puts the terminal into single-key mode for one key while the ending
 * signals can end only the wait, then puts back the settings and handlers before it reports a
 * caught signal as Interrupted. restore ends a line left open.
 */
#include "console/plain_backend.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "console/run_program.hpp"
#include "console/signals.hpp"
#include "text/cp437.hpp"

namespace console {

// Keys are read only when both the output and the keyboard are terminals.
PlainBackend::PlainBackend(std::FILE* out, int keyboard_fd)
    : out_(out),
      keyboard_fd_(keyboard_fd),
      terminal_(isatty(fileno(out)) == 1),
      keyboard_(isatty(keyboard_fd) == 1 && terminal_) {}

void PlainBackend::note_output(bool written) {
    // Only the first failure is kept; a failure that left errno at 0 counts as EIO.
    if (!written && output_error_ == 0) output_error_ = errno != 0 ? errno : EIO;
}

void PlainBackend::flush() { note_output(std::fflush(out_) == 0); }

// The screen is not drawn here; its text went out as it was written, so presenting only flushes.
void PlainBackend::present(const Screen&) { flush(); }

void PlainBackend::on_text(std::string_view bytes) {
    std::string glyphs;
    for (char byte : bytes) text::append_utf8(glyphs, text::cp437_glyph(static_cast<unsigned char>(byte)));
    note_output(std::fwrite(glyphs.data(), 1, glyphs.size(), out_) == glyphs.size());
    // Marks a line with no line end yet, for restore to close.
    line_open_ = true;
}

void PlainBackend::on_line_end() {
    note_output(std::fputc('\n', out_) != EOF);
    line_open_ = false;
}

namespace {

// While the terminal is in single-key mode the signals that end a program
// only end the wait, so that its settings go back before the end.
volatile std::sig_atomic_t caught_signal = 0;

// The handler only records the signal number; next_key acts on it once the terminal is back.
extern "C" void note_ending_signal(int number) { caught_signal = number; }

}  // namespace

std::optional<std::string> PlainBackend::next_key(std::optional<Milliseconds> timeout) {
    flush();
    if (!keyboard_) return std::nullopt;
    termios saved{};
    if (tcgetattr(keyboard_fd_, &saved) != 0) return std::nullopt;

    // The signals stay blocked but for the wait itself, which they end.
    sigset_t ending;
    sigset_t before;
    sigemptyset(&ending);
    const std::vector<int>& ending_numbers = ending_signals();
    for (int number : ending_numbers) sigaddset(&ending, number);
    // Blocking first keeps a signal that arrives before the wait pending; ppoll's mask then lets
    // it in during the wait alone.
    sigprocmask(SIG_BLOCK, &ending, &before);
    struct sigaction note {};
    note.sa_handler = note_ending_signal;
    sigemptyset(&note.sa_mask);
    std::vector<struct sigaction> previous(ending_numbers.size());
    // The handlers in place before are kept, to put back once the key is read.
    for (std::size_t i = 0; i < ending_numbers.size(); ++i) sigaction(ending_numbers[i], &note, &previous[i]);
    caught_signal = 0;

    // One key, unechoed and without line editing; Ctrl-C is a key here too,
    // so the terminal is never left in this mode.
    termios raw = saved;
    // With ISIG cleared, Ctrl-C arrives as byte 3 rather than as a signal.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(keyboard_fd_, TCSANOW, &raw);
    prepare_crash_restore(keyboard_fd_, saved, "");
    std::optional<std::string> key;
    pollfd pfd{keyboard_fd_, POLLIN, 0};
    timespec wait{};
    if (timeout) {
        // A timeout of 1500 ms becomes 1 second and 500000000 nanoseconds.
        wait.tv_sec = static_cast<time_t>(timeout->count() / 1000);
        wait.tv_nsec = static_cast<long>(timeout->count() % 1000) * 1000000L;
    }
    // The mask from before the blocking lets the signals in only during ppoll; a signal ends the
    // wait with no key.
    if (ppoll(&pfd, 1, timeout ? &wait : nullptr, &before) > 0) {
        char buffer[16];
        const ssize_t n = read(keyboard_fd_, buffer, sizeof buffer);
        // Only the first byte read becomes the key.
        if (n > 0) key = std::string(1, buffer[0]);
    }
    // The settings go back before the handlers and the mask, and before any throw.
    tcsetattr(keyboard_fd_, TCSANOW, &saved);
    forget_crash_restore();

    for (std::size_t i = 0; i < ending_numbers.size(); ++i) sigaction(ending_numbers[i], &previous[i], nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    // Thrown only after the terminal, the handlers and the mask are all back.
    if (caught_signal != 0) throw Interrupted{caught_signal};
    return key;
}

void PlainBackend::beep() {
    // The bell is rung only where keys are read.
    if (keyboard_) {
        note_output(std::fputc('\a', out_) != EOF);
        flush();
    }
}

void PlainBackend::restore() {
    // A line left open gets its line end, so the shell's prompt starts on a line of its own.
    if (line_open_) on_line_end();
    flush();
}

}  // namespace console
