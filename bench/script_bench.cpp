// How long a script waits for kelvard: the whole command
// `kelvard --set NAME=VALUE DIR` as a shell runs it (process start, the
// check, the durable save of KELVARD.HST and CONFIG.TXT, exit), beside
// `kelvard --get NAME DIR` (the same start and read, no save) and the
// --set path called in-process (the check and the save alone).
//
//   script_bench [RUNS [FOLDER]]   RUNS commands of each (50), in a fresh
//                                  game directory made in FOLDER ($TMPDIR or /tmp)
//
// It reports figures and always ends with status 0: it is no test.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kelvard/host_config.hpp"
#include "kelvard/script.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Figures {
    double min, median, max;
};

Figures time_runs(int runs, const std::function<void(int)>& run) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run(i);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

/// Runs the built kelvard with these arguments, output to /dev/null, and
/// waits for it; ends the benchmark if it fails.
void run_kelvard(const std::vector<std::string>& arguments) {
    static const std::string program = std::string(VOSTREL_BUILD_DIR) + "/kelvard";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "script_bench: %s did not run to its end\n", program.c_str());
        std::exit(1);
    }
}

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const char* tmpdir = std::getenv("TMPDIR");
    const fs::path base = argc > 2 ? fs::path(argv[2]) : fs::path(tmpdir != nullptr ? tmpdir : "/tmp");
    std::string pattern = (base / "vostrel-script-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        return 1;
    }
    const fs::path folder = pattern;
    kelvard::HostConfig config;
    kelvard::reset_host_config(config);
    write_bytes(folder / "KELVARD.HST", std::vector<std::uint8_t>(config.bytes.begin(), config.bytes.end()));
    std::vector<std::uint8_t> names(682, ' ');
    for (int r = 0; r < 11; ++r) {
        const std::string name = "Race " + std::to_string(r + 1);
        std::copy(name.begin(), name.end(), names.begin() + r * 30);
    }
    write_bytes(folder / "RACE.NM", names);

    // Each run sets another value, so every save writes new bytes.
    auto value = [](int i) { return "mine_hit_odds=" + std::to_string(1 + i % 100); };
    const Figures set_command = time_runs(runs, [&](int i) { run_kelvard({"--set", value(i), folder.string()}); });
    const Figures get_command = time_runs(runs, [&](int) { run_kelvard({"--get", "mine_hit_odds", folder.string()}); });
    const auto directory = files::GameDirectory::from_typed(folder.string());
    const Figures set_in_process = time_runs(runs, [&](int i) {
        kelvard::Script script;
        script.changes.push_back({script::Change::Source::set, value(i)});
        std::ostringstream out, err;
        if (kelvard::run_script(script, directory, STDIN_FILENO, out, err) != 0) std::exit(1);
    });

    std::printf("kelvard from a script in %s, %d runs each\n\n", folder.c_str(), runs);
    std::printf("%-46s %9s %9s %9s\n", "command", "min ms", "median ms", "max ms");
    const std::pair<const char*, Figures> rows[] = {
        {"kelvard --set NAME=VALUE DIR (whole command)", set_command},
        {"kelvard --get NAME DIR (whole command)", get_command},
        {"--set in-process: check and durable save", set_in_process},
    };
    for (const auto& [name, f] : rows) std::printf("%-46s %9.3f %9.3f %9.3f\n", name, f.min, f.median, f.max);

    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
