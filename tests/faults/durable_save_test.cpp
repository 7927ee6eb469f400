// A save is durable and all or nothing: every temporary file is flushed
// before the first rename, the renames come back to back, the folder is
// flushed after them, and a failed folder flush is reported unless the
// system cannot flush that folder at all.

#include <sys/stat.h>

#include <cerrno>

#include "base/failure.hpp"
#include "files/directory_lock.hpp"
#include "files/safe_save.hpp"
#include "tests/faults/save_paths.hpp"
#include "tests/support/ordinary_user.hpp"

namespace {

using namespace faults;

/// The steps of one file's replacement that order it, from the creation of
/// its temporary file on: "open temporary", "fsync temporary", "link
/// temporary" (an unnamed one gets its name), "close temporary", "rename
/// onto" the file. The folder's flush is the whole save's.
std::vector<std::string> replacement_steps(const std::vector<io::Call>& calls, const fs::path& folder,
                                           const std::string& file) {
    const std::vector<std::string> files = files_of(calls, folder);
    std::vector<std::string> steps;
    bool started = false;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const io::Call& call = calls[i];
        if (files[i] != file) continue;
        std::error_code ec;
        if (fs::equivalent(call.path, folder, ec)) continue;
        const std::string name = fs::path(call.path).filename().string();
        const bool on_temporary = name.starts_with(".") && name.ends_with(".tmp");
        if (call.kind == io::Kind::open && on_temporary) started = true;
        if (!started || (!on_temporary && call.kind != io::Kind::rename)) continue;
        switch (call.kind) {
            case io::Kind::open:
            case io::Kind::fsync:
            case io::Kind::link:
            case io::Kind::close:
            case io::Kind::rename: break;
            default: continue;  // the content itself
        }
        const std::string what = call.kind == io::Kind::rename ? file : "temporary";
        steps.push_back(kind_name(call.kind) + " " + what);
    }
    return steps;
}

// All or nothing: every new file of a save (a backup included) is flushed
// and closed before the first rename, the renames follow one another with
// nothing between them, and the folder is flushed after the last. A full
// disk, an I/O error or a kill before the first rename changes no file.
TEST(DurableSave, EveryFileIsFlushedBeforeTheFirstRenameAndTheRenamesComeBackToBack) {
    for (const bool unnamed : {true, false}) {
        for (const SavePath& save : save_paths()) {
            SCOPED_TRACE(save.name + (unnamed ? ", unnamed temporary files" : ", named temporary files"));
            test::TempDir dir;
            save.set_up(dir.path(), Start::old_files);
            const SaveRun run = save.run(dir.path(), {.no_unnamed_files = !unnamed, .no_hard_links = !unnamed});
            ASSERT_EQ(run.status, 0) << run.errors;
            for (const auto& file : save.written) {
                std::vector<std::string> steps = {"open temporary", "fsync temporary", "close temporary",
                                                  "rename onto " + file};
                if (unnamed) steps.insert(steps.begin() + 2, "link temporary");
                EXPECT_EQ(replacement_steps(run.calls, dir.path(), file), steps) << file;
            }

            const auto first_rename = std::find_if(run.calls.begin(), run.calls.end(),
                                                   [](const io::Call& c) { return c.kind == io::Kind::rename; });
            std::vector<std::string> tail;
            for (auto it = first_rename; it != run.calls.end(); ++it)
                tail.push_back(kind_name(it->kind) + " " + fs::path(it->path).filename().string());
            std::vector<std::string> expected;
            for (const Backup& b : save.backups) expected.push_back("rename onto " + b.kept_as);
            for (const auto& file : save.written) expected.push_back("rename onto " + file);
            expected.push_back("open " + dir.path().filename().string());
            expected.push_back("fsync " + dir.path().filename().string());
            EXPECT_EQ(tail, expected) << "the renames last, back to back, then the folder flushed";

            for (const io::Call& call : run.calls) {
                const bool changes = call.kind == io::Kind::write || call.kind == io::Kind::copy ||
                                     call.kind == io::Kind::truncate || call.kind == io::Kind::fsync;
                const std::string name = fs::path(call.path).filename().string();
                EXPECT_FALSE(changes && std::find(save.written.begin(), save.written.end(), name) != save.written.end())
                    << "written in place: " << name;
            }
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
        long n = 0;
        {
            const io::FaultScope clean_run;
            files::replace_file(file, old_bytes);
            const auto& clean = clean_run.calls();
            const auto folder_open = std::find_if(clean.begin(), clean.end(), is_folder_open);
            ASSERT_NE(folder_open, clean.end());
            n = (folder_open - clean.begin()) + 1 + c.step;
        }

        std::string failure;
        try {
            const io::FaultScope faults({.first = n, .and_later = false, .error = c.error});
            files::replace_file(file, new_bytes);
        } catch (const base::Failure& f) {
            failure = f.what();
        }
        EXPECT_EQ(failure, c.failure.empty() ? "" : c.failure + ": cannot write " + file.string());
        EXPECT_EQ(test::read_file(file), new_bytes) << "the rename went through before the folder flush";
        EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"KELVARD.HST"});
    }
}

TEST(DurableSave, AFolderThatMayBeWrittenButNotReadStillTakesTheSave) {
    test::TempDir dir;
    const fs::path file = dir / "TONS.LOG";
    test::write_file(file, "an older table\r\n");
    test::as_ordinary_user(dir.path(), [&] {
        fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::owner_exec);
        std::string failure;
        try {
            const files::DirectoryLock lock(dir.path());
            EXPECT_FALSE(lock.held()) << "a folder that may not be read cannot be opened to lock it";
            files::replace_file(file, Bytes{'n', 'e', 'w'});
        } catch (const base::Failure& f) {
            failure = f.what();
        }
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(failure, "");
        EXPECT_EQ(test::read_text(file), "new");
        EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"TONS.LOG"});
    });
}

}  // namespace
