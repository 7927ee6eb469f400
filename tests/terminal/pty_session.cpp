/*
 * Runs a child process on a pseudo-terminal of its own and drives it as a user at a keyboard
 * would. start opens the terminal pair, sets its size and forks; the child makes the program side
 * its standard streams, pins the environment and runs either execv or a callable. The parent keeps
 * only the master: send writes keystrokes, and read_some polls it and feeds each chunk to both
 * output_ and screen_. wait_for and wait_for_exit loop over read_some until a screen predicate
 * holds, EIO sets ended_, or a deadline passes; wait_for_exit then reaps the child. The destructor
 * kills and reaps any child whose status was never collected.
 */
#include "tests/terminal/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace test {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 so poll never gets a negative timeout, which would wait forever; callers treat 0 as
// the deadline having passed.
int milliseconds_left(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

/// The environment of the program: as the tests', with the terminal type
/// and the locale pinned.
void pin_environment(const PtyOptions& options) {
    // Names are collected first and unset afterwards, because unsetenv changes the environ array
    // this loop walks; "LC_ALL=C" yields "LC_ALL".
    std::vector<std::string> locale_names;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind("LC_", 0) == 0) locale_names.push_back(entry.substr(0, entry.find('=')));
    }
    for (const auto& name : locale_names) unsetenv(name.c_str());
    setenv("TERM", options.term.c_str(), 1);
    if (options.no_color.empty())
        unsetenv("NO_COLOR");
    else
        setenv("NO_COLOR", options.no_color.c_str(), 1);
    if (options.lang.empty())
        unsetenv("LANG");
    else
        setenv("LANG", options.lang.c_str(), 1);
    // An empty value unsets the variable, so nothing from the tests' own environment reaches the
    // program.
    for (const auto& [name, value] : {std::pair{"LINES", options.env_lines}, {"COLUMNS", options.env_columns}}) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv, const std::filesystem::path& folder, PtyOptions options)
    : screen_(std::max(options.rows, 25), std::max(options.columns, 80)) {
    start(
        [&] {
            // 126 if the folder cannot be entered, 127 if execv fails; wait_for_exit reports these
            // like any other exit status.
            if (chdir(folder.c_str()) != 0) _exit(126);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            // execv takes args[0] as a path and does no PATH search.
            execv(args[0], args.data());
            _exit(127);
        },
        options);
}

PtySession::PtySession(const std::function<int()>& body, PtyOptions options)
    : screen_(std::max(options.rows, 25), std::max(options.columns, 80)) {
    start(
        [&] {
            int status = 99;
            try {
                status = body();
            } catch (...) {
                status = 98;
            }
            // _exit skips stdio flushing, so output the body left buffered would otherwise never
            // reach the terminal.
            std::fflush(nullptr);
            _exit(status);
        },
        options);
}

void PtySession::start(const std::function<void()>& in_child, const PtyOptions& options) {
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal; grantpt
    // and unlockpt must succeed before the program side can be opened.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno));
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    char name[128];
    // The name is kept so settings() and input_waiting() can reopen the program side after the
    // parent has closed its copy.
    if (ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("no pseudo-terminal name");
    name_ = name;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    // Set before the fork, so the program sees this size from its first query.
    ioctl(master_, TIOCSWINSZ, &size);
    // Opened here and handed down: were the terminal closed on this side
    // before the program opens it, reading it would end at once.
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0 || tcgetattr(slave, &initial_settings_) != 0)
        throw std::runtime_error("cannot open the pseudo-terminal's program side");

    // Output still buffered here would reach the terminal from the child.
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
        // A new session has no controlling terminal, which TIOCSCTTY needs; without it, closing
        // the terminal sends no hang-up.
        setsid();
        if (options.controlling) ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        // When the slave already is descriptor 0, 1 or 2, closing it would close that stream too.
        if (slave > STDERR_FILENO) close(slave);
        close(master_);
        // An ignored SIGPIPE would stay ignored across exec.
        signal(SIGPIPE, SIG_DFL);
        // A program that crashes on purpose leaves no core file behind.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        pin_environment(options);
        in_child();
        _exit(127);
    }
    // Once the parent drops its copy, reads on the master end with EIO as soon as the child side
    // has closed every descriptor.
    close(slave);
}

PtySession::~PtySession() {
    // No kill once status_ is set: the child is already reaped and its pid may belong to another
    // process.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status;
        waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
}

termios PtySession::settings() const {
    termios t{};
    const int fd = open(name_.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0 || tcgetattr(fd, &t) != 0) throw std::runtime_error("cannot read the terminal's settings");
    close(fd);
    return t;
}

void PtySession::send(std::string_view bytes) {
    // write may take only part of the bytes; after close_terminal the loop does nothing.
    while (!bytes.empty() && master_ >= 0) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("cannot type on the pseudo-terminal: ") + std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// True on data, on time-out and on EINTR; false once ended_ is set, and also when poll fails for
// another reason.
bool PtySession::read_some(int wait_ms) {
    if (ended_) return false;
    pollfd fd{master_, POLLIN, 0};
    const int ready = poll(&fd, 1, wait_ms);
    if (ready < 0 && errno == EINTR) return true;
    if (ready <= 0) return ready == 0;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
        // output_ keeps the raw bytes, escape sequences included; screen_ interprets the same
        // bytes.
        screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    // EIO: every process let go of the terminal.
    ended_ = true;
    return false;
}

bool PtySession::wait_for(const std::function<bool(const VtScreen&)>& ready, std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    for (;;) {
        // The predicate is checked before any read, so a screen that is already ready returns at
        // once.
        if (ready(screen_)) return true;
        const int left = milliseconds_left(until);
        if (left == 0 || ended_) return false;
        read_some(left);
    }
}

std::optional<int> PtySession::wait_for_exit(std::chrono::milliseconds timeout) {
    if (status_) return status_;
    const auto until = Clock::now() + timeout;
    // Output is drained to EIO first so screen_ holds everything; waitpid polling then shares the
    // same deadline.
    while (!ended_) {
        const int left = milliseconds_left(until);
        if (left == 0) return std::nullopt;
        read_some(left);
    }
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            ended_by_signal_ = WIFSIGNALED(status);
            // SIGKILL (9) gives 137.
            status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
            return status_;
        }
        if (milliseconds_left(until) == 0) return std::nullopt;
        // The terminal is closed; only the process table is left to watch.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void PtySession::resize(int columns, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // Only the terminal changes size; screen_ is left as it is.
    ioctl(master_, TIOCSWINSZ, &size);
}

int PtySession::input_waiting() const {
    // FIONREAD on the program side counts the typed bytes still queued for it.
    const int fd = open(name_.c_str(), O_RDWR | O_NOCTTY);
    int waiting = 0;
    if (fd < 0 || ioctl(fd, FIONREAD, &waiting) != 0)
        throw std::runtime_error("cannot read the terminal's input queue");
    close(fd);
    return waiting;
}

void PtySession::close_terminal() {
    if (master_ >= 0) close(master_);
    // -1 turns send into a no-op and stops the destructor closing twice; ended_ makes
    // wait_for_exit go straight to waitpid.
    master_ = -1;
    ended_ = true;
}

}  // namespace test
