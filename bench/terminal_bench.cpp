// Figures of the terminal layer, reported, never judged as a test: kelvard
// on a pseudo-terminal (TERM=xterm-256color, 80 x 25) plays a fixed script
// (start, Down x5, Page Down x11, Up x5, Enter, 7, Enter, F1 and a key to
// close the panel, / with "mine" typed, Down and Enter, D, C) and, per
// action, the bytes it writes to the terminal and the time from the key to
// the last byte of its answer are printed; then the CPU time
// and wake-ups of 5 idle seconds, and how soon quorvine's welcome screen
// takes Escape (ncurses waits a little for the rest of a key sequence).
//
//   terminal_bench BUILD/kelvard     (quorvine is taken from beside it)

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An answer is over when the program has written nothing for this long.
constexpr int quiet_ms = 100;

// Keys as the terminal sends them once ncurses has switched it to
// application cursor keys.
constexpr const char* key_down = "\x1bOB";
constexpr const char* key_up = "\x1bOA";
constexpr const char* key_page_down = "\x1b[6~";
constexpr const char* key_f1 = "\x1bOP";

double milliseconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Program {
    pid_t pid = -1;
    int fd = -1;
    Clock::time_point started;
};

Program start(const std::vector<std::string>& argv, const fs::path& folder) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    Program p;
    p.started = Clock::now();
    p.pid = forkpty(&p.fd, nullptr, nullptr, &size);
    if (p.pid < 0) {
        std::perror("terminal_bench: forkpty");
        std::exit(1);
    }
    if (p.pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return p;
}

/// What the program wrote in answer to one action.
struct Answer {
    std::size_t bytes = 0;
    double quiet_after_ms = 0;  // from the action to the last byte
    bool ended = false;         // the terminal closed
};

/// Reads until the program has been quiet for `quiet` ms.
Answer read_answer(const Program& p, Clock::time_point action, int quiet = quiet_ms) {
    Answer a;
    char buffer[65536];
    for (;;) {
        pollfd fd{p.fd, POLLIN, 0};
        if (poll(&fd, 1, quiet) <= 0) return a;
        const ssize_t n = read(p.fd, buffer, sizeof buffer);
        if (n <= 0) {
            a.ended = true;
            return a;
        }
        a.bytes += static_cast<std::size_t>(n);
        a.quiet_after_ms = milliseconds_between(action, Clock::now());
    }
}

