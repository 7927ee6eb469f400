#include "console/terminal_backend.hpp"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/shell_quote.hpp"
#include "console/keys.hpp"
#include "console/run_program.hpp"
#include "console/signals.hpp"
#include "text/cp437.hpp"

namespace console {

// ---------------------------------------------------------------- signals

namespace {

// Signals are turned into bytes on a pipe that the key wait polls beside the
// keyboard, so nothing but write() runs inside a handler.
int signal_pipe[2] = {-1, -1};

// Besides the ending signals: a resize, and Ctrl-Z, after which the screen
// is drawn again.
constexpr std::array<int, 2> screen_signals = {SIGWINCH, SIGTSTP};

extern "C" void note_signal(int number) {
    const int saved_errno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] auto ignored = write(signal_pipe[1], &byte, 1);
    errno = saved_errno;
}

void set_handlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int number : ending_signals()) sigaction(number, &action, nullptr);
    for (int number : screen_signals) sigaction(number, &action, nullptr);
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
    set_handlers(note_signal);
}

void release_signals() { set_handlers(SIG_DFL); }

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
    if (auto byte = text::cp437_byte(static_cast<char32_t>(code))) return std::string(1, static_cast<char>(*byte));
    return std::nullopt;
}

// A key code curses leaves to programs: the start of an SGR mouse report.
// The description's kmous names the start of its own encoding (ESC [ M on
// most), which curses gives as KEY_MOUSE; the SGR start is taught to it.
constexpr int sgr_report_code = KEY_MAX + 1;

bool is_utf8_locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

constexpr std::string_view too_small_message = "Please make this window at least 80 columns by 25 rows.";

/// The palette for the terminal curses loaded: none where NO_COLOR is set
/// to anything (no-color.org) or the terminal has fewer than eight colours.
Palette palette_of(const Capabilities& caps) {
    const char* no_color = std::getenv("NO_COLOR");
    if ((no_color != nullptr && *no_color != '\0') || caps.set_foreground.empty() || caps.set_background.empty())
        return Palette::none;
    if (caps.colours >= 16) return Palette::sixteen;
    return caps.colours >= 8 ? Palette::eight : Palette::none;
}

/// Whether the terminal driver sends a line feed as CR LF.
bool line_feed_returns() {
    termios settings{};
    return tcgetattr(STDOUT_FILENO, &settings) == 0 && (settings.c_oflag & OPOST) != 0 &&
           (settings.c_oflag & ONLCR) != 0;
}

bool window_too_small() { return LINES < screen_rows || COLS < screen_columns; }

}  // namespace

struct TerminalBackend::Curses {
    SCREEN* screen = nullptr;
    termios shell_settings{};  // as the program found the terminal
};

// ---------------------------------------------------------------- life cycle

