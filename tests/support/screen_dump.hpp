#pragma once
// The cell screen as text for comparisons: rows of text, and rows of colour
// runs kept apart so both stay readable.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/screen.hpp"
#include "console/status_row.hpp"

namespace test {

/// The 25 rows, trailing blanks removed.
std::vector<std::string> screen_rows(const console::Screen& screen);
/// The 25 rows as their glyphs in UTF-8 (line drawing and all), trailing
/// blanks removed.
std::vector<std::string> glyph_rows(const console::Screen& screen);
/// The 25 rows as colour runs ("7/1*80").
std::vector<std::string> colour_rows(const console::Screen& screen);
/// Whether two screens are the same cell for cell, with the cursor and the
/// current colours; the first difference when not.
::testing::AssertionResult same_screen(const console::Screen& actual, const console::Screen& expected);
/// One row in full, 80 bytes.
std::string row(const console::Screen& screen, int number);

/// The status row under the screen as its glyphs in UTF-8, trailing blanks
/// removed; "" where none is shown.
std::string status_text(const std::optional<console::StatusRow>& status);
/// Its colours as a run, "0/3*80"; "" where none is shown.
std::string status_colours(const std::optional<console::StatusRow>& status);

}  // namespace test
