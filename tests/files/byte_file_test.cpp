// Byte files read at 1-based positions, and saves that never leave a
// half-written file.

#include "files/byte_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/failure.hpp"
#include "files/file_failure.hpp"
#include "files/safe_save.hpp"
#include "tests/support/ordinary_user.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using files::Bytes;

// read_bytes counts positions from 1, and bytes past the end come back as zero instead of failing:
// position 2 for 4 bytes of {1,2,3} gives {2,3,0,0}, and position 10 gives only zeros. size()
// still reports the real length, 3.
TEST(ByteFile, BytesPastTheEndReadAsZero) {
    test::TempDir dir;
    test::write_file(dir / "F", Bytes{1, 2, 3});
    EXPECT_EQ(files::read_bytes(dir / "F", 2, 4), (Bytes{2, 3, 0, 0}));
    EXPECT_EQ(files::read_bytes(dir / "F", 10, 2), (Bytes{0, 0}));
    EXPECT_EQ(files::ByteFile(dir / "F", files::WhenMissing::fail).size(), 3);
}

// With WhenMissing::fail the constructor throws base::Failure and leaves no file behind;
// create_empty makes a zero-length file instead.
TEST(ByteFile, AMissingFileIsCreatedEmptyOrRefused) {
    test::TempDir dir;
    EXPECT_THROW(files::ByteFile(dir / "A", files::WhenMissing::fail), base::Failure);
    EXPECT_FALSE(fs::exists(dir / "A"));
    files::ByteFile(dir / "A", files::WhenMissing::create_empty);
    EXPECT_EQ(fs::file_size(dir / "A"), 0u);
}

// Run as an ordinary user so the read-only bit is enforced; reading needs only read access, and
// the byte past the end reads as zero.
TEST(ByteFile, AReadOnlyFileCanStillBeRead) {
    test::TempDir dir;
    test::write_file(dir / "R", Bytes{9});
    test::as_ordinary_user(dir.path(), [&] {
        fs::permissions(dir / "R", fs::perms::owner_read);
        EXPECT_EQ(files::read_bytes(dir / "R", 1, 2), (Bytes{9, 0}));
    });
}

// The folder loses write permission, so RACE.NM cannot be created; the failure must say
// "Permission denied" and "cannot open", not report the file as missing.
TEST(ByteFile, AMissingFileThatTheFolderRefusesIsRefusedNotMissing) {
    test::TempDir dir;
    test::as_ordinary_user(dir.path(), [&] {
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        try {
            files::ByteFile(dir / "RACE.NM", files::WhenMissing::create_empty);
            ADD_FAILURE() << "a file was made in a folder that refuses it";
        } catch (const base::Failure& f) {
            EXPECT_STREQ(f.what(), ("Permission denied: cannot open " + (dir / "RACE.NM").string()).c_str());
        }
        // Owner permissions go back on the folder before the ordinary-user block ends.
        fs::permissions(dir.path(), fs::perms::owner_all);
    });
}

