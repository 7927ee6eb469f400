/*
 * Wraps each system call the file layer uses so that, while a FaultScope is alive, every call is
 * counted, may be made to fail by the plan, and is logged with the path it acted on. All wrappers
 * share file-level state: the plan, a running count, the log, and a map from open descriptors to
 * the paths they were opened under, filled by opens and emptied by close. Outside a scope each
 * wrapper only makes the real call. One scope at a time: its constructor and destructor reset all
 * that state.
 */
#include "files/io.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <stdexcept>
#include <string_view>

namespace files::io {

namespace {

FaultPlan plan;
long call_count = 0;
bool scoped = false;  // a FaultScope is alive: count, plan and log
std::vector<Call> log;
// Filled only while scoped, so a descriptor opened before the scope began is logged under an empty
// path.
std::map<int, std::string> descriptor_paths;  // while logging: what each open descriptor is

/// Counts a call and tells whether the plan makes it fail (errno set).
bool planned_failure() {
    if (!scoped) return false;
    ++call_count;
    // Calls are still counted when nothing is planned to fail, so a test can find how many calls a
    // save makes.
    if (plan.first == 0) return false;
    // With first 3 and and_later false only the third counted call fails; with and_later calls 3,
    // 4, 5 and on all fail.
    if (call_count == plan.first || (plan.and_later && call_count > plan.first)) {
        errno = plan.error;
        return true;
    }
    return false;
}

std::string path_of(int fd) {
    const auto it = descriptor_paths.find(fd);
    return it == descriptor_paths.end() ? std::string() : it->second;
}

/// Logs a finished call, keeping errno; `result` below 0 is a failure.
void note(Kind kind, std::string_view path, int flags, long result) {
    if (!scoped) return;
    // Kept so that the wrapper's caller still reads the failed call's own errno after the log
    // entry is added.
    const int saved = errno;
    log.push_back({kind, std::string(path), flags, result < 0 ? saved : 0});
    errno = saved;
}

/// Logs a call on a descriptor under the path it stands for.
void note_on(Kind kind, int fd, long result) {
    if (scoped) note(kind, path_of(fd), 0, result);
}

void note_open(std::string_view path, int flags, int fd) {
    note(Kind::open, path, flags, fd);
    // For open_unnamed this is the name the file will get, not the folder that was opened.
    if (scoped && fd >= 0) descriptor_paths[fd] = path;
}

}  // namespace

int open(const char* path, int flags, mode_t mode) {
    const int fd = planned_failure() ? -1 : ::open(path, flags, mode);
    note_open(path, flags, fd);
    return fd;
}

int open_unnamed(const char* folder, const char* name) {
    // Checked before planned_failure, so this refusal takes no number in the plan's count.
    if (scoped && plan.no_unnamed_files) {
        errno = EOPNOTSUPP;
        return -1;
    }
    constexpr int flags = O_TMPFILE | O_WRONLY | O_CLOEXEC;
    const int fd = planned_failure() ? -1 : ::open(folder, flags, 0600);
    note_open(name, flags, fd);
    return fd;
}

int link_unnamed(int fd, const char* name) {
    // Through /proc: linking by descriptor alone (AT_EMPTY_PATH) needs a
    // privilege that a game host seldom has.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // AT_SYMLINK_FOLLOW makes linkat follow the /proc entry to the open file instead of linking
    // the entry itself.
    const int result = planned_failure() ? -1 : ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW);
    note(Kind::link, name, 0, result);
    return result;
}

int link(const char* from, const char* to) {
    if (scoped && plan.no_hard_links) {
        errno = EPERM;
        return -1;
    }
    const int result = planned_failure() ? -1 : ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
    note(Kind::link, to, 0, result);
    return result;
}

ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) {
    const ssize_t n = planned_failure() ? -1 : ::pwrite(fd, data, size, offset);
    note_on(Kind::write, fd, n);
    return n;
}

ssize_t copy_file_range(int in, off_t* in_offset, int out, off_t* out_offset, std::size_t size) {
    const ssize_t n = planned_failure() ? -1 : ::copy_file_range(in, in_offset, out, out_offset, size, 0);
    note_on(Kind::copy, out, n);
    return n;
}

off_t lseek(int fd, off_t offset, int whence) {
    const off_t at = planned_failure() ? -1 : ::lseek(fd, offset, whence);
    note_on(Kind::seek, fd, at);
    return at;
}

int ftruncate(int fd, off_t size) {
    const int result = planned_failure() ? -1 : ::ftruncate(fd, size);
    note_on(Kind::truncate, fd, result);
    return result;
}

int fsync(int fd) {
    const int result = planned_failure() ? -1 : ::fsync(fd);
    note_on(Kind::fsync, fd, result);
    return result;
}

int close(int fd) {
    // Read before the erase so the close is logged under the descriptor's path.
    const std::string path = scoped ? path_of(fd) : std::string();
    descriptor_paths.erase(fd);
    int result = 0;
    if (planned_failure()) {
        // The descriptor is released all the same, as close(2) does on error.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        result = -1;
    } else {
        result = ::close(fd);
    }
    note(Kind::close, path, 0, result);
    return result;
}

int rename(const char* from, const char* to) {
    const int result = planned_failure() ? -1 : ::rename(from, to);
    note(Kind::rename, to, 0, result);
    return result;
}

int unlink(const char* path) {
    const int result = planned_failure() ? -1 : ::unlink(path);
    note(Kind::unlink, path, 0, result);
    return result;
}

int flock(int fd, int operation) {
    const int result = planned_failure() ? -1 : ::flock(fd, operation);
    note_on(Kind::lock, fd, result);
    return result;
}

FaultScope::FaultScope(const FaultPlan& p) {
    // A second scope would reset the first one's count and log.
    if (scoped) throw std::logic_error("a fault plan is already in force");
    plan = p;
    call_count = 0;
    log.clear();
    descriptor_paths.clear();
    scoped = true;
}

FaultScope::~FaultScope() {
    scoped = false;
    plan = {};
    call_count = 0;
    log.clear();
    descriptor_paths.clear();
}

const std::vector<Call>& FaultScope::calls() const { return log; }

}  // namespace files::io
