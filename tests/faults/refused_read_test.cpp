// A file the user may write but not read is opened write-only, and reading
// it fails: the stop gives the refusal, not the mode of the descriptor.

#include "base/failure.hpp"
#include "files/byte_file.hpp"
#include "tests/faults/save_paths.hpp"
#include "tests/support/ordinary_user.hpp"

namespace {

using namespace faults;

TEST(RefusedRead, AWriteOnlyFileIsReportedAsRefused) {
    test::TempDir dir;
    save_paths()[2].set_up(dir.path(), Start::old_files);  // a tons game with an old TONS.LOG
    const fs::path names = dir / "RACE.NM";
    test::as_ordinary_user(dir.path(), [&] {
        fs::permissions(names, fs::perms::owner_write);
        const std::string line = "Permission denied: cannot read " + names.string();

        std::string failure;
        try {
            (void)files::read_bytes(names, 1, race_names::file_size);
        } catch (const base::Failure& f) {
            failure = f.what();
        }
        EXPECT_EQ(failure, line);

        testing::internal::CaptureStderr();
        const tons_test::Outcome outcome = tons_test::run_tons(dir.game_directory());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "tons: " + names.string() + ": Permission denied\n");
        EXPECT_EQ(outcome.status, 1);
        const auto rows = test::screen_rows(outcome.screen);
        EXPECT_NE(std::find(rows.begin(), rows.end(), line), rows.end()) << "on the screen";
        EXPECT_EQ(test::read_text(dir / "TONS.LOG"), "an older table\r\n");
    });
}

}  // namespace
