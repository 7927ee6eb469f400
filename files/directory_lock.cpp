#include "files/directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

#include "base/readable.hpp"
#include "files/file_failure.hpp"
#include "files/io.hpp"

namespace files {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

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

LockWait silent_wait;
LockWait* current_wait = &silent_wait;

/// A process of its own that waits in flock() for the lock, on the open
/// folder this process waits for: a flock lock belongs to the open file,
/// so the lock it takes is this process's as well. Its end shows on a
/// pipe, which the waiting program polls beside its signals: a blocking
/// flock() of its own could not be ended at once by a signal that comes
/// just before it. Killed when it is no longer wanted.
class LockTaker {
public:
    LockTaker(int fd, const std::filesystem::path& folder) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) throw file_failure(errno, "write", folder);
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // It holds nothing of the program's but the open folder and its
            // end of the pipe (another open of a folder the program holds,
            // kept here, would keep that lock from ever being given back).
            const int keep[2] = {std::min(fd, ends[1]), std::max(fd, ends[1])};
            unsigned first = STDERR_FILENO + 1;
            for (int k : keep) {
                if (static_cast<unsigned>(k) > first) ::close_range(first, static_cast<unsigned>(k) - 1, 0);
                first = std::max(first, static_cast<unsigned>(k) + 1);
            }
            ::close_range(first, ~0U, 0);
            // It ends with the program that started it, however that ends,
            // and only the program's own signals act on the program.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(1);
            struct sigaction plain {};
            plain.sa_handler = SIG_DFL;
            sigemptyset(&plain.sa_mask);
            for (int number = 1; number < NSIG; ++number) ::sigaction(number, &plain, nullptr);
            ::sigprocmask(SIG_SETMASK, &plain.sa_mask, nullptr);
            while (::flock(fd, LOCK_EX) != 0) {
                if (errno != EINTR) ::_exit(1);
            }
            ::_exit(0);
        }
        const int error_number = errno;
        ::close(ends[1]);
        if (pid_ < 0) {
            ::close(ends[0]);
            throw file_failure(error_number, "write", folder);
        }
        done_ = ends[0];
    }
    ~LockTaker() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        ::close(done_);
    }
    LockTaker(const LockTaker&) = delete;
    LockTaker& operator=(const LockTaker&) = delete;

    /// Readable once the process has ended: with the lock, or killed.
    [[nodiscard]] int done() const { return done_; }

private:
    pid_t pid_ = -1;
    int done_ = -1;
};

/// Waits for the lock another program holds on `fd`'s folder, as the
/// LockWait in force says; throws when the wait passes the limit.
void wait_for_lock(int fd, const std::filesystem::path& folder) {
    LockWait& wait = *current_wait;
    wait.begin(folder);
    struct Ended {
        LockWait& wait;
        ~Ended() { wait.end(); }
    } ended{wait};
    const auto deadline = Clock::now() + lock_wait_limit;
    for (;;) {
        const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
        if (left <= milliseconds{0}) throw lock_wait_over(folder);
        {
            const LockTaker taker(fd, folder);
            if (!wait.wait(taker.done(), left)) throw lock_wait_over(folder);
        }
        // Held now, unless the waiting process was ended without it (a
        // Ctrl-C reaches it as well): then it waits again.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    }
}

}  // namespace

bool LockWait::wait(int fd, milliseconds timeout) { return base::wait_readable(fd, timeout); }

LockWaitScope::LockWaitScope(LockWait& wait) : previous_(std::exchange(current_wait, &wait)) {}

LockWaitScope::~LockWaitScope() { current_wait = previous_; }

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
            result = io::flock(fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result != 0 && errno == EWOULDBLOCK) {
            try {
                wait_for_lock(fd, folder);
                result = 0;
            } catch (...) {
                ::close(fd);
                throw;
            }
        }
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
