#pragma once
// The states in which kelvard and quorvine wait for a key, reached in tmux
// on a copy of the sample game directory: for the tests that resize, close
// or interrupt the terminal under them.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux.hpp"

namespace test {

using Rows = std::vector<std::string>;

/// A copy of the sample game directory and what it held at the start.
struct Game {
    TempDir dir;
    std::vector<std::string> entries;
    Bytes record;
    Bytes names;
    Game() {
        for (const auto& f : fs::directory_iterator(fs::path(VOSTREL_SOURCE_DIR) / "examples" / "game"))
            fs::copy_file(f.path(), dir / f.path().filename().string());
        entries = folder_entries(dir.path());
        record = read_file(dir / "KELVARD.HST");
        names = read_file(dir / "RACE.NM");
    }
    void expect_untouched(const std::string& what) const {
        EXPECT_EQ(folder_entries(dir.path()), entries) << what << ": no file made, no temporary file left";
        EXPECT_EQ(read_file(dir / "KELVARD.HST"), record) << what;
        EXPECT_EQ(read_file(dir / "RACE.NM"), names) << what;
    }
};

/// A program started in the game directory, with the keys that bring it
/// to the state in which it is left and a text that shows it got there;
/// then a key that the state still answers, and what it shows after it.
struct Waiting {
    const char* what;
    const char* program;
    std::vector<std::string> keys;
    const char* typed;
    const char* shown;
    const char* next_key;
    const char* next_shown;
};

inline const Waiting waiting_states[] = {
    {"kelvard in the page view",
     "kelvard",
     {"PageDown"},
     "",
     "Ground Combat Attack Ratios",
     "PageDown",
     "Ground Combat Defense Ratios"},
    {"kelvard in a number entry",
     "kelvard",
     {"Enter"},
     "12",
     " Recycle rate of colonizing ships 12",
     "3",
     " Recycle rate of colonizing ships 123"},
    {"kelvard in a yes/no question",
     "kelvard",
     {"Down", "Down", "Enter"},
     "",
     "(Yes or No)?",
     "n",
     " Mine fields                       NO"},
    {"quorvine in the race list", "quorvine", {"Space"}, "", "Choose race to change:", "4", "Enter New Long form"},
    {"quorvine in a line entry",
     "quorvine",
     {"Space", "2"},
     "New Kin",
     "Enter New Long form of Race Name ? New Kin",
     "z",
     "Race Name ? New Kinz"},
};

inline void PrintTo(const Waiting& w, std::ostream* out) { *out << w.what; }

inline std::string test_name(const char* what) {
    std::string name;
    for (const char* c = what; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

inline std::string command_line(const Waiting& w, const Game& game) {
    const std::string program = "'" + built_program(w.program).string() + "'";
    return std::string(w.program) == "kelvard" ? program + " '" + game.dir.path().string() + "'" : program;
}

/// Types the keys of `w`, waiting for the program's first screen first.
inline bool bring_to_state(Tmux& tmux, const Waiting& w) {
    const char* first_screen = std::string(w.program) == "kelvard" ? "Host 3.20b" : "favorite key";
    if (!tmux.wait_for_text(first_screen)) return false;
    for (const auto& k : w.keys) {
        tmux.keys({k});
        if (k == "Space" && !tmux.wait_for_text("Choose race to change:")) return false;
    }
    if (*w.typed != '\0') tmux.text(w.typed);
    return tmux.wait_for_text(w.shown);
}

}  // namespace test
