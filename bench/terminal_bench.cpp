// Figures of the terminal layer, reported, never judged as a test. kelvard
// runs on a pseudo-terminal of 80 x 25 under every terminal type the
// programs are proven on (those the terminal database knows), and under
// xterm-256color with NO_COLOR; on every page it presses Down on each line
// that has one below it, then Page Down; then it opens the help panel and
// the search. For each action it prints the bytes that reached the
// terminal, the write() calls that carried them (counted by strace), the
// physical minimum of the change (least_bytes.hpp) and the ratio; where
// the type has a mouse, a click on a line too, and the cost of the mouse's
// mode sequences in the first screen against a start with --no-mouse. In a
// window of 26 rows, which has room for the status row, it takes the first
// screen and the Downs of page 1 again: what the row adds. Then a
// table of the figures per terminal type, start-up against a trivial curses
// program in the same run, the CPU time and wake-ups of 5 idle seconds, and
// how soon quorvine's welcome screen takes Escape.
//
//   terminal_bench BUILD/kelvard     (quorvine and the yardstick are taken
//                                     from beside it and from BUILD/bench)

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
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

#include "bench/least_bytes.hpp"
#include "console/mouse.hpp"
#include "kelvard/settings.hpp"
#include "tests/support/mouse_reports.hpp"
#include "tests/support/terminal_stream.hpp"
#include "tests/support/terminal_type.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An answer is over when the program has written nothing for this long
// after its first byte, which may take longer on a busy machine.
constexpr int quiet_ms = 100;
constexpr int first_byte_ms = 3000;

double milliseconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// ---------------------------------------------------------------- a program on a pseudo-terminal

/// A terminal type to measure under.
struct Kind {
    const char* name;
    const char* term;
    bool no_color;
    /// Whether the targets of bytes hold here: a terminal that can erase in
    /// colour and repeat a character (bce, ech, rep). Without, the least a
    /// screen needs is more (screen, tmux, vt100, vt220).
    bool targets = false;
};

constexpr Kind kinds[] = {
    {"xterm-256color", "xterm-256color", false, true},
    {"xterm", "xterm", false, true},
    {"xterm-256color, NO_COLOR", "xterm-256color", true, true},
    {"screen", "screen", false},
    {"screen-256color", "screen-256color", false},
    {"tmux-256color", "tmux-256color", false},
    {"linux", "linux", false},
    {"vt100", "vt100", false},
    {"vt220", "vt220", false},
    {"rxvt-unicode-256color", "rxvt-unicode-256color", false},
    {"ansi", "ansi", false},
};

struct Program {
    pid_t pid = -1;
    int fd = -1;
    Clock::time_point started;
    fs::path trace;  // strace's record of the write() calls, when traced
    std::size_t writes_seen = 0;
};

Program start(const std::vector<std::string>& argv, const fs::path& folder, const Kind& kind,
              const fs::path& trace = {}, int rows = 25) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    Program p;
    p.trace = trace;
    p.started = Clock::now();
    p.pid = forkpty(&p.fd, nullptr, nullptr, &size);
    if (p.pid < 0) {
        std::perror("terminal_bench: forkpty");
        std::exit(1);
    }
    if (p.pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        setenv("TERM", kind.term, 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        if (kind.no_color)
            setenv("NO_COLOR", "1", 1);
        else
            unsetenv("NO_COLOR");
        std::vector<std::string> words;
        if (!trace.empty()) {
            // Only the program's writes, one line each, as they happen.
            words = {"/usr/bin/strace", "-qq", "-e", "trace=write", "-e", "signal=none", "-o", trace.string(), "--"};
        }
        words.insert(words.end(), argv.begin(), argv.end());
        std::vector<char*> args;
        for (auto& a : words) args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return p;
}

/// What the program wrote in answer to one action.
struct Answer {
    std::string bytes;
    std::size_t writes = 0;   // write() calls to the terminal
    double last_byte_ms = 0;  // from the action to the last byte
    bool ended = false;       // the terminal closed
};

/// The write() calls to standard output the trace holds so far.
std::size_t writes_in(const fs::path& trace) {
    std::ifstream in(trace);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("write(1,", 0) == 0) ++n;
    }
    return n;
}

