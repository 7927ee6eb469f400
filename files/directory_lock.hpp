#pragma once
// Saves in one game directory take turns: each holds an advisory lock on
// the folder itself (flock) while it writes. The folder is what the lock
// is taken on because a save never replaces it, as it replaces its files,
// and because a lock on it leaves nothing behind in the game directory.
//
// A save that finds the lock held says so, and waits at most
// lock_wait_limit; the wait is on a descriptor, so that a program with a
// screen watches its signals beside it and any signal that ends the
// program ends the wait at once, before anything is written.

#include <sys/types.h>

#include <chrono>
#include <filesystem>

namespace files {

/// How long a save waits for another program's save before it gives up.
inline constexpr std::chrono::seconds lock_wait_limit{10};

/// How this process waits while another program holds a game directory's
/// lock: what it shows meanwhile, and how it waits.
class LockWait {
public:
    virtual ~LockWait() = default;
    /// Another program holds the lock of `folder`: told once, before the wait.
    virtual void begin(const std::filesystem::path& /*folder*/) {}
    /// Waits until `fd` can be read or `timeout` has passed; true when it
    /// can be read. May throw to end the wait (a signal that ends the program).
    virtual bool wait(int fd, std::chrono::milliseconds timeout);
    /// The wait is over, with the lock or without it. Never throws: it
    /// also runs while the wait ends by an exception.
    virtual void end() {}
};

/// Makes `wait` the way this process waits for a lock, for the lifetime of
/// the object; without one, a save waits without telling anyone.
class LockWaitScope {
public:
    explicit LockWaitScope(LockWait& wait);
    ~LockWaitScope();
    LockWaitScope(const LockWaitScope&) = delete;
    LockWaitScope& operator=(const LockWaitScope&) = delete;

private:
    LockWait* previous_;
};

/// Holds the lock of `folder` for its lifetime. A hold inside a hold of the
/// same folder, in one process, costs nothing. When another program holds
/// it, waits as the LockWait in force says, and throws base::Failure when
/// the wait passes lock_wait_limit. When no lock can be had (a folder that
/// may be written but not read, a file system without locks) the save goes
/// on without it: each file is still replaced whole.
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
