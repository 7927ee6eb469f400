#pragma once
// The system calls through which the file layer changes files and takes its
// lock. They are plain wrappers, with one seam: a test can make the N-th call
// fail with a chosen error, to prove that no save leaves a half-written file,
// and read back which calls a save made, in order.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace files::io {

int open(const char* path, int flags, mode_t mode = 0);
/// A new file in `folder` that has no name yet (O_TMPFILE), open for
/// writing; `name` is the name link_unnamed will give it, and the name the
/// call log shows it under.
int open_unnamed(const char* folder, const char* name);
/// Gives the unnamed file open on `fd` its name.
int link_unnamed(int fd, const char* name);
/// A second name, `to`, for the file at `from` (a link followed).
int link(const char* from, const char* to);
ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset);
ssize_t copy_file_range(int in, off_t* in_offset, int out, off_t* out_offset, std::size_t size);
off_t lseek(int fd, off_t offset, int whence);
int ftruncate(int fd, off_t size);
int fsync(int fd);
int close(int fd);
int rename(const char* from, const char* to);
int unlink(const char* path);
int flock(int fd, int operation);

/// Which calls fail: counting from 1 over the calls above, call `first`
/// fails with `error`, and every later one too when `and_later` is set.
struct FaultPlan {
    long first = 0;  ///< 0: nothing fails
    bool and_later = false;
    int error = 0;
    /// A file system without unnamed files: open_unnamed fails with
    /// EOPNOTSUPP, unlogged and uncounted, as on a system that has none.
    bool no_unnamed_files = false;
    /// A file system without hard links: link fails with EPERM, unlogged
    /// and uncounted, as on one that has none.
    bool no_hard_links = false;
};

enum class Kind { open, write, copy, seek, truncate, fsync, close, link, rename, unlink, lock };

/// One call as the log keeps it.
struct Call {
    Kind kind;
    /// The file or folder: opened, linked (the new name), renamed onto,
    /// removed, or behind the descriptor.
    std::string path;
    int flags = 0;  ///< of an open
    int error = 0;  ///< errno when the call failed, planned or not
};

/// A fault plan for the life of the object, and the log of the calls made
/// meanwhile. At its end nothing fails and nothing is logged any more, so
/// no test leaves its plan to the next; the programs never make one.
class FaultScope {
public:
    explicit FaultScope(const FaultPlan& plan = {});
    ~FaultScope();
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;

    /// The calls made since the scope began, oldest first.
    [[nodiscard]] const std::vector<Call>& calls() const;
};

}  // namespace files::io