/// Reads until the program has been quiet for `quiet` ms (`first` ms before
/// its first byte).
Answer read_answer(Program& p, Clock::time_point action, int quiet = quiet_ms, int first = first_byte_ms) {
    Answer a;
    char buffer[65536];
    for (;;) {
        pollfd fd{p.fd, POLLIN, 0};
        if (poll(&fd, 1, a.bytes.empty() ? first : quiet) <= 0) break;
        const ssize_t n = read(p.fd, buffer, sizeof buffer);
        if (n <= 0) {
            a.ended = true;
            break;
        }
        a.bytes.append(buffer, static_cast<std::size_t>(n));
        a.last_byte_ms = milliseconds_between(action, Clock::now());
    }
    if (!p.trace.empty()) {
        const std::size_t seen = writes_in(p.trace);
        a.writes = seen - p.writes_seen;
        p.writes_seen = seen;
    }
    return a;
}

Answer act(Program& p, const std::string& keys) {
    const auto action = Clock::now();
    if (write(p.fd, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        std::perror("terminal_bench: typing");
        std::exit(1);
    }
    return read_answer(p, action);
}

int finish(Program& p) {
    // A program that does not end within a few seconds is ended.
    for (int wait = 0; !read_answer(p, Clock::now(), 3000, 3000).ended; ++wait) {
        if (wait == 2) kill(p.pid, SIGKILL);
    }
    int status = 0;
    waitpid(p.pid, &status, 0);
    close(p.fd);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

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

// ---------------------------------------------------------------- the walk through every page

/// One action and what it cost.
struct Step {
    std::string action;  // "Down", "Page Down", ...
    int page = 0;        // where it was pressed
    std::size_t bytes = 0;
    std::size_t writes = 0;
    std::size_t least = 0;  // the physical minimum of the change
};

double ratio(const Step& s) { return s.least == 0 ? 0 : static_cast<double>(s.bytes) / static_cast<double>(s.least); }

struct Walk {
    Step first_screen;
    std::size_t mouse_modes = 0;  // of the first screen's bytes, the mode sequences that ask for the mouse
    std::vector<Step> steps;
};

/// kelvard under `kind`, traced: the first screen, then on every page a
/// Down on each line with one below it and a Page Down; then Enter 7 Enter,
/// F1 and a key to close the panel, "/mine" with Down and Enter, D, C and a
/// key to end the pause.
Walk walk(const fs::path& kelvard, const Kind& kind, const fs::path& trace) {
    const auto caps_found = test::capabilities_of(kind.term);
    if (!caps_found) {
        std::fprintf(stderr, "terminal_bench: no terminal description for %s\n", kind.term);
        std::exit(1);
    }
    console::Capabilities caps = *caps_found;
    const std::string down = test::key_sequence(kind.term, "kcud1");
    const std::string page_down = test::key_sequence(kind.term, "knp");

    const fs::path game = sample_game();
    Program p = start({kelvard.string(), game.string()}, game, kind, trace);
    test::VtScreen vt(25, 80, caps.back_colour_erase);
    Walk w;
    std::string first_bytes;
    auto measure = [&](const std::string& action, int page, const std::string& keys, bool last = false) {
        const test::VtScreen before = vt;
        const Answer a = keys.empty() ? read_answer(p, p.started) : act(p, keys);
        if (keys.empty()) first_bytes = a.bytes;
        if ((a.ended && !last) || a.bytes.empty()) {
            std::printf("  %s: the program %s after %s\n", kind.name, a.ended ? "ended" : "did not answer",
                        action.c_str());
            kill(p.pid, SIGTERM);
            finish(p);
            fs::remove_all(game);
            std::exit(1);
        }
        vt.feed(a.bytes);
        return Step{action, page, a.bytes.size(), a.writes, bench::least_bytes(before, vt, caps)};
    };
    w.first_screen = measure("first screen", 1, "");
    if (first_bytes.find(console::mouse_reports_on) != std::string::npos)
        w.mouse_modes = console::mouse_reports_on.size();
    // The terminal driver's settings while the program runs: a line feed
    // may go out as CR LF.
    termios settings{};
    if (tcgetattr(p.fd, &settings) == 0)
        caps.line_feed_returns = (settings.c_oflag & OPOST) != 0 && (settings.c_oflag & ONLCR) != 0;

    // A terminal type without a Page Down key (vt100) stays on page 1.
    const int pages = page_down.empty() ? 1 : kelvard::page_count;
    for (int page = 1; page <= pages; ++page) {
        for (int line = 1; line < kelvard::page(page).line_count(); ++line)
            w.steps.push_back(measure("Down", page, down));
        if (!page_down.empty()) w.steps.push_back(measure("Page Down", page, page_down));
    }
    // Back to the first line of page 1, a number entry.
    const std::string up = test::key_sequence(kind.term, "kcuu1");
    for (int line = kelvard::page(1).line_count(); line > 1; --line) w.steps.push_back(measure("Up", 1, up));
    // A click on line 4 and one back on line 1, as the terminal reports them: press and release.
    if (w.mouse_modes > 0) {
        w.steps.push_back(measure("Click (a line)", 1, test::click(7, 10)));
        w.steps.push_back(measure("Click (line 1)", 1, test::click(4, 10)));
    }
    w.steps.push_back(measure("Enter", 1, "\r"));
    w.steps.push_back(measure("7", 1, "7"));
    w.steps.push_back(measure("Enter", 1, "\r"));
    // The help panel of the line and the search, which lands on a match.
    // ? where the terminal type has no F1 key (ansi).
    const std::string f1 = test::key_sequence(kind.term, "kf1");
    w.steps.push_back(measure("F1", 1, f1.empty() ? "?" : f1));
    w.steps.push_back(measure("x (closes the panel)", 1, "x"));
    w.steps.push_back(measure("/", 1, "/"));
    for (const char* letter : {"m", "i", "n", "e"}) w.steps.push_back(measure(letter, 1, letter));
    w.steps.push_back(measure("Down (a match)", 1, down));
    w.steps.push_back(measure("Enter (goes there)", 1, "\r"));
    w.steps.push_back(measure("D", 1, "d"));
    w.steps.push_back(measure("C", 1, "c"));
    w.steps.push_back(measure("a key to end the pause", 1, "x", true));
    const int status = finish(p);
    fs::remove_all(game);
    if (status != 0) {
        std::printf("kelvard ended with status %d under %s\n", status, kind.name);
        std::exit(1);
    }
    return w;
}

/// How many bytes more `with` takes than `without` (fewer when negative).
std::ptrdiff_t growth(std::size_t without, std::size_t with) {
    return static_cast<std::ptrdiff_t>(with) - static_cast<std::ptrdiff_t>(without);
}

/// What the status row costs in a window of 26 rows: the first screen,
/// and the most a Down on page 1 takes (the row stays as it is).
struct StatusCost {
    std::size_t first_screen = 0;
    std::size_t down_max = 0;
};

StatusCost status_cost(const fs::path& kelvard, const Kind& kind) {
    const std::string down = test::key_sequence(kind.term, "kcud1");
    const fs::path game = sample_game();
    Program p = start({kelvard.string(), game.string()}, game, kind, {}, 26);
    StatusCost cost;
    cost.first_screen = read_answer(p, p.started).bytes.size();
    for (int line = 1; line < kelvard::page(1).line_count(); ++line)
        cost.down_max = std::max(cost.down_max, act(p, down).bytes.size());
    act(p, "c");
    act(p, "x");
    finish(p);
    fs::remove_all(game);
    return cost;
}

/// kelvard's first screen under `kind` with --no-mouse: its bytes.
std::size_t first_screen_without_mouse(const fs::path& kelvard, const Kind& kind) {
    const fs::path game = sample_game();
    Program p = start({kelvard.string(), "--no-mouse", game.string()}, game, kind);
    const Answer a = read_answer(p, p.started);
    act(p, "c");
    act(p, "x");
    finish(p);
    fs::remove_all(game);
    return a.bytes.size();
}

/// What the summary table shows of one terminal type.
struct Figures {
    Step first_screen;
    std::size_t mouse_modes = 0;
    std::size_t first_screen_no_mouse = 0;
    std::size_t click = 0;  // on a line, where the type has a mouse
    std::size_t down_max = 0;
    double down_median = 0;
    double down_ratio_max = 0;
    std::size_t page_down_max = 0;
    Step help_panel;             // F1
    Step search;                 // /
    std::size_t writes_max = 0;  // per answer to a key
    std::size_t page_one_down_max = 0;
    StatusCost in_26_rows;
    bool met = true;
};

const Step& step_named(const Walk& w, const std::string& action) {
    for (const Step& s : w.steps) {
        if (s.action == action) return s;
    }
    static const Step none;
    return none;
}

/// Prints the walk under `kind` in detail and gives its figures.
Figures report_walk(const Kind& kind, const Walk& w) {
    std::printf("\n%s%s\n", kind.term, kind.no_color ? " with NO_COLOR=1" : "");
    Figures figures;
    const Step& f = w.first_screen;
    figures.first_screen = f;
    auto verdict = [&](bool met) { return !kind.targets ? "" : met ? "met" : "MISSED"; };
    const bool first_met = !kind.targets || f.bytes <= 800;
    std::printf("  first screen   %5zu B in %zu write() calls; its cells alone need at least %zu B   %s%s\n", f.bytes,
                f.writes, f.least, kind.targets ? "target <= 800 B   " : "", verdict(first_met));
    figures.mouse_modes = w.mouse_modes;
    figures.click = step_named(w, "Click (a line)").bytes;
    if (w.mouse_modes > 0)
        std::printf("  the mouse      %zu B of mode sequences in the first screen; a click on a line %zu B\n",
                    w.mouse_modes, figures.click);
    else
        std::printf("  the mouse      none: the description has no kmous\n");

    std::printf(
        "  Down, page by page:\n    page  lines   bytes max  median   least median   ratio max  median"
        "   write() max\n");
    std::vector<double> all_bytes;
    std::vector<double> all_least;
    std::vector<double> all_ratios;
    std::size_t down_max = 0;
    double ratio_max = 0;
    std::size_t writes_max = 0;
    for (int page = 1; page <= kelvard::page_count; ++page) {
        std::vector<double> bytes;
        std::vector<double> least;
        std::vector<double> ratios;
        std::size_t most = 0;
        double worst = 0;
        std::size_t writes = 0;
        for (const Step& s : w.steps) {
            if (s.action != "Down" || s.page != page) continue;
            bytes.push_back(static_cast<double>(s.bytes));
            least.push_back(static_cast<double>(s.least));
            ratios.push_back(ratio(s));
            most = std::max(most, s.bytes);
            worst = std::max(worst, ratio(s));
            writes = std::max(writes, s.writes);
        }
        std::printf("    %4d  %5zu   %9zu  %6.0f   %12.0f   %9.2f  %6.2f   %11zu\n", page, bytes.size() + 1, most,
                    median(bytes), median(least), worst, median(ratios), writes);
        all_bytes.insert(all_bytes.end(), bytes.begin(), bytes.end());
        all_least.insert(all_least.end(), least.begin(), least.end());
        all_ratios.insert(all_ratios.end(), ratios.begin(), ratios.end());
        down_max = std::max(down_max, most);
        ratio_max = std::max(ratio_max, worst);
        writes_max = std::max(writes_max, writes);
    }
    figures.down_max = down_max;
    for (const Step& s : w.steps) {
        if (s.action == "Down" && s.page == 1) figures.page_one_down_max = std::max(figures.page_one_down_max, s.bytes);
    }
    figures.down_median = median(all_bytes);
    figures.down_ratio_max = ratio_max;
    const bool down_met = !kind.targets || (down_max <= 150 && ratio_max <= 1.2);
    std::printf("    all   %5zu   %9zu  %6.0f   %12.0f   %9.2f  %6.2f   %11zu   %s%s\n", all_bytes.size(), down_max,
                median(all_bytes), median(all_least), ratio_max, median(all_ratios), writes_max,
                kind.targets ? "target <= 150 B and <= 1.2 x least   " : "", verdict(down_met));

    std::size_t page_down_max = 0;
    std::size_t page_down_writes = 0;
    double page_down_ratio = 0;
    std::vector<double> page_down_bytes;
    for (const Step& s : w.steps) {
        if (s.action != "Page Down") continue;
        page_down_max = std::max(page_down_max, s.bytes);
        page_down_writes = std::max(page_down_writes, s.writes);
        page_down_ratio = std::max(page_down_ratio, ratio(s));
        page_down_bytes.push_back(static_cast<double>(s.bytes));
    }
    figures.page_down_max = page_down_max;
    const bool page_down_met = !kind.targets || page_down_max <= 850;
    std::printf("  Page Down      max %zu B, median %.0f B, ratio max %.2f, write() max %zu   %s%s\n", page_down_max,
                median(page_down_bytes), page_down_ratio, page_down_writes, kind.targets ? "target <= 850 B   " : "",
                verdict(page_down_met));

    // The panel and the search draw boxes, whose line drawing goes out in
    // full: the least counts it so.
    figures.help_panel = step_named(w, "F1");
    figures.search = step_named(w, "/");
    const bool boxes_met = ratio(figures.help_panel) <= 1.2 && ratio(figures.search) <= 1.2;
    std::printf("  F1 %zu B, least %zu B, ratio %.2f; / %zu B, least %zu B, ratio %.2f   target <= 1.2 x least   %s\n",
                figures.help_panel.bytes, figures.help_panel.least, ratio(figures.help_panel), figures.search.bytes,
                figures.search.least, ratio(figures.search), boxes_met ? "met" : "MISSED");

    std::printf("  other keys    ");
    bool one_write = writes_max <= 1 && page_down_writes <= 1;
    writes_max = std::max(writes_max, page_down_writes);
    for (const Step& s : w.steps) {
        if (s.action == "Down" || s.action == "Page Down") continue;
        std::printf(" %s %zu B/%zu w;", s.action.c_str(), s.bytes, s.writes);
        // The end of the program: curses gives the terminal back in writes of its own.
        if (s.action != "a key to end the pause") {
            one_write = one_write && s.writes <= 1;
            writes_max = std::max(writes_max, s.writes);
        }
    }
    figures.writes_max = writes_max;
    std::printf("\n  each answer to a key in one write() call   %s\n", one_write ? "met" : "MISSED");
    figures.met = first_met && down_met && page_down_met && boxes_met && one_write;
    return figures;
}

// ---------------------------------------------------------------- the table per terminal type

std::string printed(const char* format, auto... values) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

/// The columns of the table, each a figure of every terminal type.
struct Column {
    const char* heading;
    std::string (*cell)(const Figures&);
};

// clang-format off
const Column columns[] = {
    {"first screen",        [](const Figures& f) { return printed("%zu B, %zu write%s", f.first_screen.bytes, f.first_screen.writes, f.first_screen.writes == 1 ? "" : "s"); }},
    {"of it mouse modes",   [](const Figures& f) { return f.mouse_modes == 0 ? std::string("none") : printed("%zu B", f.mouse_modes); }},
    {"--no-mouse",          [](const Figures& f) { return printed("%zu B", f.first_screen_no_mouse); }},
    {"Down max / median",   [](const Figures& f) { return printed("%zu / %.0f B", f.down_max, f.down_median); }},
    {"Down / least, max",   [](const Figures& f) { return printed("%.2f", f.down_ratio_max); }},
    {"Page Down max",       [](const Figures& f) { return f.page_down_max == 0 ? std::string("no key") : printed("%zu B", f.page_down_max); }},
    {"click a line",        [](const Figures& f) { return f.click == 0 ? std::string("no mouse") : printed("%zu B", f.click); }},
    {"F1 (/ least)",        [](const Figures& f) { return printed("%zu B (%.2f)", f.help_panel.bytes, ratio(f.help_panel)); }},
    {"/ (/ least)",         [](const Figures& f) { return printed("%zu B (%.2f)", f.search.bytes, ratio(f.search)); }},
    {"writes per key",      [](const Figures& f) { return printed("%zu", f.writes_max); }},
    {"26 rows: first screen", [](const Figures& f) { return printed("%zu B (%+td)", f.in_26_rows.first_screen, growth(f.first_screen.bytes, f.in_26_rows.first_screen)); }},
    {"26 rows: Down max, page 1", [](const Figures& f) { return printed("%zu B (%+td)", f.in_26_rows.down_max, growth(f.page_one_down_max, f.in_26_rows.down_max)); }},
};
// clang-format on

void print_table(const std::vector<std::pair<const Kind*, Figures>>& measured) {
    std::printf(
        "\nPer terminal type (kelvard, 80 x 25; the last two columns 80 x 26, with the status row):\n\n| TERM |");
    for (const Column& c : columns) std::printf(" %s |", c.heading);
    std::printf("\n|---|");
    for (std::size_t i = 0; i < std::size(columns); ++i) std::printf("---|");
    std::printf("\n");
    for (const auto& [kind, figures] : measured) {
        std::printf("| %s |", kind->name);
        for (const Column& c : columns) std::printf(" %s |", c.cell(figures).c_str());
        std::printf("\n");
    }
}

// ---------------------------------------------------------------- start-up

/// Time from the start of a program to the last byte of its first screen.
double first_screen_ms(const std::vector<std::string>& argv, const Kind& kind) {
    const fs::path game = sample_game();
    Program p = start(argv, game, kind);
    const Answer a = read_answer(p, p.started);
    act(p, "c");
    act(p, "x");
    kill(p.pid, SIGTERM);
    finish(p);
    fs::remove_all(game);
    return a.last_byte_ms;
}

// ---------------------------------------------------------------- idle and Escape

struct Usage {
    double cpu_seconds = 0;
    long long voluntary = 0;  // wake-ups: the process gave up the processor to wait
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
        long long ticks = 0;
        // Fields from the state (3) on; utime is 14 and stime 15.
        for (int number = 3; number <= 15 && fields >> field; ++number) {
            if (number == 14 || number == 15) ticks += std::atoll(field.c_str());
        }
        u.cpu_seconds = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::ifstream status(base + "status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.voluntary = std::atoll(line.c_str() + 24);
    }
    return u;
}

/// Time from a key on quorvine's welcome screen to the last byte of the
/// list it then draws.
double welcome_key_ms(const fs::path& quorvine, const std::string& key) {
    const fs::path game = sample_game();
    Program p = start({quorvine.string()}, game, kinds[0]);
    read_answer(p, p.started);
    const Answer a = act(p, key);
    act(p, "Q");
    finish(p);
    fs::remove_all(game);
    return a.last_byte_ms;
}

}  // namespace

int main(int argc, char** argv) {
    // The programs run in the game directory: their paths must hold from there.
    const fs::path kelvard = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path(VOSTREL_BUILD_DIR) / "kelvard");
    const fs::path quorvine = kelvard.parent_path() / "quorvine";
    const fs::path yardstick = fs::path(VOSTREL_BUILD_DIR) / "bench" / "curses_yardstick";
    for (const auto& program : {kelvard, quorvine, yardstick}) {
        if (access(program.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "terminal_bench: %s is not built\n", program.c_str());
            return 1;
        }
    }
    if (access("/usr/bin/strace", X_OK) != 0) {
        std::fprintf(stderr, "terminal_bench: strace counts the write() calls; install it (scripts/bootstrap)\n");
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf(
        "Terminal benchmark: %s on a pseudo-terminal, 80 x 25. Bytes as the terminal receives them,\n"
        "write() calls as strace counts them, least: the physical minimum of each change.\n",
        kelvard.c_str());
    bool all_met = true;
    const fs::path trace = fs::temp_directory_path() / ("vostrel-bench-trace-" + std::to_string(getpid()));
    std::vector<std::pair<const Kind*, Figures>> measured;
    for (const Kind& kind : kinds) {
        if (!test::capabilities_of(kind.term)) {
            std::printf("\n%s: not in the terminal database here; left out\n", kind.term);
            continue;
        }
        const Walk w = walk(kelvard, kind, trace);
        measured.emplace_back(&kind, report_walk(kind, w));
        Figures& figures = measured.back().second;
        figures.in_26_rows = status_cost(kelvard, kind);
        std::printf("  in 26 rows, with the status row: first screen %zu B (%+td), Down on page 1 max %zu B (%+td)\n",
                    figures.in_26_rows.first_screen,
                    growth(figures.first_screen.bytes, figures.in_26_rows.first_screen), figures.in_26_rows.down_max,
                    growth(figures.page_one_down_max, figures.in_26_rows.down_max));
        figures.first_screen_no_mouse = first_screen_without_mouse(kelvard, kind);
        all_met = measured.back().second.met && all_met;
        fs::remove(trace);
    }
    print_table(measured);

    // Start-up: the two programs one after the other, so that both meet the
    // same load.
    constexpr int runs = 15;
    std::vector<double> ours;
    std::vector<double> trivial;
    for (int run = 0; run < runs; ++run) {
        ours.push_back(first_screen_ms({kelvard.string(), "."}, kinds[0]));
        trivial.push_back(first_screen_ms({yardstick.string()}, kinds[0]));
    }
    const double difference = median(ours) - median(trivial);
    std::printf(
        "\nStart-up (TERM=xterm-256color, %d runs each): first screen complete after %.2f ms median "
        "(best %.2f ms);\n  a trivial curses program's after %.2f ms (best %.2f ms): %+.2f ms\n",
        runs, median(ours), *std::min_element(ours.begin(), ours.end()), median(trivial),
        *std::min_element(trivial.begin(), trivial.end()), difference);

    // Idle: the program waits for a key and should not run at all.
    {
        const fs::path game = sample_game();
        Program p = start({kelvard.string(), game.string()}, game, kinds[0]);
        read_answer(p, p.started);
        const Usage before = usage_of(p.pid);
        const Answer idle = read_answer(p, Clock::now(), 5000, 5000);
        const Usage after = usage_of(p.pid);
        act(p, "c");
        act(p, "x");
        finish(p);
        fs::remove_all(game);
        const double cpu = after.cpu_seconds - before.cpu_seconds;
        const long long wake_ups = after.voluntary - before.voluntary;
        const bool idle_met = cpu < 0.005 && wake_ups == 0 && idle.bytes.empty();
        all_met = all_met && idle_met;
        std::printf("\nIdle 5 s in the page view: CPU %.2f s, %lld wake-ups, %zu bytes written   %s\n", cpu, wake_ups,
                    idle.bytes.size(), idle_met ? "met" : "MISSED");
    }

    std::vector<double> escape;
    std::vector<double> space;
    for (int run = 0; run < 5; ++run) {
        escape.push_back(welcome_key_ms(quorvine, "\x1b"));
        space.push_back(welcome_key_ms(quorvine, " "));
    }
    const bool escape_met = median(escape) <= 100;
    all_met = all_met && escape_met;
    std::printf(
        "Escape on quorvine's welcome screen: the list complete %.2f ms after it (after Space %.2f ms);"
        " target within 100 ms   %s\n",
        median(escape), median(space), escape_met ? "met" : "MISSED");
    std::printf("\n%s\n", all_met ? "All targets met." : "Some targets MISSED.");
    return 0;
}
