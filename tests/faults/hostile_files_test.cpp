// A FIFO, a socket, a folder, a device node or a link that leads nowhere
// (to nothing, as on a share not mounted, or round in a loop) where a data
// file belongs, directly or behind a symbolic link: each program ends with
// the failure stop naming the file, status 1, without waiting on it, and
// changes nothing at all; a link stays as it is.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/faults/save_paths.hpp"

namespace {

using namespace faults;

/// What stands where the data file belongs.
struct Kind {
    const char* name;
    /// Makes it at `path`; false when this system does not let the tests.
    std::function<bool(const fs::path&)> make;
    const char* reason = "Not a regular file";
};

bool make_socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);  // the socket file stays
    return bound;
}

const Kind kinds[] = {
    {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
    {"socket", make_socket},
    {"folder", [](const fs::path& p) { return fs::create_directory(p); }},
    // A private node of the null device: making one needs the privilege to.
    {"device node", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
    {"link to nothing", [](const fs::path& p) { return ::symlink("unmounted/share/file", p.c_str()) == 0; },
     "No such file or directory"},
    {"link round in a loop", [](const fs::path& p) { return ::symlink(p.filename().c_str(), p.c_str()) == 0; },
     "Too many levels of symbolic links"},
};

/// A program, one of its files, and what the program does with it.
struct Target {
    const char* program;
    const char* file;
    const char* action;  ///< of the failure line: "open" (to read) or "write"
};

const Target targets[] = {
    {"kelvard", "KELVARD.HST", "open"}, {"kelvard", "CONFIG.TXT", "write"}, {"kelvard", "RACE.NM", "open"},
    {"quorvine", "RACE.NM", "open"},    {"tons", "TONS.HST", "open"},       {"tons", "TONS.LOG", "write"},
    {"tons", "RACE.NM", "open"},
};

/// Every data file of a game, whole and regular.
void make_game(const fs::path& folder) {
    test::write_file(folder / "KELVARD.HST", old_record());
    test::write_file(folder / "CONFIG.TXT", "an older report\n\r");
    test::write_file(folder / "RACE.NM", tons_test::race_file());
    test::write_file(folder / "TONS.HST",
                     tons_test::tonnage_file(tons_test::sample_totals, tons_test::sample_this_turn));
    test::write_file(folder / "TONS.LOG", "an older table\r\n");
}

/// Each entry of the folder: its type, and the bytes of a regular file or
/// the target of a link.
std::map<std::string, std::string> entries(const fs::path& folder) {
    std::map<std::string, std::string> all;
    for (const auto& name : test::folder_entries(folder)) {
        const fs::path path = folder / name;
        const auto status = fs::symlink_status(path);
        std::string what = std::to_string(static_cast<int>(status.type()));
        if (status.type() == fs::file_type::regular) {
            const Bytes bytes = test::read_file(path);
            what += std::string(bytes.begin(), bytes.end());
        } else if (status.type() == fs::file_type::symlink) {
            what += fs::read_symlink(path).string();
        }
        all[name] = what;
    }
    return all;
}

/// Ends the test program rather than let it wait forever on an open.
class Deadline {
public:
    Deadline() { ::alarm(60); }
    ~Deadline() { ::alarm(0); }
};

struct Outcome {
    std::optional<int> status;
    std::vector<std::string> rows;
    std::string errors;
};

Outcome run(const Target& target, const fs::path& folder) {
    const auto directory = files::GameDirectory::from_typed(folder.string());
    Outcome outcome;
    testing::internal::CaptureStderr();
    if (std::string_view(target.program) == "tons") {
        const tons_test::Outcome tons = tons_test::run_tons(directory);
        outcome.status = tons.status;
        outcome.rows = test::screen_rows(tons.screen);
    } else {
        test::Session session(target.program);
        // Keys that would edit and save; the failure stop takes one of them.
        if (std::string_view(target.program) == "kelvard") {
            session.backend.add_script("<Down><Enter>7<Enter>S ");
            outcome.status = session.run([&] { kelvard::run_kelvard(session.console, directory); });
        } else {
            session.backend.add_script("x1Renamed<Enter><Enter><Enter>S ");
            outcome.status = session.run([&] { quorvine::run_quorvine(session.console, directory); });
        }
        outcome.rows = test::screen_rows(session.console.screen());
    }
    outcome.errors = testing::internal::GetCapturedStderr();
    return outcome;
}

TEST(HostileFiles, AreRefusedWithoutWaitingAndNothingChanges) {
    const Deadline deadline;
    for (const Target& target : targets) {
        for (const Kind& kind : kinds) {
            for (const bool linked : {false, true}) {
                SCOPED_TRACE(std::string(target.program) + ", " + target.file + " is " +
                             (linked ? "a link to a " : "a ") + kind.name);
                test::TempDir dir;
                make_game(dir.path());
                const fs::path path = dir / target.file;
                fs::remove(path);
                if (!kind.make(linked ? dir / "elsewhere" : path)) {
                    ASSERT_EQ(std::string(kind.name), "device node") << std::strerror(errno);
                    continue;  // no privilege to make one here
                }
                if (linked) fs::create_symlink("elsewhere", path);
                const auto before = entries(dir.path());

                const Outcome outcome = run(target, dir.path());

                EXPECT_EQ(outcome.status, 1);
                const std::string line = std::string(kind.reason) + ": cannot " + target.action + " " + path.string();
                // The line may run on over the next row.
                std::string shown;
                for (const std::string& row : outcome.rows) shown += row + std::string(80 - row.size(), ' ');
                const auto at = shown.find(line);
                ASSERT_NE(at, std::string::npos) << "the failure stop names the file";
                const std::size_t next_row = (at + line.size() + 79) / 80;
                ASSERT_LT(next_row, outcome.rows.size());
                EXPECT_EQ(outcome.rows[next_row], "Hit any key to return to system");
                EXPECT_EQ(outcome.errors,
                          std::string(target.program) + ": " + path.string() + ": " + kind.reason + "\n");
                EXPECT_EQ(entries(dir.path()), before) << "every file as it was, no file more";
                if (HasFailure()) return;  // one case tells enough
            }
        }
    }
}

TEST(HostileFiles, ARegularFileBehindALinkIsStillSavedThroughIt) {
    test::TempDir dir;
    fs::create_directory(dir / "kept");
    test::write_file(dir / "kept" / "TONS.LOG", "an older table\r\n");
    make_game(dir.path());
    fs::remove(dir / "TONS.LOG");
    fs::create_symlink("kept/TONS.LOG", dir / "TONS.LOG");

    EXPECT_EQ(tons_test::run_tons(dir.game_directory()).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "TONS.LOG")) << "the link stays";
    EXPECT_EQ(test::read_file(dir / "kept" / "TONS.LOG"), tons_test::log_bytes(tons_test::sample_table));
}

}  // namespace
