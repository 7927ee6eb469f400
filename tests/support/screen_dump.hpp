#pragma once
// The cell screen as text for comparisons: rows of text, and rows of colour
// runs kept apart so both stay readable.

#include <string>
#include <vector>

#include "console/screen.hpp"

namespace test {

/// The 25 rows, trailing blanks removed.
std::vector<std::string> screen_rows(const console::Screen& screen);
/// The 25 rows as colour runs ("7/1*80").
std::vector<std::string> colour_rows(const console::Screen& screen);
/// One row in full, 80 bytes.
std::string row(const console::Screen& screen, int number);

}  // namespace test
