#include "console/signals.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace console {

namespace {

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
