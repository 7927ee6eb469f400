#include "console/terminal_backend.hpp"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/cp437.hpp"
#include "console/keys.hpp"
#include "console/run_program.hpp"

namespace console {

// ---------------------------------------------------------------- signals

namespace {

// Signals are turned into bytes on a pipe that the key wait polls beside the
// keyboard, so nothing but write() runs inside a handler.
int signal_pipe[2] = {-1, -1};
constexpr std::array<int, 5> caught_signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH};

extern "C" void note_signal(int number) {
    const int saved_errno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] auto ignored = write(signal_pipe[1], &byte, 1);
    errno = saved_errno;
}

void catch_signals() {
    if (signal_pipe[0] < 0) {
        if (pipe(signal_pipe) != 0)
            throw base::Failure(std::string("Cannot watch for signals: ") + std::strerror(errno));
        for (int fd : signal_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (int number : caught_signals) sigaction(number, &action, nullptr);
}

void release_signals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : caught_signals) sigaction(number, &action, nullptr);
}

// ---------------------------------------------------------------- colours

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey)
// against curses order, where blue/red and cyan/yellow are swapped.
constexpr std::array<short, 8> curses_colour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// ---------------------------------------------------------------- keys

struct CursesKey {
    int code;
    const std::string& text;
};

const std::array<CursesKey, 16> curses_keys = {{
    {KEY_UP, key::up},
    {KEY_DOWN, key::down},
    {KEY_LEFT, key::left},
    {KEY_RIGHT, key::right},
    {KEY_PPAGE, key::page_up},
    {KEY_NPAGE, key::page_down},
    {KEY_HOME, key::home},
    {KEY_END, key::end},
    {KEY_IC, key::insert},
    {KEY_DC, key::del},
    {KEY_ENTER, key::enter},
    {KEY_BACKSPACE, key::backspace},
    {KEY_A1, key::home},
    {KEY_C1, key::end},
    {KEY_A3, key::page_up},
    {KEY_C3, key::page_down},
}};

std::optional<std::string> key_text_of(int result, wint_t code) {
    if (result == KEY_CODE_YES) {
        for (const auto& k : curses_keys) {
            if (static_cast<wint_t>(k.code) == code) return k.text;
        }
        for (int n = 1; n <= 10; ++n) {
            if (code == static_cast<wint_t>(KEY_F(n))) return key::function(n);
        }
        return std::nullopt;
    }
    if (code == 10 || code == 13) return key::enter;
    if (code == 127 || code == 8) return key::backspace;
    if (code < 128) return std::string(1, static_cast<char>(code));
    if (auto byte = cp437_byte(static_cast<char32_t>(code))) return std::string(1, static_cast<char>(*byte));
    return std::nullopt;
}

bool is_utf8_locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

constexpr const char* too_small_message = "Please make this window at least 80 columns by 25 rows.";

}  // namespace

struct TerminalBackend::Curses {
    SCREEN* screen = nullptr;
    bool colour = false;
    bool sixteen = false;  // 16 colours; otherwise bold makes the bright ones
    std::array<bool, 129> pair_ready{};

    /// The attributes and colour pair of a cell's colours.
    std::pair<attr_t, short> attributes(Colours c) {
        attr_t attr = c.blink ? A_BLINK : A_NORMAL;
        if (!colour) {
            if (c.background != 0) attr |= A_REVERSE;
            if (c.foreground >= 8) attr |= A_BOLD;
            return {attr, 0};
        }
        const int fg = c.foreground & 7;
        const int bg = c.background & 7;
        short pair;
        if (sixteen) {
            pair = static_cast<short>(1 + c.foreground * 8 + bg);
            if (!pair_ready[static_cast<std::size_t>(pair)]) {
                init_pair(pair, static_cast<short>(curses_colour[static_cast<std::size_t>(fg)] + (c.foreground & 8)),
                          curses_colour[static_cast<std::size_t>(bg)]);
                pair_ready[static_cast<std::size_t>(pair)] = true;
            }
        } else {
            // 64 pairs at most: grey on black takes pair 0, which is fixed.
            pair = static_cast<short>(((fg ^ 7) * 8) + bg);
            if (pair != 0 && !pair_ready[static_cast<std::size_t>(pair)]) {
                init_pair(pair, curses_colour[static_cast<std::size_t>(fg)],
                          curses_colour[static_cast<std::size_t>(bg)]);
                pair_ready[static_cast<std::size_t>(pair)] = true;
            }
            if (c.foreground >= 8) attr |= A_BOLD;
        }
        return {attr, pair};
    }
};

// ---------------------------------------------------------------- life cycle

