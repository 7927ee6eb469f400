// How long a script waits for kelvard: the whole command
// `kelvard --set NAME=VALUE DIR` as a shell runs it (process start, the
// check, the durable save of KELVARD.HST and CONFIG.TXT, exit), beside
// `kelvard --get NAME DIR` (the same start and read, no save) and the
// --set path called in-process (the check and the save alone). Then what
// the pages for the players cost beside the text each program prints: the
// whole commands, and the page or the lines made in-process from what was
// read.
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
#include "kelvard/rules_page.hpp"
#include "kelvard/script.hpp"
#include "kelvard/settings.hpp"
#include "race_names/race_names.hpp"
#include "tons/score_page.hpp"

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

/// Runs a built program with these arguments, output to /dev/null, and
/// waits for it; ends the benchmark if it fails.
void run_built(const std::string& name, const std::vector<std::string>& arguments) {
    const std::string program = std::string(VOSTREL_BUILD_DIR) + "/" + name;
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

void run_kelvard(const std::vector<std::string>& arguments) { run_built("kelvard", arguments); }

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
    std::vector<std::uint8_t> tonnage;
    for (int i = 0; i < 22; ++i) {
        const auto tons = static_cast<std::uint32_t>(i < 11 ? 1000 * (i + 1) * (i + 1) : 100 * (i - 10));
        for (int shift = 0; shift < 32; shift += 8) tonnage.push_back(static_cast<std::uint8_t>(tons >> shift));
    }
    write_bytes(folder / "TONS.HST", tonnage);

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

    // The pages beside the text, whole commands (tons text also writes
    // TONS.LOG, with its flushes) and in-process from what was read.
    auto command = [&](const std::string& program, std::vector<std::string> arguments) {
        arguments.push_back(folder.string());
        return time_runs(runs, [&](int) { run_built(program, arguments); });
    };
    const Figures tons_text = command("tons", {});
    const Figures tons_csv = command("tons", {"--format=csv"});
    const Figures tons_html = command("tons", {"--format=html"});
    const Figures list_text = command("kelvard", {"--list"});
    const Figures list_json = command("kelvard", {"--list", "--json"});
    const Figures list_html = command("kelvard", {"--list", "--format=html"});

    const tons::Tonnage tonnage_read = tons::read_tonnage(folder / "TONS.HST");
    const tons::Adjectives adjectives = tons::read_adjectives(directory);
    const tons::AdjectiveTexts adjective_texts = tons::read_adjective_texts(directory);
    kelvard::HostConfig record;
    kelvard::load_host_config(record, directory);
    const race_names::NameTable name_table = race_names::read_race_names(directory);
    std::size_t made = 0;  // what was made, so that nothing is left out as unused
    const Figures table_lines = time_runs(runs, [&](int) {
        for (const std::string& line : tons::score_table(adjectives, tonnage_read)) made += line.size();
    });
    const Figures table_page =
        time_runs(runs, [&](int) { made += tons::score_page(adjective_texts, tonnage_read).size(); });
    const Figures rules_lines = time_runs(runs, [&](int) {
        std::string lines;
        for (const kelvard::Setting& s : kelvard::settings())
            lines += s.name + "=" + std::to_string(record.get(s.word)) + "\n";
        made += lines.size();
    });
    const Figures rules_made = time_runs(runs, [&](int) {
        made += kelvard::rules_page(record, name_table, directory, kelvard::RulesShown::every_setting).size();
    });

    std::printf("kelvard from a script in %s, %d runs each\n\n", folder.c_str(), runs);
    std::printf("%-46s %9s %9s %9s\n", "command", "min ms", "median ms", "max ms");
    const std::pair<const char*, Figures> rows[] = {
        {"kelvard --set NAME=VALUE DIR (whole command)", set_command},
        {"kelvard --get NAME DIR (whole command)", get_command},
        {"--set in-process: check and durable save", set_in_process},
        {"tons DIR (text; writes TONS.LOG)", tons_text},
        {"tons --format=csv DIR", tons_csv},
        {"tons --format=html DIR", tons_html},
        {"kelvard --list DIR", list_text},
        {"kelvard --list --json DIR", list_json},
        {"kelvard --list --format=html DIR", list_html},
        {"in-process: the score board's 12 lines", table_lines},
        {"in-process: the score board's page", table_page},
        {"in-process: the 146 NAME=VALUE lines", rules_lines},
        {"in-process: the rules page", rules_made},
    };
    for (const auto& [name, f] : rows) std::printf("%-46s %9.3f %9.3f %9.3f\n", name, f.min, f.median, f.max);
    std::printf("\n(%zu bytes made in-process)\n", made);

    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
