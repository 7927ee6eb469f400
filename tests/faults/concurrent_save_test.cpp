// Saves in one game directory take turns: kelvard sessions saving at
// once leave a KELVARD.HST and a CONFIG.TXT of the same record, and a save
// waits while another holds the folder's lock.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/directory_lock.hpp"
#include "tests/faults/save_paths.hpp"

namespace {

using namespace faults;

/// Runs each body in a child process of its own, all let go at once.
void run_together(const std::vector<std::function<void()>>& bodies) {
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (const auto& body : bodies) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(gate[1]);
            char byte;
            (void)::read(gate[0], &byte, 1);  // returns when the gate closes
            int status = 0;
            try {
                body();
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);  // opens the gate
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
}

std::string report_text(const std::vector<kelvard::ReportLine>& lines) {
    std::string text;
    for (const auto& line : lines) text += line.text + "\n\r";
    return text;
}

TEST(ConcurrentSaves, KelvardSessionsSavingAtOnceLeaveARecordAndAReportOfTheSameSettings) {
    test::TempDir dir;
    test::write_file(dir / "RACE.NM", test::bytes_of(test::sample_race_names()));
    const auto directory = dir.game_directory();
    constexpr int rounds = 20;
    int inconsistent = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::function<void()>> sessions;
        for (int session = 0; session < 4; ++session) {
            sessions.push_back([&, session] {
                kelvard::HostConfig config;
                kelvard::reset_host_config(config);
                config.set(kelvard::word("colonizer_recycle_rate"), 10 * round + session);
                config.set(kelvard::word("max_planet_income"), 1000 * session + round);
                (void)kelvard::save_configuration(config, directory);
            });
        }
        run_together(sessions);

        kelvard::HostConfig saved;
        kelvard::load_host_config(saved, directory);
        const std::int32_t rate = saved.get(kelvard::word("colonizer_recycle_rate"));
        EXPECT_TRUE(rate >= 10 * round && rate < 10 * round + 4) << "round " << round;
        if (test::read_text(dir / "CONFIG.TXT") != report_text(kelvard::settings_report(saved, directory).lines))
            ++inconsistent;
    }
    EXPECT_EQ(inconsistent, 0) << "of " << rounds << " rounds, CONFIG.TXT reported another record";
    EXPECT_EQ(test::folder_entries(dir.path()),
              (std::vector<std::string>{"CONFIG.TXT", "KELVARD.BAK", "KELVARD.HST", "RACE.NM"}));
}

TEST(ConcurrentSaves, ASaveWaitsWhileAnotherHoldsTheGameDirectory) {
    test::TempDir dir;
    const auto directory = dir.game_directory();
    int gate[2];
    int done[2];
    ASSERT_EQ(::pipe(gate), 0);
    ASSERT_EQ(::pipe(done), 0);
    // The saving process is made first: one made while the lock is held
    // would share it.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(gate[1]);
        ::close(done[0]);
        char byte;
        (void)::read(gate[0], &byte, 1);
        race_names::save_race_names(test::sample_names(), directory);
        (void)::write(done[1], "s", 1);
        ::_exit(0);
    }
    ::close(gate[0]);
    ::close(done[1]);
    pollfd wait_for_save{done[0], POLLIN, 0};
    {
        const files::DirectoryLock held(dir.path());
        ASSERT_TRUE(held.held());
        const files::DirectoryLock again(dir.path());
        EXPECT_TRUE(again.held()) << "a hold inside a hold of the same process";
        ::close(gate[1]);  // the other process saves now
        EXPECT_EQ(::poll(&wait_for_save, 1, 300), 0) << "the save went on while the folder was held";
        EXPECT_FALSE(fs::exists(dir / "RACE.NM"));
    }
    EXPECT_EQ(::poll(&wait_for_save, 1, 10000), 1) << "the save never went on once the folder was let go";
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(done[0]);
    EXPECT_EQ(test::read_file(dir / "RACE.NM"), test::bytes_of(test::sample_names()));
}

}  // namespace