TerminalBackend::TerminalBackend() : curses_(std::make_unique<Curses>()) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1)
        throw base::Failure("This program needs a terminal: standard input and output must be a terminal");
    // Glyphs go out as UTF-8 whatever the locale says.
    std::setlocale(LC_ALL, "");
    if (!is_utf8_locale()) std::setlocale(LC_CTYPE, "C.UTF-8");

    // Ours first, so that curses leaves these signals to us.
    catch_signals();
    curses_->screen = newterm(nullptr, stdout, stdin);
    if (curses_->screen == nullptr) {
        release_signals();
        const char* term = std::getenv("TERM");
        throw base::Failure(std::string("Unknown terminal type: ") + (term ? term : "(TERM is not set)"));
    }
    active_ = true;
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    set_escdelay(25);
    if (has_colors() == TRUE) {
        start_color();
        curses_->colour = true;
        curses_->sixteen = COLORS >= 16 && COLOR_PAIRS > 128;
        // With sixteen colours every cell names its own pair, so pair 0 can
        // be the terminal's own colours: going back to it at the end of
        // each update is then one short sequence instead of three.
        if (curses_->sixteen)
            use_default_colors();
        else
            assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    }
    too_small_ = LINES < screen_rows || COLS < screen_columns;
}

TerminalBackend::~TerminalBackend() { restore(); }

void TerminalBackend::restore() {
    if (!active_) return;
    active_ = false;
    endwin();
    delscreen(curses_->screen);
    curses_->screen = nullptr;
    release_signals();
}

// ---------------------------------------------------------------- drawing

void TerminalBackend::draw(const Screen& screen, bool everything) {
    for (int row = 1; row <= screen_rows; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            if (!everything && cell == shown_.cell(row, column)) continue;
            wchar_t glyph[2] = {static_cast<wchar_t>(cp437_glyph(cell.byte)), L'\0'};
            cchar_t cc;
            const auto [attr, pair] = curses_->attributes(cell.colours);
            setcchar(&cc, glyph, attr, pair, nullptr);
            // The bottom-right cell is written although curses cannot move
            // past it; the error it reports for that is expected.
            mvadd_wch(row - 1, column - 1, &cc);
        }
    }
    move(screen.cursor_row() - 1, std::min(screen.cursor_column(), screen_columns) - 1);
}

void TerminalBackend::draw_too_small() {
    erase();
    // Word by word over the rows, so that a narrow window shows it whole.
    std::string_view rest = too_small_message;
    for (int row = 0; row < LINES && !rest.empty(); ++row) {
        std::size_t take = rest.size();
        if (take > static_cast<std::size_t>(COLS)) {
            take = rest.rfind(' ', static_cast<std::size_t>(COLS));
            if (take == std::string_view::npos || take == 0) take = static_cast<std::size_t>(COLS);
        }
        mvaddnstr(row, 0, rest.data(), static_cast<int>(take));
        rest.remove_prefix(take);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
}

void TerminalBackend::present(const Screen& screen) {
    if (!active_) return;
    if (too_small_) {
        draw_too_small();
    } else {
        draw(screen, !shown_valid_);
    }
    refresh();
    shown_ = screen;
    shown_valid_ = !too_small_;
}

void TerminalBackend::beep() {
    if (active_) ::beep();
}

// ---------------------------------------------------------------- keys

void TerminalBackend::handle_signals() {
    unsigned char numbers[32];
    ssize_t n;
    bool resized = false;
    while ((n = read(signal_pipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (numbers[i] == SIGWINCH) {
                resized = true;
            } else {
                throw Interrupted{numbers[i]};
            }
        }
    }
    if (!resized) return;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    too_small_ = LINES < screen_rows || COLS < screen_columns;
    clearok(curscr, TRUE);
    if (too_small_) {
        draw_too_small();
    } else {
        erase();
        draw(shown_, true);
    }
    refresh();
    shown_valid_ = !too_small_;
}

void TerminalBackend::read_keys(short poll_events) {
    int results = 0;
    wint_t code;
    int result;
    while ((result = get_wch(&code)) != ERR) {
        ++results;
        if (result == KEY_CODE_YES && code == KEY_RESIZE) continue;
        if (auto text = key_text_of(result, code)) keys_.push_back(std::move(*text));
    }
    if (results > 0) return;
    // Readable but nothing to read: the terminal is gone (unless a signal
    // cut the read short, which then takes precedence).
    handle_signals();
    int waiting = 0;
    if ((poll_events & (POLLHUP | POLLERR)) != 0 || ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0)
        throw Interrupted{SIGHUP};
}

std::optional<std::string> TerminalBackend::next_key(std::optional<Milliseconds> timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
    for (;;) {
        handle_signals();
        if (!keys_.empty()) {
            std::string key = std::move(keys_.front());
            keys_.pop_front();
            return key;
        }
        int wait_ms = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<Milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0) return std::nullopt;
            wait_ms = static_cast<int>(left.count());
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
        const int ready = poll(fds, 2, wait_ms);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw base::Failure(std::string("Keyboard read failed: ") + std::strerror(errno));
        }
        if (fds[0].revents != 0) read_keys(fds[0].revents);
    }
}

}  // namespace console
