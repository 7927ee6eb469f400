#include "files/directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "files/io.hpp"

namespace files {

namespace {

/// A folder this process holds the lock of.
struct Hold {
    dev_t device;
    ino_t inode;
    int fd;
    int count;
};
std::vector<Hold> holds;

std::vector<Hold>::iterator find_hold(dev_t device, ino_t inode) {
    return std::find_if(holds.begin(), holds.end(),
                        [&](const Hold& h) { return h.device == device && h.inode == inode; });
}

}  // namespace

std::filesystem::path folder_of(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

DirectoryLock::DirectoryLock(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return;
    if (auto hold = find_hold(st.st_dev, st.st_ino); hold != holds.end()) {
        ++hold->count;
    } else {
        const int fd = io::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        int result;
        do {
            result = io::flock(fd, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            ::close(fd);
            return;
        }
        holds.push_back({st.st_dev, st.st_ino, fd, 1});
    }
    held_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;
}

DirectoryLock::~DirectoryLock() {
    if (!held_) return;
    const auto hold = find_hold(device_, inode_);
    if (hold == holds.end() || --hold->count > 0) return;
    ::close(hold->fd);  // gives the lock back; the folder was only read
    holds.erase(hold);
}

bool holds_directory_lock(const std::filesystem::path& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && find_hold(st.st_dev, st.st_ino) != holds.end();
}

}  // namespace files
