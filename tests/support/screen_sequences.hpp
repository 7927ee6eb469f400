#pragma once
// Screens for a backend or a frame writer to show one after the other,
// so that a test can read the terminal back against each of them.

#include <vector>

#include "console/screen.hpp"

namespace test {

/// Every byte in every colour pair, blinking or not; then `phases` screens
/// of random changes (a few hundred cells every third one, a few cells the
/// others) with a bar across a row, a cleared screen after the seventh; a
/// cleared screen last; the cursor somewhere else each time. `seed` picks
/// the changes.
std::vector<console::Screen> screens_to_show(int phases, unsigned seed);

}  // namespace test
