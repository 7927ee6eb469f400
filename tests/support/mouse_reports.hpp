#pragma once
// Mouse reports as a terminal sends them in the SGR encoding: for the key
// scripts of the scripted console, for a terminal's input and for the
// benchmark. Rows and columns count from 1.

#include <string>

namespace test {

/// ESC [ < button ; column ; row, then M for a press or m for a release.
inline std::string sgr_report(int button, int row, int column, bool press = true) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) +
           (press ? "M" : "m");
}

/// A click of the first button: its press and its release.
inline std::string click(int row, int column) { return sgr_report(0, row, column) + sgr_report(0, row, column, false); }

/// A turn of the wheel, away from the user (up) or towards (down).
inline std::string wheel_up(int row, int column) { return sgr_report(64, row, column); }
inline std::string wheel_down(int row, int column) { return sgr_report(65, row, column); }

}  // namespace test
