#pragma once
// The system calls through which the file layer changes files. They are
// plain wrappers, with one seam: a test can make the N-th call fail with a
// chosen error, to prove that no save leaves a half-written file, and read
// back which calls a save made, in order.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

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

enum class Kind { open, write, fsync, close, rename };

/// One call as the log keeps it.
struct Call {
    Kind kind;
    /// The file or folder: opened, renamed onto, or behind the descriptor.
    std::string path;
    int flags = 0;  ///< of an open
    int error = 0;  ///< errno when the call failed, planned or not
};

/// The calls made since the plan was set, oldest first. Nothing is logged
/// until a plan is set, so the programs never keep a log.
const std::vector<Call>& call_log();

}  // namespace files::io
