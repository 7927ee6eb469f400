// How long a durable save takes: kelvard's S (KELVARD.HST, then CONFIG.TXT
// with its race name lookups), quorvine's S (RACE.NM), and a whole tons run
// (TONS.HST and RACE.NM read, TONS.LOG written). Each save flushes its
// temporary file and the folder, so the figures are those of the disk.
// Then the saves of a KELVARD.HST and a RACE.NM that are 1 TiB long but
// sparse: time, memory, and what is left on disk.
//
//   save_bench [RUNS [FOLDER]]   RUNS saves of each (50), in a fresh game
//                                directory made in FOLDER ($TMPDIR or /tmp)
//
// It reports figures and always ends with status 0: it is no test.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/plain_backend.hpp"
#include "console/run_program.hpp"
#include "console/scripted_backend.hpp"
#include "files/io.hpp"
#include "kelvard/editor.hpp"
#include "kelvard/host_config.hpp"
#include "kelvard/report.hpp"
#include "race_names/race_names.hpp"
#include "tons/score_board.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double limit_ms = 50.0;

struct Figures {
    double min, median, max;
};

/// Times `save(i)` for i = 0..runs-1; each run saves different content.
Figures time_saves(int runs, const std::function<void(int)>& save) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        save(i);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

/// The flushes (fsync) one save makes, counted through the file layer's log.
long flushes_of(const std::function<void(int)>& save) {
    const files::io::FaultScope logged;
    save(0);
    const auto& log = logged.calls();
    return std::count_if(log.begin(), log.end(),
                         [](const files::io::Call& c) { return c.kind == files::io::Kind::fsync; });
}

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Invented race names for the benchmark's game.
race_names::NameTable bench_names() {
    static const char* stems[11] = {"Amaranth", "Basalt", "Cinder",  "Drumlin", "Ember",  "Fallow",
                                    "Gossamer", "Hadal",  "Isthmus", "Juniper", "Kestrel"};
    race_names::NameTable table;
    for (int r = 1; r <= 11; ++r) {
        const std::string stem = stems[r - 1];
        table.set_field(r, race_names::NameForm::long_name, "The " + stem + " League");
        table.set_field(r, race_names::NameForm::plural, stem + "ers");
        table.set_field(r, race_names::NameForm::adjective, stem);
    }
    return table;
}

std::string file_system_of(const fs::path& folder) {
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0) return "unknown";
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0xEF53: return "ext2/3/4";
        case 0x01021994: return "tmpfs";
        case 0x58465342: return "xfs";
        case 0x9123683E: return "btrfs";
        case 0x794C7630: return "overlayfs";
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "type 0x%lx", static_cast<unsigned long>(info.f_type));
            return text;
        }
    }
}

// ---------------------------------------------------------------- sparse files

constexpr off_t data_piece = 4096;

/// A file of `size` bytes with data in its first and last 4 KiB and a hole
/// between; the last piece holds `mark` bytes.
bool make_sparse(const fs::path& path, off_t size, std::uint8_t mark) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::vector<std::uint8_t> head(data_piece, 1), tail(data_piece, mark);
    const bool made = ::pwrite(fd, head.data(), head.size(), 0) == data_piece &&
                      ::pwrite(fd, tail.data(), tail.size(), size - data_piece) == data_piece;
    ::close(fd);
    return made;
}

/// The bytes a file takes on disk.
std::int64_t disk_bytes(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

struct ChildFigures {
    double ms = -1;
    long max_rss_kib = -1;
};

/// Runs `save` once in a child process: its time and the child's largest
/// resident size (the image it shares with this process included).
ChildFigures in_child(const std::function<void(int)>& save) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        const auto start = Clock::now();
        save(1);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        [[maybe_unused]] const auto told = ::write(pipe_fds[1], &ms, sizeof ms);
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    ChildFigures figures;
    if (::read(pipe_fds[0], &figures.ms, sizeof figures.ms) != sizeof figures.ms) figures.ms = -1;
    ::close(pipe_fds[0]);
    int status = 0;
    rusage usage{};
    if (child > 0 && ::wait4(child, &status, 0, &usage) == child) figures.max_rss_kib = usage.ru_maxrss;
    return figures;
}