TerminalBackend::TerminalBackend(TerminalOptions options) : curses_(std::make_unique<Curses>()) {
    if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1)
        throw base::Failure("This program needs a terminal: standard input and output must be a terminal");
    // Glyphs go out as UTF-8 whatever the locale says.
    std::setlocale(LC_ALL, "");
    if (!is_utf8_locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
    tcgetattr(STDOUT_FILENO, &curses_->shell_settings);

    // Ours first, so that curses leaves these signals to us.
    catch_signals();
    const char* term = std::getenv("TERM");
    // The size is the window's, as the terminal tells it: LINES and COLUMNS
    // left in the environment by a shell or a script would have the screen
    // drawn for a window that is not there.
    use_env(FALSE);
    use_tioctl(TRUE);
    curses_->screen = newterm(nullptr, stdout, stdin);
    if (curses_->screen == nullptr) {
        release_signals();
        throw base::Failure(std::string("Unknown terminal type: ") +
                            (term ? base::quoted_if_needed(term) : "(TERM is not set)"));
    }
    if (terminal_string("cup").empty()) {
        endwin();
        delscreen(curses_->screen);
        release_signals();
        throw base::Failure(std::string("Terminal type cannot place the cursor: ") +
                            (term ? base::quoted_if_needed(term) : "(TERM is not set)"));
    }
    active_ = true;
    cbreak();
    noecho();
    nonl();
    // Curses sends what it has to say about modes now, in one write with
    // keypad's; from here on only the frame writer draws.
    meta(stdscr, TRUE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    set_escdelay(25);
    // An untouched window is never refreshed by the key reads.
    untouchwin(stdscr);

    // The mouse where the description has one; the modes go out with the first frame.
    mouse_ = options.mouse && !terminal_string("kmous").empty();
    if (mouse_) {
        define_key(std::string(sgr_report_start).c_str(), sgr_report_code);
        waiting_output_ += mouse_reports_on;
    }

    Capabilities caps = Capabilities::of_current_terminal();
    caps.line_feed_returns = line_feed_returns();
    palette_ = palette_of(caps);
    writer_ = std::make_unique<FrameWriter>(std::move(caps));
    writer_->set_window(LINES, COLS);
    too_small_ = window_too_small();
    prepare_crash_restore();
}

TerminalBackend::~TerminalBackend() { restore(); }

void TerminalBackend::prepare_crash_restore() {
    const std::string bytes = std::string(mouse_ ? mouse_reports_off : "") + terminal_string("sgr0") +
                              terminal_string("cup", LINES - 1, 0) + terminal_string("rmkx") +
                              terminal_string("cnorm") + terminal_string("rmcup") + "\r";
    console::prepare_crash_restore(STDOUT_FILENO, curses_->shell_settings, bytes);
}

void TerminalBackend::restore() {
    if (!active_) return;
    active_ = false;
    // Without a screen of its own (the linux console, vt220), what the
    // program drew would stay in the shell's.
    const bool own_screen = !terminal_string("smcup").empty();
    send(waiting_output_ + std::string(mouse_ ? mouse_reports_off : "") +
         (own_screen ? writer_->plain() : writer_->wipe()));
    waiting_output_.clear();
    endwin();
    delscreen(curses_->screen);
    curses_->screen = nullptr;
    forget_crash_restore();
    release_signals();
}

// ---------------------------------------------------------------- drawing

void TerminalBackend::send(const std::string& bytes) {
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const ssize_t n = write(STDOUT_FILENO, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        // A terminal that is gone is noticed by the key wait.
        if (n <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

void TerminalBackend::show() {
    std::string out = std::move(waiting_output_);
    waiting_output_.clear();
    if (!too_small_) {
        // The status row only where the window has a row under the screen:
        // in one of 25 rows, not a byte of it goes out.
        std::optional<TerminalRow> status;
        if (status_ && LINES > screen_rows) status = terminal_row(*status_, model_, palette_);
        out += writer_->update(terminal_frame(model_, palette_), status ? &*status : nullptr, model_.cursor_row(),
                               model_.cursor_column());
    } else if (!message_shown_) {
        // Word by word over the rows, so that a narrow window shows it whole.
        out += writer_->plain() + terminal_string("clear");
        std::string_view rest = too_small_message;
        for (int row = 0; row < LINES && !rest.empty(); ++row) {
            std::size_t take = rest.size();
            if (take > static_cast<std::size_t>(COLS)) {
                take = rest.rfind(' ', static_cast<std::size_t>(COLS));
                if (take == std::string_view::npos || take == 0) take = static_cast<std::size_t>(COLS);
            }
            out += terminal_string("cup", row, 0);
            out += rest.substr(0, take);
            rest.remove_prefix(take);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        }
        writer_->forget();
        message_shown_ = true;
    }
    send(out);
}

void TerminalBackend::present(const Screen& screen) {
    if (!active_) return;
    model_ = screen;
    show();
}

void TerminalBackend::beep() {
    if (active_) waiting_output_ += writer_->capabilities().bell;
}

// ---------------------------------------------------------------- signals

void TerminalBackend::handle_signals() {
    unsigned char numbers[32];
    ssize_t n;
    bool resize = false;
    while ((n = read(signal_pipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (numbers[i] == SIGWINCH) {
                resize = true;
            } else if (numbers[i] == SIGTSTP) {
                suspend();
            } else {
                throw Interrupted{numbers[i]};
            }
        }
    }
    if (resize) resized();
}

void TerminalBackend::resized() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    untouchwin(stdscr);
    too_small_ = window_too_small();
    message_shown_ = false;
    writer_->set_window(LINES, COLS);
    writer_->forget();
    prepare_crash_restore();
    show();
}

void TerminalBackend::suspend() {
    // The shell gets its terminal as it was; back in the foreground, the
    // program takes it again and draws the whole screen.
    send(waiting_output_ + std::string(mouse_ ? mouse_reports_off : "") + writer_->plain());
    waiting_output_.clear();
    endwin();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, nullptr);
    raise(SIGTSTP);
    // Continued.
    catch_signals();
    refresh();
    untouchwin(stdscr);
    if (mouse_) waiting_output_ += mouse_reports_on;
    resized();
}

// ---------------------------------------------------------------- keys

void TerminalBackend::read_keys(short poll_events) {
    int results = 0;
    wint_t code;
    int result;
    while ((result = get_wch(&code)) != ERR) {
        ++results;
        if (result == KEY_CODE_YES && code == KEY_RESIZE) continue;
        // A resize that came before this key has been noted by the time the
        // read of the key returns: taken first, so that a key typed as the
        // window shrinks finds it too small.
        handle_signals();
        auto text = input_text(result, code);
        // While the screen is hidden behind the message, no key acts.
        if (too_small_ || !text) continue;
        keys_.push_back(std::move(*text));
    }
    if (results > 0) return;
    // Readable but nothing to read: the terminal is gone (unless a signal
    // cut the read short, which then takes precedence).
    handle_signals();
    int waiting = 0;
    if ((poll_events & (POLLHUP | POLLERR)) != 0 || ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0)
        throw Interrupted{SIGHUP};
}

std::optional<std::string> TerminalBackend::input_text(int result, wint_t code) {
    if (report_) {
        if (result == OK && report_->take(code)) {
            if (!report_->complete()) return std::nullopt;
            const auto event = report_->event();
            report_.reset();
            if (!event) return std::nullopt;
            return mouse_key(*event);
        }
        // A report cut short: what cut it is a key of its own.
        report_.reset();
    }
    if (mouse_ && result == KEY_CODE_YES && (code == sgr_report_code || code == KEY_MOUSE)) {
        report_.emplace(code == KEY_MOUSE ? MouseEncoding::x10 : MouseEncoding::sgr);
        return std::nullopt;
    }
    return key_text_of(result, code);
}

std::optional<std::string> TerminalBackend::next_key(std::optional<Milliseconds> timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
    for (;;) {
        handle_signals();
        if (!too_small_ && !keys_.empty()) {
            std::string key = std::move(keys_.front());
            keys_.pop_front();
            return key;
        }
        // The keyboard is always looked at once, even when no time is left.
        int wait_ms = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<Milliseconds>(*deadline - Clock::now());
            wait_ms = static_cast<int>(std::max<Milliseconds::rep>(0, left.count()));
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
        const int ready = poll(fds, 2, wait_ms);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw base::Failure(std::string("Keyboard read failed: ") + std::strerror(errno));
        }
        if (fds[1].revents != 0) handle_signals();
        if (fds[0].revents != 0) read_keys(fds[0].revents);
        if (ready == 0) return std::nullopt;
    }
}

bool TerminalBackend::wait_readable(int fd, Milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        handle_signals();
        const auto left = std::max(Milliseconds{0}, std::chrono::ceil<Milliseconds>(deadline - Clock::now()));
        pollfd fds[2] = {{fd, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
        const int ready = poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) return false;
        if (ready == 0) return false;
        if (ready > 0 && fds[0].revents != 0) {
            handle_signals();  // a signal that came with it still ends the program
            return true;
        }
    }
}

}  // namespace console
