// A save killed at any moment (kill -9) leaves each data file whole, its
// backup included, and no temporary file outlives the next save in that
// folder: a temporary file has no name while it is written, and one that a
// killed process left is removed by the next save, never one that a
// running process writes. How many kills left the record of one save beside
// the report of another is told: only a kill between the two renames can.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "files/safe_save.hpp"
#include "tests/faults/save_paths.hpp"

namespace {

using namespace faults;
using Clock = std::chrono::steady_clock;

bool is_temporary(const std::string& name) { return name.starts_with(".") && name.ends_with(".tmp"); }

std::vector<std::string> temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& name : test::folder_entries(folder))
        if (is_temporary(name)) found.push_back(name);
    return found;
}

kelvard::HostConfig record(std::int32_t rate) {
    kelvard::HostConfig config;
    kelvard::reset_host_config(config);
    config.set(kelvard::word("colonizer_recycle_rate"), rate);
    return config;
}

Bytes report_bytes(const kelvard::HostConfig& config, const files::GameDirectory& directory) {
    std::string text;
    for (const auto& line : kelvard::settings_report(config, directory).lines) text += line.text + "\n\r";
    return Bytes(text.begin(), text.end());
}

TEST(KillLoop, ASaveKilledAtAnyMomentLeavesWholeFilesAndNoTemporaryFileOutlivesTheNextSave) {
    constexpr int kills = 40;
    std::mt19937 random(20240917);
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary files" : "named temporary files");
        test::TempDir dir;
        test::write_file(dir / "RACE.NM", test::bytes_of(test::sample_race_names()));
        const auto directory = dir.game_directory();
        const kelvard::HostConfig records[2] = {record(11), record(22)};
        const Bytes record_bytes[2] = {Bytes(records[0].bytes.begin(), records[0].bytes.end()),
                                       Bytes(records[1].bytes.begin(), records[1].bytes.end())};
        const Bytes reports[2] = {report_bytes(records[0], directory), report_bytes(records[1], directory)};

        const auto start = Clock::now();
        (void)kelvard::save_configuration(records[0], directory);
        const auto one_save = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

        int left = 0;
        int split = 0;
        bool was_split = false;
        for (int kill = 0; kill < kills; ++kill) {
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(ready[0]);
                std::optional<io::FaultScope> plain;
                if (!unnamed) plain.emplace(io::FaultPlan{.no_unnamed_files = true, .no_hard_links = true});
                (void)::write(ready[1], "r", 1);
                try {
                    for (int i = 0;; ++i) (void)kelvard::save_configuration(records[i % 2], directory);
                } catch (...) {
                }
                ::_exit(1);
            }
            ::close(ready[1]);
            char byte;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::close(ready[0]);
            // Anywhere in its first two saves.
            std::this_thread::sleep_for(std::chrono::microseconds(
                std::uniform_int_distribution<std::int64_t>(0, 2 * one_save.count())(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);

            const Bytes saved = test::read_file(dir / "KELVARD.HST");
            EXPECT_TRUE(saved == record_bytes[0] || saved == record_bytes[1]) << "KELVARD.HST whole, kill " << kill;
            const Bytes report = test::read_file(dir / "CONFIG.TXT");
            EXPECT_TRUE(report == reports[0] || report == reports[1]) << "CONFIG.TXT whole, kill " << kill;
            if (fs::exists(dir / "KELVARD.BAK")) {
                const Bytes backup = test::read_file(dir / "KELVARD.BAK");
                EXPECT_TRUE(backup == record_bytes[0] || backup == record_bytes[1])
                    << "KELVARD.BAK whole, kill " << kill;
            }
            // Only a kill between the two renames, which follow one
            // another at once, can leave the record of one save beside the
            // report of the other (counted where this kill did it).
            const bool is_split = (saved == record_bytes[0]) != (report == reports[0]);
            if (is_split && !was_split) ++split;
            was_split = is_split;
            const std::string own = "." + std::to_string(child) + ".tmp";
            for (const auto& name : temporaries(dir.path())) left += name.ends_with(own) ? 1 : 0;
        }

        (void)kelvard::save_configuration(records[1], directory);
        EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{}) << "after the next save";
        std::cout << (unnamed ? "unnamed" : "named") << " temporary files: " << kills << " kills, " << left
                  << " left a temporary file, none after the next save; " << split
                  << " left KELVARD.HST and CONFIG.TXT of different saves\n";
        if (HasFailure()) return;
    }
}

/// The number of a process that has ended.
pid_t an_ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(Temporaries, ASaveRemovesThoseOfEndedProcessesAndKeepsThoseOfRunningOnes) {
    test::TempDir dir;
    test::write_file(dir / "RACE.NM", test::bytes_of(test::sample_race_names()));
    const std::string ended = std::to_string(an_ended_process());
    const std::vector<std::string> stale = {".KELVARD.HST." + ended + ".tmp", ".CONFIG.TXT." + ended + ".tmp"};
    // Process 1 runs as long as the system does; the others are no
    // temporary files of a save at all.
    const std::vector<std::string> kept = {".KELVARD.HST.1.tmp", ".KELVARD.HST.x1.tmp", ".RACE.NM." + ended + ".tmp",
                                           "KELVARD.HST." + ended + ".tmp"};
    for (const auto& name : stale) test::write_file(dir / name, "half");
    for (const auto& name : kept) test::write_file(dir / name, "kept");

    // Writing a file without the folder's lock removes nothing.
    files::replace_file(dir / "CONFIG.TXT", Bytes{'x'});
    EXPECT_TRUE(fs::exists(dir / stale[1]));

    (void)kelvard::save_configuration(kelvard::HostConfig{}, dir.game_directory());
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"CONFIG.TXT", "KELVARD.HST", "RACE.NM"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::folder_entries(dir.path()), expected);
}

}  // namespace
