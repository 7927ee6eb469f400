// Saves in one game directory take turns: kelvard sessions saving at
// once leave a KELVARD.HST and a CONFIG.TXT of the same record, a save
// waits while another holds the folder's lock and the screen says so
// meanwhile, and what another program saved while a screen session was
// open is kept as the backup, and told.

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/directory_lock.hpp"
#include "kelvard/script.hpp"
#include "quorvine/script.hpp"
#include "tests/faults/save_paths.hpp"
#include "tests/support/other_programs_lock.hpp"
#include "tests/support/script_run.hpp"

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

/// A screen's S while another program saves the same game: the prompt row
/// says so while the save waits (the rest of the screen as it was), and the
/// save goes on once the other one is over, with its usual messages.
struct ScreenWait {
    const char* program;
    int prompt_row;
    std::string waiting_row;
    std::string waiting_colours;
};

const ScreenWait screen_waits[] = {
    {"kelvard", 23, " Another program is saving this game: waiting for it to finish", "10/0*80"},
    {"quorvine", 21, "  Another program is saving this game: waiting for it to finish", "10/0*80"},
};

TEST(LockWait, TheScreenSaysSoOnThePromptRowWhileTheSaveWaitsAndSavesOnceTheLockIsFree) {
    for (const ScreenWait& w : screen_waits) {
        SCOPED_TRACE(w.program);
        test::Session session(w.program);
        test::TempDir dir;
        test::write_file(dir / "RACE.NM", test::bytes_of(test::sample_names()));
        test::OtherProgramsLock other(dir.path());
        int waits = 0;
        session.backend.keep_snapshots();
        session.backend.set_on_wait([&] {
            ++waits;
            other.release();
        });
        const bool kelvard = std::string_view(w.program) == "kelvard";
        session.backend.add_script(kelvard ? "S " : " S");
        const auto status = session.run([&] {
            if (kelvard)
                kelvard::run_kelvard(session.console, dir.game_directory());
            else
                quorvine::run_quorvine(session.console, dir.game_directory());
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(waits, 1);
        const auto& shown = session.backend.snapshots();
        // The screen S was pressed on, the one shown while waiting, and the
        // next one: the save's messages, or the screen cleared.
        const auto waiting = std::find_if(shown.begin(), shown.end(), [&](const console::Screen& screen) {
            return screen.row_text(w.prompt_row).find("Another program") != std::string::npos;
        });
        ASSERT_NE(waiting, shown.end());
        ASSERT_NE(waiting, shown.begin());
        ASSERT_NE(waiting + 1, shown.end());
        for (int r = 1; r <= console::screen_rows; ++r) {
            if (r == w.prompt_row) continue;
            EXPECT_EQ(waiting->row_text(r), waiting[-1].row_text(r)) << "row " << r;
            EXPECT_EQ(waiting->row_colours(r), waiting[-1].row_colours(r)) << "row " << r;
        }
        EXPECT_EQ(test::screen_rows(*waiting)[static_cast<std::size_t>(w.prompt_row - 1)], w.waiting_row);
        EXPECT_EQ(waiting->row_colours(w.prompt_row), w.waiting_colours);
        EXPECT_EQ(waiting[1].row_text(w.prompt_row).find("Another program"), std::string::npos)
            << "shown only while waiting";
        if (kelvard) {
            EXPECT_NE(waiting[1].row_text(22).find("Data saved to disk as:  KELVARD.HST"), std::string::npos);
        }
        EXPECT_TRUE(fs::exists(dir / (kelvard ? "KELVARD.HST" : "RACE.BAK"))) << "saved once the lock was free";
    }
}

/// A change another program saves while a screen session is open: the
/// session's S saves as always (the last save wins), the other version is
/// kept as the backup, and the shell is told after the screen.
struct ChangeMeanwhile {
    const char* program;
    const char* keys;  ///< up to and with S, and a key that ends the pause
    const char* file;
    const char* backup;
    std::function<void(const test::TempDir&)> other_change;
};

TEST(ChangedMeanwhile, TheOtherVersionIsKeptAsTheBackupAndTheShellIsTold) {
    const ChangeMeanwhile cases[] = {
        {"kelvard", "DS ", "KELVARD.HST", "KELVARD.BAK",
         [](const test::TempDir& dir) {
             EXPECT_EQ(
                 test::run_script(kelvard::run_script, test::setting<kelvard::Script>({"mine_hit_odds=9"}), dir).status,
                 0);
         }},
        {"quorvine", " 1Renamed Ones<Enter><Enter><Enter>S", "RACE.NM", "RACE.BAK",
         [](const test::TempDir& dir) {
             EXPECT_EQ(test::run_script(quorvine::run_script, test::setting<quorvine::Script>({"2.short=Others"}), dir)
                           .status,
                       0);
         }},
    };
    for (const ChangeMeanwhile& c : cases) {
        SCOPED_TRACE(c.program);
        test::TempDir dir;
        test::write_file(dir / "KELVARD.HST", old_record());
        test::write_file(dir / "RACE.NM", test::bytes_of(test::sample_names()));
        Bytes other_version;
        // The other program saves just before the session's S.
        SaveKeyBackend backend("S", [&] {
            c.other_change(dir);
            other_version = test::read_file(dir / c.file);
        });
        backend.add_script(c.keys);
        console::Console con(backend);
        testing::internal::CaptureStderr();
        const int status = console::run_program(con, c.program, [&] {
            if (std::string_view(c.program) == "kelvard")
                kelvard::run_kelvard(con, dir.game_directory());
            else
                quorvine::run_quorvine(con, dir.game_directory());
        });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0);
        EXPECT_EQ(test::read_file(dir / c.backup), other_version) << "nothing lost";
        EXPECT_NE(test::read_file(dir / c.file), other_version) << "the session's save stands";
        EXPECT_EQ(err, std::string(c.program) + ": " + (dir / c.file).string() +
                           ": changed by another program while this session had it open; that version is kept as " +
                           (dir / c.backup).string() + "\n");
        EXPECT_EQ(backend.restores(), 1);
    }
}

}  // namespace
