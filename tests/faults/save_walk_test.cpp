// Every call of every save made to fail in turn, alone and together with all
// later calls, with a full disk, an I/O error and a refusal: each file is
// then exactly as it was or exactly as saved, no temporary file is left, the
// program stops naming the file, and a save without faults works again.

#include <cerrno>
#include <iostream>

#include "tests/faults/save_paths.hpp"

namespace {

using namespace faults;

struct Error {
    int number;
    std::string wording;         ///< on the screen
    std::string system_wording;  ///< on standard error
    std::string name;
};
const Error errors[] = {{ENOSPC, "Disk full", "No space left on device", "ENOSPC"},
                        {EIO, "Device I/O error", "Input/output error", "EIO"},
                        {EACCES, "Permission denied", "Permission denied", "EACCES"}};

/// What a run must leave, read from the calls it made: a file is new
/// exactly when the rename onto it went through; the failure stop names
/// the file of the first failure that the program may not pass over.
struct Expected {
    std::optional<std::string> named;
    io::Call named_call{};
    bool fell_back = false;  ///< the named call was a refused read-write open that a write-only one replaced
    std::set<std::string> replaced;
    std::set<int> blank_lookups;
};

Expected expected_of(const SavePath& save, const fs::path& folder, const std::vector<io::Call>& calls,
                     const Files& before) {
    Expected e;
    const std::vector<std::string> files = files_of(calls, folder);
    int lookups = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const io::Call& call = calls[i];
        const std::string& file = files[i];
        if (save.lookups_give_blank_names && file == "RACE.NM") {
            // Each lookup opens for reading and writing first, then falls back.
            if (call.kind == io::Kind::open && (call.flags & O_ACCMODE) == O_RDWR) ++lookups;
            if (call.error != 0) e.blank_lookups.insert(lookups - 1);
            continue;
        }
        if (call.kind == io::Kind::rename && call.error == 0) e.replaced.insert(file);
        // A file refused for reading and writing is opened write-only: one
        // with nothing to keep past the new bytes reads nothing; reading any
        // other fails.
        const bool fell_back = call.kind == io::Kind::open && (call.flags & O_ACCMODE) == O_RDWR &&
                               call.error == EACCES && i + 1 < calls.size() && calls[i + 1].path == call.path &&
                               calls[i + 1].kind == io::Kind::open && calls[i + 1].error == 0;
        const auto old = before.find(file);
        const bool empty = old != before.end() && old->second.empty();
        // The save goes on without the lock when it cannot be had, and
        // without flushing a folder that may not be read.
        const bool passed_over =
            file == lock_calls || (is_folder_open(call) && call.error == EACCES) || (fell_back && empty);
        if (call.error != 0 && !passed_over && !e.named) {
            e.named = file;
            e.named_call = call;
            e.fell_back = fell_back;
        }
    }
    return e;
}

/// The failure line of the stop: every step of the replacement, the check
/// that the file may be written among them, "cannot write"; opening the
/// old file for what it keeps, or RACE.NM for a lookup, "cannot open";
/// looking for the old file's data, or reading after a refused read-write
/// open fell back to write-only, "cannot read".
std::string failure_line(const Expected& e, const Error& error, const std::string& path) {
    const io::Call& call = e.named_call;
    const bool opens_to_read =
        call.kind == io::Kind::open && !is_folder_open(call) && (call.flags & O_ACCMODE) != O_WRONLY;
    const std::string action = e.fell_back || call.kind == io::Kind::seek ? "read" : opens_to_read ? "open" : "write";
    return error.wording + ": cannot " + action + " " + path;
}

std::string describe(const io::Call& call) {
    return kind_name(call.kind) + " " + fs::path(call.path).filename().string();
}

