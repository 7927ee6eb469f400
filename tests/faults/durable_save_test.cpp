// A save is durable: the temporary file is flushed before the rename and
// the folder after it, and a failed folder flush is reported unless the
// system cannot flush that folder at all.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.hpp"
#include "files/safe_save.hpp"
#include "tests/faults/save_paths.hpp"

namespace {

using namespace faults;

/// The calls on one file's replacement, from the creation of its temporary
/// file on, named by what they touch: "temporary", the file, or "folder".
std::vector<std::string> replacement_steps(const std::vector<io::Call>& calls, const fs::path& folder,
                                           const std::string& file) {
    std::vector<std::string> steps;
    std::string last_renamed;
    bool started = false;
    for (const io::Call& call : calls) {
        const std::string of = file_of(call, folder, last_renamed);
        if (call.kind == io::Kind::rename) last_renamed = of;
        if (of != file) continue;
        if (call.kind == io::Kind::open && (call.flags & O_EXCL) != 0) started = true;
        if (!started) continue;
        static const char* kinds[] = {"open", "write", "fsync", "close", "rename onto"};
        std::error_code ec;
        const std::string what = fs::equivalent(call.path, folder, ec) ? "folder"
                                 : call.kind == io::Kind::rename       ? file
                                                                       : "temporary";
        std::string step = std::string(kinds[static_cast<int>(call.kind)]) + " " + what;
        if (steps.empty() || steps.back() != step || call.kind != io::Kind::write) steps.push_back(step);
    }
    return steps;
}

TEST(DurableSave, EachFileIsFlushedBeforeItsRenameAndTheFolderAfterIt) {
    for (const SavePath& save : save_paths()) {
        SCOPED_TRACE(save.name);
        test::TempDir dir;
        save.set_up(dir.path(), Start::old_files);
        const SaveRun run = save.run(dir.path(), {});
        ASSERT_EQ(run.status, 0) << run.errors;
        for (const auto& file : save.written) {
            const std::vector<std::string> steps = {
                "open temporary",      "write temporary", "fsync temporary", "close temporary",
                "rename onto " + file, "open folder",     "fsync folder",
            };
            EXPECT_EQ(replacement_steps(run.calls, dir.path(), file), steps) << file;
        }
        for (const io::Call& call : run.calls) {
            const bool in_place = call.kind == io::Kind::write || call.kind == io::Kind::fsync;
            const std::string name = fs::path(call.path).filename().string();
            EXPECT_FALSE(in_place && std::find(save.written.begin(), save.written.end(), name) != save.written.end())
                << "written in place: " << name;
        }
    }
}

TEST(DurableSave, AFailedFolderFlushIsReportedUnlessTheFolderCannotBeFlushed) {
    struct Case {
        const char* name;
        int step;  ///< 0: opening the folder, 1: flushing it
        int error;
        std::string failure;  ///< before ": cannot write <file>"; empty when the save goes through
    };
    const Case cases[] = {
        {"a folder that may not be read", 0, EACCES, ""},
        {"too many open files", 0, EMFILE, "Too many files"},
        {"a file system that cannot flush folders", 1, EINVAL, ""},
        {"an I/O error", 1, EIO, "Device I/O error"},
        {"a full disk", 1, ENOSPC, "Disk full"},
    };
    const Bytes old_bytes = {'o', 'l', 'd'}, new_bytes = {'n', 'e', 'w', '!'};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir / "KELVARD.HST";
        test::write_file(file, old_bytes);
        io::set_fault_plan({});
        files::replace_file(file, old_bytes);
        const auto& clean = io::call_log();
        const auto folder_open = std::find_if(clean.begin(), clean.end(), is_folder_open);
        ASSERT_NE(folder_open, clean.end());
        const long n = (folder_open - clean.begin()) + 1 + c.step;

        io::set_fault_plan({.first = n, .and_later = false, .error = c.error});
        std::string failure;
        try {
            files::replace_file(file, new_bytes);
        } catch (const base::Failure& f) {
            failure = f.what();
        }
        io::set_fault_plan({});
        EXPECT_EQ(failure, c.failure.empty() ? "" : c.failure + ": cannot write " + file.string());
        EXPECT_EQ(test::read_file(file), new_bytes) << "the rename went through before the folder flush";
        EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"KELVARD.HST"});
    }
}

TEST(DurableSave, AFolderThatMayBeWrittenButNotReadStillTakesTheSave) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    test::TempDir dir;
    const fs::path file = dir / "TONS.LOG";
    test::write_file(file, "an older table\r\n");
    fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::owner_exec);
    std::string failure;
    try {
        files::replace_file(file, Bytes{'n', 'e', 'w'});
    } catch (const base::Failure& f) {
        failure = f.what();
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(test::read_text(file), "new");
    EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"TONS.LOG"});
}

}  // namespace
