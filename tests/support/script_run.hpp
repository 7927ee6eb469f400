#pragma once
// Running a program's scripting options in a test: the command as a Script
// of that program, its streams captured.

#include <initializer_list>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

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

/// The program's run_script on the game directory `dir`, with `input` as
/// standard input.
template <typename Script>
Outcome run_script(int (*run)(const Script&, const files::GameDirectory&, std::istream&, std::ostream&, std::ostream&),
                   const Script& script, const TempDir& dir, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run(script, dir.game_directory(), in, out, err);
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

}  // namespace test