std::string size_text(std::int64_t bytes) {
    const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

/// The save of a file that is 1 TiB long but holds 8 KiB: time, memory,
/// and whether the file stays as long, as sparse, and with its tail. A
/// file system that cannot hold 1 TiB gets the largest power of two it takes.
void report_sparse_saves(const fs::path& folder, const char* save_name, const char* file,
                         const std::function<void(int)>& save) {
    const fs::path path = folder / file;
    const std::vector<std::uint8_t> before = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    const ChildFigures usual = in_child(save);

    off_t size = off_t{1} << 40;
    while (size > (off_t{1} << 20) && !make_sparse(path, size, 0xA5)) size /= 2;
    const std::int64_t disk_before = disk_bytes(path);
    const ChildFigures sparse = in_child(save);
    const std::int64_t disk_after = disk_bytes(path);

    std::vector<std::uint8_t> tail(data_piece, 0);
    bool tail_kept = false;
    if (const int fd = ::open(path.c_str(), O_RDONLY); fd >= 0) {
        tail_kept = ::pread(fd, tail.data(), tail.size(), size - data_piece) == data_piece &&
                    std::all_of(tail.begin(), tail.end(), [](std::uint8_t b) { return b == 0xA5; });
        ::close(fd);
    }
    std::error_code ec;
    const bool size_kept = static_cast<off_t>(fs::file_size(path, ec)) == size;

    std::printf("%s, %s %s of %s on disk, saved in a child process:\n", save_name, size_text(size).c_str(), file,
                size_text(disk_before).c_str());
    std::printf("  %9.3f ms, max RSS %s (the same save of a %zu-byte file: %.3f ms, max RSS %s)\n", sparse.ms,
                size_text(sparse.max_rss_kib * 1024).c_str(), before.size(), usual.ms,
                size_text(usual.max_rss_kib * 1024).c_str());
    std::printf("  after the save: %s on disk, apparent size %s, tail bytes %s\n", size_text(disk_after).c_str(),
                size_kept ? "kept" : "LOST", tail_kept ? "kept" : "LOST");
    fs::remove(path, ec);
    write_bytes(path, before);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const char* tmpdir = std::getenv("TMPDIR");
    const fs::path base = argc > 2 ? fs::path(argv[2]) : fs::path(tmpdir != nullptr ? tmpdir : "/tmp");
    std::string pattern = (base / "vostrel-save-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        return 1;
    }
    const fs::path folder = pattern;
    const auto directory = files::GameDirectory::from_typed(folder.string());

    const race_names::NameTable names = bench_names();
    write_bytes(folder / "RACE.NM", std::vector<std::uint8_t>(names.bytes().begin(), names.bytes().end()));
    write_bytes(folder / "TONS.HST", std::vector<std::uint8_t>(88, 3));

    kelvard::HostConfig config;
    kelvard::reset_host_config(config);
    const std::function<void(int)> kelvard_save = [&](int i) {
        config.set(kelvard::word("colonizer_recycle_rate"), static_cast<std::int32_t>(50 + i % 40));
        (void)kelvard::save_configuration(config, directory);
    };

    race_names::NameTable table = names;
    const std::function<void(int)> quorvine_save = [&](int i) {
        table.set_field(1, race_names::NameForm::long_name, "The Amaranth League " + std::to_string(i));
        race_names::save_race_names(table, directory);
    };

    std::FILE* nowhere = std::fopen("/dev/null", "w");
    const std::function<void(int)> tons_run = [&](int) {
        console::PlainBackend plain(nowhere, -1);
        console::Console out(plain);
        if (console::run_program(out, "tons", [&] { tons::run_tons(out, directory); }) != 0) std::exit(1);
    };

    struct Row {
        const char* save;
        const std::function<void(int)>* run;
    };
    const Row rows[] = {
        {"kelvard S: KELVARD.HST + CONFIG.TXT", &kelvard_save},
        {"quorvine S: RACE.NM", &quorvine_save},
        {"tons: TONS.LOG (whole run)", &tons_run},
    };

    std::printf("Durable saves in %s (%s), %d runs each; a save should stay under %.0f ms\n\n", folder.c_str(),
                file_system_of(folder).c_str(), runs, limit_ms);
    std::vector<Figures> figures;
    for (const Row& row : rows) figures.push_back(time_saves(runs, *row.run));
    std::vector<long> flushes;
    for (const Row& row : rows) flushes.push_back(flushes_of(*row.run));

    std::printf("%-38s %7s %9s %9s %9s  %s\n", "save", "fsyncs", "min ms", "median ms", "max ms", "under the limit");
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const Figures& f = figures[r];
        std::printf("%-38s %7ld %9.3f %9.3f %9.3f  %s\n", rows[r].save, flushes[r], f.min, f.median, f.max,
                    f.max < limit_ms      ? "every run"
                    : f.median < limit_ms ? "median only"
                                          : "no");
    }

    std::printf("\n");
    const Row sparse_rows[] = {
        {"kelvard S: KELVARD.HST + CONFIG.TXT", &kelvard_save},
        {"quorvine S: RACE.NM", &quorvine_save},
    };
    const char* sparse_files[] = {"KELVARD.HST", "RACE.NM"};
    report_sparse_saves(folder, sparse_rows[0].save, sparse_files[0], kelvard_save);
    report_sparse_saves(folder, sparse_rows[1].save, sparse_files[1], quorvine_save);

    std::fclose(nowhere);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