// replace_file puts in the new content, and the file keeps its permission bits (owner read and
// write, group read). The file is the only folder entry afterwards, so no temporary file remains.
TEST(SafeSave, ReplacesTheContentKeepsPermissionsAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    test::write_file(dir / "CONFIG.TXT", std::string(500, 'o'));
    fs::permissions(dir / "CONFIG.TXT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    files::replace_file(dir / "CONFIG.TXT", Bytes{'n', 'e', 'w'});
    EXPECT_EQ(test::read_text(dir / "CONFIG.TXT"), "new");
    EXPECT_EQ(fs::status(dir / "CONFIG.TXT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"CONFIG.TXT"});
}

// Saving through a symbolic link writes its target, "real", and "link" stays a link rather than
// becoming a plain file.
TEST(SafeSave, ALinkedFileIsReplacedThroughItsLink) {
    test::TempDir dir;
    test::write_file(dir / "real", "old");
    fs::create_symlink(dir / "real", dir / "link");
    files::replace_file(dir / "link", Bytes{'x'});
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(test::read_text(dir / "real"), "x");
}

// A file the user may only read is refused with a Failure whose message, path and reason are each
// checked; the old content stays and nothing else is left in the folder.
TEST(SafeSave, AFileTheUserMayNotWriteIsRefusedAndLeftWhole) {
    test::TempDir dir;
    test::write_file(dir / "KELVARD.HST", "old");
    test::as_ordinary_user(dir.path(), [&] {
        fs::permissions(dir / "KELVARD.HST", fs::perms::owner_read);
        try {
            files::replace_file(dir / "KELVARD.HST", Bytes{1});
            ADD_FAILURE() << "the save went through";
        } catch (const base::Failure& f) {
            EXPECT_EQ(std::string(f.what()), "Permission denied: cannot write " + (dir / "KELVARD.HST").string());
            EXPECT_EQ(f.path(), (dir / "KELVARD.HST").string());
            EXPECT_EQ(f.reason(), "Permission denied");
        }
        EXPECT_EQ(test::read_text(dir / "KELVARD.HST"), "old");
        EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"KELVARD.HST"});
    });
}

// A missing parent folder is reported as "Path not found" against the full file path.
TEST(SafeSave, AMissingFolderIsNamed) {
    test::TempDir dir;
    try {
        files::replace_file(dir / "nope" / "TONS.LOG", Bytes{1});
        FAIL();
    } catch (const base::Failure& f) {
        EXPECT_EQ(std::string(f.what()), "Path not found: cannot write " + (dir / "nope" / "TONS.LOG").string());
    }
}

// Unlike read_bytes, patch_file counts offsets from 0: offset 1 in {1..6} overwrites the second
// and third bytes and keeps the tail. Offset 3 in a one-byte file fills the gap with two zeros,
// and a missing file is created.
TEST(SafeSave, PatchKeepsTheTailAndGrowsAShortFileWithZeros) {
    test::TempDir dir;
    test::write_file(dir / "long", Bytes{1, 2, 3, 4, 5, 6});
    files::patch_file(dir / "long", 1, Bytes{9, 9});
    EXPECT_EQ(test::read_file(dir / "long"), (Bytes{1, 9, 9, 4, 5, 6}));
    test::write_file(dir / "short", Bytes{7});
    files::patch_file(dir / "short", 3, Bytes{8});
    EXPECT_EQ(test::read_file(dir / "short"), (Bytes{7, 0, 0, 8}));
    files::patch_file(dir / "NEW", 0, Bytes{5});
    EXPECT_EQ(test::read_file(dir / "NEW"), (Bytes{5}));
}

// Each error number gives a screen line "wording: cannot write path" and a shell line "prog: path:
// reason". ENOENT and ELOOP share the screen wording "Path not found" but keep different shell
// reasons.
TEST(FileFailure, TheScreenInItsOwnWordsTheShellInTheSystems) {
    struct Case {
        int error_number;
        const char* screen;
        const char* shell;
    };
    const Case cases[] = {
        {ENOENT, "Path not found: cannot write /g/F", "prog: /g/F: No such file or directory"},
        {ENOSPC, "Disk full: cannot write /g/F", "prog: /g/F: No space left on device"},
        {EACCES, "Permission denied: cannot write /g/F", "prog: /g/F: Permission denied"},
        {EIO, "Device I/O error: cannot write /g/F", "prog: /g/F: Input/output error"},
        {ELOOP, "Path not found: cannot write /g/F", "prog: /g/F: Too many levels of symbolic links"},
        {ENXIO, "Not a regular file: cannot write /g/F", "prog: /g/F: Not a regular file"},
        {EXDEV, "Invalid cross-device link: cannot write /g/F", "prog: /g/F: Invalid cross-device link"},
    };
    for (const Case& c : cases) {
        const base::Failure failure = files::file_failure(c.error_number, "write", "/g/F");
        EXPECT_STREQ(failure.what(), c.screen);
        EXPECT_EQ(failure.shell_line("prog"), c.shell);
    }
}

}  // namespace
