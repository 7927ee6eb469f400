// How long a durable save takes: kelvard's S (KELVARD.HST, then CONFIG.TXT
// with its race name lookups), quorvine's S (RACE.NM), and a whole tons run
// (TONS.HST and RACE.NM read, TONS.LOG written). Each save flushes its
// temporary file and the folder, so the figures are those of the disk.
//
//   save_bench [RUNS [FOLDER]]   RUNS saves of each (50), in a fresh game
//                                directory made in FOLDER ($TMPDIR or /tmp)
//
// It reports figures and always ends with status 0: it is no test.

#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
    files::io::set_fault_plan({});
    save(0);
    const auto& log = files::io::call_log();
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
        kelvard::save_settings(config, directory);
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
        if (console::run_program(out, [&] { tons::run_tons(out, directory); }) != 0) std::exit(1);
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
    // Counted after the timed runs: the log is kept from then on.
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

    std::fclose(nowhere);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
