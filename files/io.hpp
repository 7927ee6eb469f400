#pragma once
// The system calls through which the file layer changes files. They are
// plain wrappers, with one seam: a test can make the N-th call fail with a
// chosen error, to prove that no save leaves a half-written file.

#include <sys/types.h>

#include <cstddef>

namespace files::io {

int open(const char* path, int flags, mode_t mode = 0);
ssize_t write(int fd, const void* data, std::size_t size);
int fsync(int fd);
int close(int fd);
int rename(const char* from, const char* to);

/// Which calls fail: counting from 1 over the calls above, call `first`
/// fails with `error`, and every later one too when `and_later` is set.
struct FaultPlan {
    long first = 0;  ///< 0: nothing fails
    bool and_later = false;
    int error = 0;
};

void set_fault_plan(const FaultPlan& plan);
/// Calls made since the plan was set (or since the start).
long calls_made();

}  // namespace files::io