Answer act(const Program& p, const std::string& keys) {
    const auto action = Clock::now();
    if (write(p.fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        std::perror("terminal_bench: typing");
        std::exit(1);
    }
    return read_answer(p, action);
}

int finish(Program& p) {
    while (!read_answer(p, Clock::now(), 10000).ended) {
    }
    int status = 0;
    waitpid(p.pid, &status, 0);
    close(p.fd);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// ---------------------------------------------------------------- /proc

struct Usage {
    double cpu_seconds = 0;   // user + system, in clock ticks
    long long cpu_ns = -1;    // time on the processor, where the kernel keeps it
    long long voluntary = 0;  // wake-ups: the process gave up the processor to wait
    long long involuntary = 0;
};

Usage usage_of(pid_t pid) {
    Usage u;
    const std::string base = "/proc/" + std::to_string(pid) + "/";
    std::ifstream stat_file(base + "stat");
    std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    const auto paren = stat.rfind(')');
    if (paren != std::string::npos) {
        std::istringstream fields(stat.substr(paren + 2));
        std::string field;
        long long utime = 0;
        long long stime = 0;
        // Fields from the state (3) on; utime is 14 and stime 15.
        for (int number = 3; number <= 15 && fields >> field; ++number) {
            if (number == 14) utime = std::atoll(field.c_str());
            if (number == 15) stime = std::atoll(field.c_str());
        }
        u.cpu_seconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::ifstream sched(base + "schedstat");
    if (!(sched >> u.cpu_ns)) u.cpu_ns = -1;
    std::ifstream status(base + "status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.voluntary = std::atoll(line.c_str() + 24);
        if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) u.involuntary = std::atoll(line.c_str() + 27);
    }
    return u;
}

// ---------------------------------------------------------------- the script

/// A fresh copy of the sample game directory.
fs::path sample_game() {
    std::string pattern = (fs::temp_directory_path() / "vostrel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("terminal_bench: temporary folder");
        std::exit(1);
    }
    for (const auto& f : fs::directory_iterator(fs::path(VOSTREL_SOURCE_DIR) / "examples" / "game"))
        fs::copy_file(f.path(), fs::path(pattern) / f.path().filename());
    return pattern;
}

struct Step {
    std::string action;
    std::string keys;  // empty: the start of the program
    std::optional<std::size_t> byte_limit;
    double time_limit_ms;
};

std::vector<Step> script() {
    std::vector<Step> steps{{"start", "", std::nullopt, 50}};
    for (int i = 1; i <= 5; ++i) steps.push_back({"Down " + std::to_string(i), key_down, 160, 5});
    for (int i = 1; i <= 11; ++i) steps.push_back({"Page Down " + std::to_string(i), key_page_down, 1200, 5});
    // Eleven pages on, page 1 is back with line 6, a yes/no question; the
    // number entry is on line 1.
    for (int i = 1; i <= 5; ++i) steps.push_back({"Up " + std::to_string(i), key_up, 160, 5});
    steps.push_back({"Enter", "\r", std::nullopt, 5});
    steps.push_back({"7", "7", std::nullopt, 5});
    steps.push_back({"Enter", "\r", std::nullopt, 5});
    // The help panel builds the CONFIG.TXT lines, reading RACE.NM for each race line.
    steps.push_back({"F1", key_f1, std::nullopt, 10});
    steps.push_back({"x (closes)", "x", std::nullopt, 5});
    steps.push_back({"/", "/", std::nullopt, 10});
    for (const char* letter : {"m", "i", "n", "e"})
        steps.push_back({std::string("/ ") + letter, letter, std::nullopt, 5});
    steps.push_back({"/ Down", key_down, std::nullopt, 5});
    steps.push_back({"/ Enter", "\r", std::nullopt, 5});
    steps.push_back({"D", "d", std::nullopt, 5});
    steps.push_back({"C", "c", std::nullopt, 5});
    return steps;
}

struct Idle {
    Usage before;
    Usage after;
    Answer answer;
};

/// One run of the script on a fresh copy of the sample game; before C,
/// the 5 idle seconds when asked for.
std::vector<Answer> play(const fs::path& kelvard, const std::vector<Step>& steps, Idle* idle) {
    const fs::path game = sample_game();
    Program p = start({kelvard.string(), game.string()}, game);
    std::vector<Answer> answers;
    for (const Step& step : steps) {
        if (step.keys == "c" && idle != nullptr) {
            // The program waits for a key and should not run at all.
            idle->before = usage_of(p.pid);
            idle->answer = read_answer(p, Clock::now(), 5000);
            idle->after = usage_of(p.pid);
        }
        answers.push_back(step.keys.empty() ? read_answer(p, p.started) : act(p, step.keys));
        if (answers.back().ended || answers.back().bytes == 0) {
            std::printf("  %-16s the program %s\n", step.action.c_str(),
                        answers.back().ended ? "ended" : "did not answer");
            kill(p.pid, SIGTERM);
            finish(p);
            fs::remove_all(game);
            std::exit(1);
        }
    }
    act(p, "x");  // ends the pause after the cancel message
    const int status = finish(p);
    fs::remove_all(game);
    if (status != 0) {
        std::printf("kelvard ended with status %d\n", status);
        std::exit(1);
    }
    return answers;
}

/// Time from a key on quorvine's welcome screen to the last byte of the
/// list it then draws.
Answer welcome_key(const fs::path& quorvine, const std::string& key) {
    const fs::path game = sample_game();
    Program p = start({quorvine.string()}, game);
    read_answer(p, p.started);
    const Answer a = act(p, key);
    act(p, "Q");
    finish(p);
    fs::remove_all(game);
    return a;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // The programs run in the game directory: their paths must hold from there.
    const fs::path kelvard = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path(VOSTREL_BUILD_DIR) / "kelvard");
    const fs::path quorvine = kelvard.parent_path() / "quorvine";
    for (const auto& program : {kelvard, quorvine}) {
        if (access(program.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "terminal_bench: %s is not built\n", program.c_str());
            return 1;
        }
    }
    constexpr int runs = 5;
    const std::vector<Step> steps = script();
    Idle idle;
    std::vector<std::vector<Answer>> answers;
    for (int run = 0; run < runs; ++run) answers.push_back(play(kelvard, steps, run == 0 ? &idle : nullptr));

    std::printf("Terminal benchmark: kelvard on a pseudo-terminal, TERM=xterm-256color, 80 x 25\n");
    std::printf(
        "Bytes written to the terminal per action, and the time from the key to the last\n"
        "byte of the answer (over after %d ms without output): median and worst of %d runs.\n\n",
        quiet_ms, runs);
    std::printf("  %-13s %6s %9s %9s   %-34s\n", "action", "bytes", "median", "worst", "target");
    bool all_met = true;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        std::vector<double> times;
        std::size_t bytes = 0;
        for (const auto& run : answers) {
            times.push_back(run[i].quiet_after_ms);
            bytes = std::max(bytes, run[i].bytes);
        }
        const double typical = median(times);
        std::string target = (step.action == "start" ? "whole screen within " : "quiet within ") +
                             std::to_string(static_cast<int>(step.time_limit_ms)) + " ms";
        bool met = typical <= step.time_limit_ms;
        if (step.byte_limit) {
            target = "<= " + std::to_string(*step.byte_limit) + " bytes, " + target;
            met = met && bytes <= *step.byte_limit;
        }
        all_met = all_met && met;
        std::printf("  %-13s %6zu %6.2f ms %6.2f ms   %-34s %s\n", step.action.c_str(), bytes, typical,
                    *std::max_element(times.begin(), times.end()), target.c_str(), met ? "met" : "MISSED");
    }

    const double cpu = idle.after.cpu_seconds - idle.before.cpu_seconds;
    const long long wake_ups = idle.after.voluntary - idle.before.voluntary;
    const bool idle_met = cpu < 0.005 && wake_ups == 0 && idle.answer.bytes == 0;
    std::printf("\n  idle 5 s (page view, before C): CPU %.2f s", cpu);
    if (idle.before.cpu_ns >= 0 && idle.after.cpu_ns >= 0)
        std::printf(" (%lld ns on the processor)", idle.after.cpu_ns - idle.before.cpu_ns);
    std::printf(", %lld wake-ups (voluntary context switches), %lld involuntary, %zu bytes written   %s\n", wake_ups,
                idle.after.involuntary - idle.before.involuntary, idle.answer.bytes, idle_met ? "met" : "MISSED");

    std::vector<double> escape_times;
    std::vector<double> space_times;
    for (int run = 0; run < runs; ++run) {
        escape_times.push_back(welcome_key(quorvine, "\x1b").quiet_after_ms);
        space_times.push_back(welcome_key(quorvine, " ").quiet_after_ms);
    }
    const double escape = median(escape_times);
    std::printf(
        "\n  Escape on quorvine's welcome screen: the list complete %.2f ms after Escape (worst %.2f ms);\n"
        "  after Space %.2f ms (worst %.2f ms); target: Escape within 100 ms   %s\n",
        escape, *std::max_element(escape_times.begin(), escape_times.end()), median(space_times),
        *std::max_element(space_times.begin(), space_times.end()), escape <= 100 ? "met" : "MISSED");
    std::printf("\n%s\n", all_met && idle_met && escape <= 100 ? "All targets met." : "Some targets MISSED.");
    return 0;
}
