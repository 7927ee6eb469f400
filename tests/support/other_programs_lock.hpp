#pragma once
// The game directory's lock held by another program while it saves, for
// the tests of a save that has to wait.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace test {

/// The game directory's lock as another program that saves holds it: a
/// process of its own, until release().
class OtherProgramsLock {
public:
    explicit OtherProgramsLock(const std::filesystem::path& folder) {
        int held[2];
        int released[2];
        EXPECT_EQ(::pipe2(held, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(released, O_CLOEXEC), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(held[0]);
            ::close(released[1]);
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (::flock(fd, LOCK_EX) != 0) ::_exit(1);
            (void)::write(held[1], "h", 1);
            char byte;
            (void)::read(released[0], &byte, 1);  // returns when the test lets go
            ::_exit(0);
        }
        ::close(held[1]);
        ::close(released[0]);
        release_ = released[1];
        char byte;
        EXPECT_EQ(::read(held[0], &byte, 1), 1) << "the other program holds the lock";
        ::close(held[0]);
    }
    ~OtherProgramsLock() { release(); }
    OtherProgramsLock(const OtherProgramsLock&) = delete;
    OtherProgramsLock& operator=(const OtherProgramsLock&) = delete;

    /// The other program's save is over.
    void release() {
        if (release_ < 0) return;
        ::close(std::exchange(release_, -1));
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

}  // namespace test
