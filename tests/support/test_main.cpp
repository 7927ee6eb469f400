// The main of every test program. Under root the tests would pass where a
// game host's own account would be refused (a read-only KELVARD.HST is
// writable for root), so the tests drop to an unprivileged account first.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void drop_root() {
    if (geteuid() != 0) return;
    // Writing golden files into the source tree needs the account that owns it.
    if (const char* update = std::getenv("VOSTREL_UPDATE_GOLDEN"); update && std::string(update) == "1") return;
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
        std::perror("tests: cannot leave the root account");
        std::exit(2);
    }
    setenv("HOME", "/tmp", 1);
}

}  // namespace

int main(int argc, char** argv) {
    drop_root();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
