/*
 * Runs a test body without root's privileges. When the effective user is not root, it runs the
 * body in place. Otherwise it hands the folder tree to "nobody", or to ids 65534 when there is no
 * such account, and runs the body in a forked child under that account. The parent waits for the
 * child and turns its exit status into a single expectation.
 */
#include "tests/support/ordinary_user.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace test {

namespace fs = std::filesystem;

namespace {

struct Account {
    uid_t uid;
    gid_t gid;
};

Account unprivileged_account() {
    const passwd* nobody = getpwnam("nobody");
    return nobody ? Account{nobody->pw_uid, nobody->pw_gid} : Account{65534, 65534};
}

void give_to(const fs::path& folder, const Account& account) {
    auto give = [&](const fs::path& path) {
        // lchown changes a symbolic link itself, not the file it points to.
        if (lchown(path.c_str(), account.uid, account.gid) != 0) ADD_FAILURE() << "cannot give away " << path;
    };
    give(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) give(entry.path());
}

}  // namespace

void as_ordinary_user(const fs::path& folder, const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    const Account account = unprivileged_account();
    give_to(folder, account);
    // Flushed so that output buffered before the fork is not written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork";
    if (child == 0) {
        // The groups are dropped and the gid is set before setuid, because after setuid the
        // process may no longer change them.
        if (setgroups(0, nullptr) != 0 || setgid(account.gid) != 0 || setuid(account.uid) != 0) {
            std::perror("cannot leave the root account");
            _exit(3);
        }
        int status = 0;
        try {
            body();
            // The exit codes are 1 for failed expectations, 2 for an exception and 3 for failing
            // to leave root; the parent only tells 0 from the rest.
            status = testing::Test::HasFailure() ? 1 : 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "as an ordinary user: %s\n", e.what());
            status = 2;
        } catch (...) {
            std::fprintf(stderr, "as an ordinary user: an exception of no known type\n");
            status = 2;
        }
        std::fflush(nullptr);
        // No destructors, no test teardown: they belong to the parent.
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as an ordinary user failed (its failures stand above)";
}

}  // namespace test
