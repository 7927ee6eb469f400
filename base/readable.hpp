#pragma once
// Waiting on a descriptor without busy waiting: poll, resumed after a
// signal that did not end the program, until the deadline.

#include <chrono>

namespace base {

/// Waits until `fd` can be read or `timeout` has passed; true when it can
/// be read. A signal handled meanwhile does not shorten the wait.
bool wait_readable(int fd, std::chrono::milliseconds timeout);

}  // namespace base