std::optional<Bytes> content(const Files& files, const std::string& name) {
    const auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> names(const Files& before, const std::set<std::string>& more) {
    std::set<std::string> all(more);
    for (const auto& [name, bytes] : before) all.insert(name);
    return {all.begin(), all.end()};
}

class SaveWalk : public testing::TestWithParam<std::tuple<std::size_t, Start, bool>> {};

TEST_P(SaveWalk, EveryFailingCallLeavesOldOrNewFilesAndNamesTheFile) {
    const SavePath& save = save_paths()[std::get<0>(GetParam())];
    const Start start = std::get<1>(GetParam());
    // Temporary files without a name while they are written and backups
    // made as hard links, or, where the file system has neither (a plain
    // share), named temporary files and backups copied.
    const bool unnamed = std::get<2>(GetParam());
    const io::FaultPlan plain = {.no_unnamed_files = !unnamed, .no_hard_links = !unnamed};

    // The save without a fault: the calls to walk, and new content that
    // differs from what the save finds, so that old and new can be told apart.
    test::TempDir clean_dir;
    save.set_up(clean_dir.path(), start);
    const Files set_up = snapshot(clean_dir.path());
    const SaveRun clean = save.run(clean_dir.path(), plain);
    ASSERT_EQ(clean.status, 0) << clean.errors;
    for (const auto& file : save.written) {
        const Bytes fresh = save.new_content(file, start, {});
        EXPECT_EQ(test::read_file(clean_dir / file), fresh) << file;
        EXPECT_NE(content(clean.before, file), fresh) << file << " is the same before the save";
        if (start == Start::no_files) {
            EXPECT_FALSE(set_up.contains(file)) << file;
        }
    }
    const auto points = static_cast<long>(clean.calls.size());
    ASSERT_GT(points, 6);
    std::cout << save.name << (start == Start::old_files ? ", old files" : ", no files")
              << (unnamed ? ", unnamed temporary files: " : ", named temporary files: ") << points
              << " calls, each failed alone and with all later ones, with 3 errors\n";

    for (const bool and_later : {false, true}) {
        for (const Error& error : errors) {
            for (long n = 1; n <= points; ++n) {
                SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(points) + " (" +
                             describe(clean.calls[static_cast<std::size_t>(n - 1)]) + ") fails with " + error.name +
                             (and_later ? ", and every later call" : ", alone"));
                test::TempDir dir;
                save.set_up(dir.path(), start);
                io::FaultPlan plan = plain;
                plan.first = n;
                plan.and_later = and_later;
                plan.error = error.number;
                const SaveRun run = save.run(dir.path(), plan);

                // The run went as the clean one up to the planned failure.
                ASSERT_GE(run.calls.size(), static_cast<std::size_t>(n));
                for (long i = 0; i < n; ++i) {
                    const auto& call = run.calls[static_cast<std::size_t>(i)];
                    const auto& same = clean.calls[static_cast<std::size_t>(i)];
                    ASSERT_EQ(call.kind, same.kind) << "call " << i + 1;
                    ASSERT_EQ(call.error, i + 1 == n ? error.number : 0) << "call " << i + 1;
                }

                const Expected e = expected_of(save, dir.path(), run.calls, run.before);
                if (e.named) {
                    const std::string path = (dir / *e.named).string();
                    EXPECT_EQ(run.status, 1);
                    const std::string line = failure_line(e, error, path);
                    EXPECT_EQ(run.errors, save.name + ": " + path + ": " + error.system_wording + "\n");
                    const auto shown = std::find_if(run.rows.begin(), run.rows.end(),
                                                    [&](const std::string& row) { return row.ends_with(line); });
                    ASSERT_NE(shown, run.rows.end()) << "the failure on the screen";
                    ASSERT_NE(shown + 1, run.rows.end());
                    EXPECT_EQ(shown[1], "Hit any key to return to system");
                } else {
                    EXPECT_EQ(run.status, 0);
                    // A report with blank race names is no silent success.
                    const std::string warning = save.name + ": " + (dir / "RACE.NM").string() + ": " +
                                                error.system_wording +
                                                "; the race names in CONFIG.TXT were left blank\n";
                    EXPECT_EQ(run.errors, e.blank_lookups.empty() ? "" : warning);
                }
                for (const auto& file : save.written) {
                    const std::optional<Bytes> expected = e.replaced.contains(file)
                                                              ? save.new_content(file, start, e.blank_lookups)
                                                              : content(run.before, file);
                    EXPECT_EQ(content(snapshot(dir.path()), file), expected)
                        << file << (e.replaced.contains(file) ? " new" : " old");
                }
                const Files after = snapshot(dir.path());
                // A backup, once in place, holds exactly the file replaced.
                for (const Backup& b : save.backups) {
                    const bool kept = e.replaced.contains(b.kept_as);
                    EXPECT_EQ(content(after, b.kept_as), content(run.before, kept ? b.file : b.kept_as))
                        << b.kept_as << (kept ? " new" : " old");
                }
                for (const auto& [name, bytes] : run.before) {
                    if (std::find(save.written.begin(), save.written.end(), name) == save.written.end()) {
                        EXPECT_EQ(content(after, name), bytes) << name << " is only read";
                    }
                }
                EXPECT_EQ(test::folder_entries(dir.path()), names(run.before, e.replaced)) << "no temporary file";

                // With the plan cleared the same save goes through, and
                // keeps what it replaces.
                const SaveRun again = save.run(dir.path(), plain);
                EXPECT_EQ(again.status, 0) << again.errors;
                for (const auto& file : save.written)
                    EXPECT_EQ(test::read_file(dir / file), save.new_content(file, start, {})) << file << " saved again";
                std::set<std::string> present(save.written.begin(), save.written.end());
                for (const Backup& b : save.backups) {
                    if (!again.before.contains(b.file)) continue;
                    EXPECT_EQ(content(snapshot(dir.path()), b.kept_as), content(again.before, b.file)) << b.kept_as;
                    present.insert(b.kept_as);
                }
                EXPECT_EQ(test::folder_entries(dir.path()), names(run.before, present));

                if (HasFailure()) return;  // one failing call tells enough
            }
        }
    }
}

std::string case_name(const testing::TestParamInfo<SaveWalk::ParamType>& param) {
    const std::size_t path = std::get<0>(param.param);
    return save_paths()[path].name + (std::get<1>(param.param) == Start::old_files ? "_OldFiles" : "_NoFiles") +
           (std::get<2>(param.param) ? "_Unnamed" : "_Named");
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveWalk,
                         testing::Combine(testing::Values(std::size_t{0}, std::size_t{1}, std::size_t{2}),
                                          testing::Values(Start::old_files, Start::no_files), testing::Bool()),
                         case_name);

}  // namespace
