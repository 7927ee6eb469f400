#include "files/io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace files::io {

namespace {

FaultPlan plan;
long calls = 0;

/// Counts a call and tells whether the plan makes it fail (errno set).
bool planned_failure() {
    ++calls;
    if (plan.first == 0) return false;
    if (calls == plan.first || (plan.and_later && calls > plan.first)) {
        errno = plan.error;
        return true;
    }
    return false;
}

}  // namespace

int open(const char* path, int flags, mode_t mode) {
    if (planned_failure()) return -1;
    return ::open(path, flags, mode);
}

ssize_t write(int fd, const void* data, std::size_t size) {
    if (planned_failure()) return -1;
    return ::write(fd, data, size);
}

int fsync(int fd) {
    if (planned_failure()) return -1;
    return ::fsync(fd);
}

int close(int fd) {
    if (planned_failure()) {
        // The descriptor is released all the same, as close(2) does on error.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return ::close(fd);
}

int rename(const char* from, const char* to) {
    if (planned_failure()) return -1;
    return ::rename(from, to);
}

void set_fault_plan(const FaultPlan& p) {
    plan = p;
    calls = 0;
}

long calls_made() { return calls; }

}  // namespace files::io
