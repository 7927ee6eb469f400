#pragma once
// Running a program's scripting options in a test: the command as a Script
// of that program, its streams captured.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "files/game_directory.hpp"
#include "script/script_lines.hpp"
#include "tests/support/temp_dir.hpp"

namespace test {

/// What a command ended with and printed.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

/// Standard input holding `text`: a descriptor on a file in memory, closed
/// at the end of its scope.
class Input {
public:
    explicit Input(const std::string& text) : fd_(::memfd_create("standard input", MFD_CLOEXEC)) {
        EXPECT_EQ(::write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        EXPECT_EQ(::lseek(fd_, 0, SEEK_SET), 0);
    }
    ~Input() { ::close(fd_); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    [[nodiscard]] int fd() const { return fd_; }

private:
    int fd_;
};

/// A program's run_script: the game directory, the descriptor of standard
/// input, and the streams it prints on.
template <typename Script>
using RunScript = int (*)(const Script&, const files::GameDirectory&, int, std::ostream&, std::ostream&);

/// The program's run_script on the game directory `dir`, with `input` as
/// standard input.
template <typename Script>
Outcome run_script(RunScript<Script> run, const Script& script, const TempDir& dir, const std::string& input = "") {
    const Input in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run(script, dir.game_directory(), in.fd(), out, err);
    return {status, out.str(), err.str()};
}

/// A command of --set options, one an assignment.
template <typename Script>
Script setting(std::initializer_list<std::string> assignments) {
    Script s;
    for (const auto& a : assignments) s.changes.push_back({script::Change::Source::set, a});
    return s;
}

/// A command of one --apply option.
template <typename Script>
Script applying(const std::string& file) {
    Script s;
    s.changes.push_back({script::Change::Source::apply, file});
    return s;
}

/// A refused command: its --set values, the text of an --apply file
/// (none when empty) and the fault lines it must print.
struct Refusal {
    std::vector<std::string> assignments;
    std::string file;
    std::string faults;
};

/// Runs each refused command on a game directory that `write_game` fills
/// and on an empty one, as it is and with --dry-run, with the --apply file
/// named `file_name` in the current directory: status 2, the fault lines
/// on standard error, nothing on standard output, nothing written.
template <typename Script>
void expect_refused(RunScript<Script> run, const std::vector<Refusal>& refusals, const std::string& file_name,
                    const std::function<void(const TempDir&)>& write_game) {
    for (const bool dry_run : {false, true}) {
        for (const bool with_game : {true, false}) {
            for (const Refusal& r : refusals) {
                TempDir dir;
                if (with_game) write_game(dir);
                Script script = setting<Script>({});
                script.dry_run = dry_run;
                for (const auto& a : r.assignments) script.changes.push_back({script::Change::Source::set, a});
                TempDir elsewhere;
                if (!r.file.empty()) {
                    write_file(elsewhere / file_name, r.file);
                    script.changes.push_back({script::Change::Source::apply, file_name});
                }
                const auto before = folder_contents(dir.path());
                CurrentDirectory cd(elsewhere.path());
                const Outcome o = run_script(run, script, dir);
                EXPECT_EQ(o.status, 2) << r.faults;
                EXPECT_EQ(o.err, r.faults);
                EXPECT_EQ(o.out, "");
                EXPECT_EQ(folder_contents(dir.path()), before) << r.faults;
            }
        }
    }
}

}  // namespace test
