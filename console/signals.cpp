#include "console/signals.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace console {

namespace {

// The signals whose default action leaves a process running: ignored, or
// stopped (and continued). These are all POSIX and Linux define; every
// other signal, whatever its name or number, ends a process.
constexpr std::array<int, 8> signals_that_do_not_end = {SIGCHLD, SIGCONT, SIGURG,  SIGWINCH,
                                                        SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU};

bool one_of(int number, std::span<const int> list) { return std::find(list.begin(), list.end(), number) != list.end(); }

// Filled before a handler can read it; the handler only reads.
struct CrashRestore {
    char bytes[1024];
    std::size_t size;
    termios settings;
    int fd;
};
CrashRestore crash_restore{};
volatile std::sig_atomic_t crash_restore_ready = 0;

extern "C" void restore_after_crash(int number) {
    // The handler was reset to the default action on entry; the signal
    // raised here is held until the handler returns, and then ends the
    // process as it would have without the handler (a core dump included).
    if (crash_restore_ready != 0) {
        const CrashRestore& r = crash_restore;
        [[maybe_unused]] const ssize_t written = write(r.fd, r.bytes, r.size);
        tcsetattr(r.fd, TCSANOW, &r.settings);
    }
    raise(number);
}

void set_crash_handlers(bool on) {
    struct sigaction action {};
    action.sa_handler = on ? restore_after_crash : SIG_DFL;
    action.sa_flags = on ? SA_RESETHAND : 0;
    sigemptyset(&action.sa_mask);
    for (int number : crash_signals) sigaction(number, &action, nullptr);
}

}  // namespace

const std::vector<int>& ending_signals() {
    static const std::vector<int> numbers = [] {
        std::vector<int> all;
        // The numbers between the last standard signal and SIGRTMIN are the
        // C library's own (threads); SIGKILL cannot be caught.
        for (int number = 1; number < NSIG; ++number) {
            const bool exists = number < 32 || (number >= SIGRTMIN && number <= SIGRTMAX);
            if (exists && number != SIGKILL && !one_of(number, signals_that_do_not_end) &&
                !one_of(number, crash_signals))
                all.push_back(number);
        }
        return all;
    }();
    return numbers;
}

void prepare_crash_restore(int fd, const termios& settings, std::string_view bytes) {
    crash_restore_ready = 0;
    crash_restore.size = std::min(bytes.size(), sizeof crash_restore.bytes);
    std::memcpy(crash_restore.bytes, bytes.data(), crash_restore.size);
    crash_restore.settings = settings;
    crash_restore.fd = fd;
    crash_restore_ready = 1;
    set_crash_handlers(true);
}

void forget_crash_restore() {
    crash_restore_ready = 0;
    set_crash_handlers(false);
}

}  // namespace console
