#pragma once
// The race name editor's colours by what they show: foregrounds alone in
// the PC text palette (7 grey, 10 light green, 12 light red, 14 yellow,
// 15 white; 16 + n blinks), on the black background the screen keeps, for
// the editor never sets one.

#include "console/console.hpp"

namespace quorvine::colour {

using console::Foreground;

inline constexpr Foreground plain{7};           ///< the screen given back to the shell
inline constexpr Foreground title{14};          ///< the welcome screen's first two lines
inline constexpr Foreground text{10};           ///< the welcome text, and the key lines under the races
inline constexpr Foreground race_key{15};       ///< a race's key and its " : "
inline constexpr Foreground long_name{10};      ///< the long names, and what is typed for one
inline constexpr Foreground plural{14};         ///< the plural names, and what is typed for one
inline constexpr Foreground adjective{12};      ///< the adjectives, and what is typed for one
inline constexpr Foreground choose_prompt{23};  ///< "Choose race to change: ", grey and blinking (16 + 7)
inline constexpr Foreground entry_label{15};    ///< the label before each entry

/// Row 26, where the window has one: light cyan, which nothing on the
/// screen has, on the same black; bold without colours. The row is no part
/// of the screen, so its colours are given whole.
inline constexpr console::ColourPair status_line{11, 0};

}  // namespace quorvine::colour
