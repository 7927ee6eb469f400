#pragma once
// Saves in one game directory take turns: each holds an advisory lock on
// the folder itself (flock) while it writes. The folder is what the lock
// is taken on because a save never replaces it, as it replaces its files,
// and because a lock on it leaves nothing behind in the game directory.

#include <sys/types.h>

#include <filesystem>

namespace files {

/// Holds the lock of `folder` for its lifetime, waiting for another save to
/// finish. A hold inside a hold of the same folder, in one process, costs
/// nothing. When no lock can be had (a folder that may be written but not
/// read, a file system without locks) the save goes on without it: each
/// file is still replaced whole.
class DirectoryLock {
public:
    explicit DirectoryLock(const std::filesystem::path& folder);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    [[nodiscard]] bool held() const { return held_; }

private:
    bool held_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

/// Whether this process holds the lock of `folder`.
bool holds_directory_lock(const std::filesystem::path& folder);

/// The folder a file is in: "." for a bare name.
std::filesystem::path folder_of(const std::filesystem::path& file);

}  // namespace files
