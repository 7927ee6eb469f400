#include "console/plain_backend.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "console/cp437.hpp"

namespace console {

PlainBackend::PlainBackend(std::FILE* out, int keyboard_fd)
    : out_(out), keyboard_fd_(keyboard_fd), keyboard_(isatty(keyboard_fd) == 1 && isatty(fileno(out)) == 1) {}

void PlainBackend::present(const Screen&) { std::fflush(out_); }

void PlainBackend::on_byte(unsigned char byte) {
    const std::string glyph = cp437_utf8(byte);
    std::fwrite(glyph.data(), 1, glyph.size(), out_);
    line_open_ = true;
}

void PlainBackend::on_line_end() {
    std::fputc('\n', out_);
    line_open_ = false;
}

std::optional<std::string> PlainBackend::next_key(std::optional<Milliseconds> timeout) {
    std::fflush(out_);
    if (!keyboard_) return std::nullopt;
    // One key, unechoed and without line editing; Ctrl-C is a key here too,
    // so the terminal is never left in this mode.
    termios saved{};
    if (tcgetattr(keyboard_fd_, &saved) != 0) return std::nullopt;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(keyboard_fd_, TCSANOW, &raw);
    std::optional<std::string> key;
    pollfd pfd{keyboard_fd_, POLLIN, 0};
    const int wait = timeout ? static_cast<int>(timeout->count()) : -1;
    if (poll(&pfd, 1, wait) > 0) {
        char buffer[16];
        const ssize_t n = read(keyboard_fd_, buffer, sizeof buffer);
        if (n > 0) key = std::string(1, buffer[0]);
    }
    tcsetattr(keyboard_fd_, TCSANOW, &saved);
    return key;
}

void PlainBackend::beep() {
    if (keyboard_) {
        std::fputc('\a', out_);
        std::fflush(out_);
    }
}

void PlainBackend::restore() {
    if (line_open_) on_line_end();
    std::fflush(out_);
}

}  // namespace console
