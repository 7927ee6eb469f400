#include "files/io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string_view>

namespace files::io {

namespace {

FaultPlan plan;
long calls = 0;
bool logging = false;
std::vector<Call> log;
std::map<int, std::string> descriptor_paths;  // while logging: what each open descriptor is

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

std::string path_of(int fd) {
    const auto it = descriptor_paths.find(fd);
    return it == descriptor_paths.end() ? std::string() : it->second;
}

/// Logs a finished call, keeping errno; `result` below 0 is a failure.
void note(Kind kind, std::string_view path, int flags, long result) {
    if (!logging) return;
    const int saved = errno;
    log.push_back({kind, std::string(path), flags, result < 0 ? saved : 0});
    errno = saved;
}

}  // namespace

int open(const char* path, int flags, mode_t mode) {
    const int fd = planned_failure() ? -1 : ::open(path, flags, mode);
    note(Kind::open, path, flags, fd);
    if (logging && fd >= 0) descriptor_paths[fd] = path;
    return fd;
}

ssize_t write(int fd, const void* data, std::size_t size) {
    const std::string path = logging ? path_of(fd) : std::string();
    const ssize_t n = planned_failure() ? -1 : ::write(fd, data, size);
    note(Kind::write, path, 0, n);
    return n;
}

int fsync(int fd) {
    const std::string path = logging ? path_of(fd) : std::string();
    const int result = planned_failure() ? -1 : ::fsync(fd);
    note(Kind::fsync, path, 0, result);
    return result;
}

int close(int fd) {
    const std::string path = logging ? path_of(fd) : std::string();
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

void set_fault_plan(const FaultPlan& p) {
    plan = p;
    calls = 0;
    logging = true;
    log.clear();
}

const std::vector<Call>& call_log() { return log; }

}  // namespace files::io
