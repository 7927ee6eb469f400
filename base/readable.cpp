/*
 * Polls one descriptor for input against a fixed steady-clock deadline, recomputing the time left
 * after each interrupted poll so a handled signal resumes the wait instead of shortening it.
 */
#include "base/readable.hpp"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace base {

bool wait_readable(int fd, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Rounding up means 0.4 ms left waits 1 ms rather than returning at once. The value is
        // clamped to 0 once the deadline has passed.
        const auto left = std::max(milliseconds{0}, std::chrono::ceil<milliseconds>(deadline - Clock::now()));
        pollfd ready{fd, POLLIN, 0};
        const int result = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (result > 0) return true;
        // Only EINTR loops; a timeout or any other error reports not readable.
        if (result == 0 || errno != EINTR) return false;
    }
}

}  // namespace base
