#pragma once
// The editor's colours by what they show, foreground on background, in the
// PC text palette (1 blue, 2 green, 4 red, 7 grey, 10 light green, 12 light
// red, 14 yellow, 15 white).

#include "console/console.hpp"

namespace kelvard::colour {

using console::ColourPair;

inline constexpr ColourPair screen{1, 1};       ///< the empty screen the page is drawn on
inline constexpr ColourPair title{14, 1};       ///< the header and the page title
inline constexpr ColourPair page{7, 1};         ///< the page lines, and row 23 between prompts
inline constexpr ColourPair highlighted{7, 4};  ///< the line Enter changes: a bar 79 columns wide
inline constexpr ColourPair help_bar{14, 2};    ///< row 25
inline constexpr ColourPair prompt{10, 0};      ///< row 23 while a setting is asked for
/// The answer typed behind a prompt: a foreground alone, on the prompt's background.
inline constexpr int entry = 12;
inline constexpr ColourPair saved_message{15, 4};      ///< after S
inline constexpr ColourPair cancelled_message{14, 4};  ///< after C
inline constexpr ColourPair ended{7, 0};               ///< the screen given back to the shell

}  // namespace kelvard::colour
