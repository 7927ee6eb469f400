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
    std::string wording;
    std::string name;
};
const Error errors[] = {
    {ENOSPC, "Disk full", "ENOSPC"}, {EIO, "Device I/O error", "EIO"}, {EACCES, "Permission denied", "EACCES"}};

/// What a run must leave, read from the calls it made: a file is new
/// exactly when the rename onto it went through; the failure stop names
/// the file of the first failure that the program may not pass over.
struct Expected {
    std::optional<std::string> named;
    io::Call named_call{};
    std::set<std::string> replaced;
    std::set<int> blank_lookups;
};

Expected expected_of(const SavePath& save, const fs::path& folder, const std::vector<io::Call>& calls,
                     const Files& before) {
    Expected e;
    std::string last_renamed;
    int lookups = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const io::Call& call = calls[i];
        const std::string file = file_of(call, folder, last_renamed);
        if (save.lookups_give_blank_names && file == "RACE.NM") {
            // Each lookup opens for reading and writing first, then falls back.
            if (call.kind == io::Kind::open && (call.flags & O_ACCMODE) == O_RDWR) ++lookups;
            if (call.error != 0) e.blank_lookups.insert(lookups - 1);
            continue;
        }
        if (call.kind == io::Kind::rename && call.error == 0) {
            e.replaced.insert(file);
            last_renamed = file;
        }
        // A folder that may not be read is not flushed; the save goes on.
        bool passed_over = is_folder_open(call) && call.error == EACCES;
        // A file refused for reading and writing is opened write-only: an
        // empty one reads as empty all the same; reading any other fails.
        const auto old = before.find(file);
        if (call.kind == io::Kind::open && (call.flags & O_ACCMODE) == O_RDWR && call.error == EACCES &&
            i + 1 < calls.size() && calls[i + 1].kind == io::Kind::open && calls[i + 1].path == call.path &&
            calls[i + 1].error == 0 && old != before.end() && old->second.empty())
            passed_over = true;
        if (call.error != 0 && !passed_over && !e.named) {
            e.named = file;
            e.named_call = call;
        }
    }
    return e;
}

/// The failure lines the stop may show for a failure of `call` on `path`:
/// every step of the replacement is "cannot write"; opening the old file
/// for its tail or a lookup is "cannot open", or, when a refused read-write
/// open fell back to a write-only one, "cannot read" that descriptor.
std::set<std::string> failure_lines(const io::Call& call, const Error& error, const std::string& path) {
    std::set<std::string> lines = {error.wording + ": cannot write " + path};
    const bool opens_the_file = call.kind == io::Kind::open && !is_folder_open(call) && (call.flags & O_EXCL) == 0;
    if (opens_the_file) {
        lines.insert(error.wording + ": cannot open " + path);
        if (error.number == EACCES) lines.insert("Bad file mode: cannot read " + path);
    }
    return lines;
}

std::string describe(const io::Call& call) {
    static const char* kinds[] = {"open", "write", "fsync", "close", "rename onto"};
    return std::string(kinds[static_cast<int>(call.kind)]) + " " + fs::path(call.path).filename().string();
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

class SaveWalk : public testing::TestWithParam<std::tuple<std::size_t, Start>> {};

TEST_P(SaveWalk, EveryFailingCallLeavesOldOrNewFilesAndNamesTheFile) {
    const SavePath& save = save_paths()[std::get<0>(GetParam())];
    const Start start = std::get<1>(GetParam());

    // The save without a fault: the calls to walk, and new content that
    // differs from what the save finds, so that old and new can be told apart.
    test::TempDir clean_dir;
    save.set_up(clean_dir.path(), start);
    const Files set_up = snapshot(clean_dir.path());
    const SaveRun clean = save.run(clean_dir.path(), {});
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
    std::cout << save.name << (start == Start::old_files ? ", old files: " : ", no files: ") << points
              << " calls, each failed alone and with all later ones, with 3 errors\n";

    for (const bool and_later : {false, true}) {
        for (const Error& error : errors) {
            for (long n = 1; n <= points; ++n) {
                SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(points) + " (" +
                             describe(clean.calls[static_cast<std::size_t>(n - 1)]) + ") fails with " + error.name +
                             (and_later ? ", and every later call" : ", alone"));
                test::TempDir dir;
                save.set_up(dir.path(), start);
                const SaveRun run = save.run(dir.path(), {.first = n, .and_later = and_later, .error = error.number});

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
                    ASSERT_TRUE(run.errors.ends_with("\n")) << run.errors;
                    const std::string line = run.errors.substr(0, run.errors.size() - 1);
                    EXPECT_TRUE(failure_lines(e.named_call, error, path).contains(line)) << line;
                    const auto shown = std::find_if(run.rows.begin(), run.rows.end(),
                                                    [&](const std::string& row) { return row.ends_with(line); });
                    ASSERT_NE(shown, run.rows.end()) << "the failure on the screen";
                    ASSERT_NE(shown + 1, run.rows.end());
                    EXPECT_EQ(shown[1], "Hit any key to return to system");
                } else {
                    EXPECT_EQ(run.status, 0);
                    EXPECT_EQ(run.errors, "");
                }
                for (const auto& file : save.written) {
                    const std::optional<Bytes> expected = e.replaced.contains(file)
                                                              ? save.new_content(file, start, e.blank_lookups)
                                                              : content(run.before, file);
                    EXPECT_EQ(content(snapshot(dir.path()), file), expected)
                        << file << (e.replaced.contains(file) ? " new" : " old");
                }
                const Files after = snapshot(dir.path());
                for (const auto& [name, bytes] : run.before) {
                    if (std::find(save.written.begin(), save.written.end(), name) == save.written.end()) {
                        EXPECT_EQ(content(after, name), bytes) << name << " is only read";
                    }
                }
                EXPECT_EQ(test::folder_entries(dir.path()), names(run.before, e.replaced)) << "no temporary file";

                // With the plan cleared the same save goes through.
                const SaveRun again = save.run(dir.path(), {});
                EXPECT_EQ(again.status, 0) << again.errors;
                for (const auto& file : save.written)
                    EXPECT_EQ(test::read_file(dir / file), save.new_content(file, start, {})) << file << " saved again";
                EXPECT_EQ(test::folder_entries(dir.path()),
                          names(run.before, std::set<std::string>(save.written.begin(), save.written.end())));

                if (HasFailure()) return;  // one failing call tells enough
            }
        }
    }
}

std::string case_name(const testing::TestParamInfo<SaveWalk::ParamType>& param) {
    const std::size_t path = std::get<0>(param.param);
    return save_paths()[path].name + (std::get<1>(param.param) == Start::old_files ? "_OldFiles" : "_NoFiles");
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveWalk,
                         testing::Combine(testing::Values(std::size_t{0}, std::size_t{1}, std::size_t{2}),
                                          testing::Values(Start::old_files, Start::no_files)),
                         case_name);

}  // namespace
