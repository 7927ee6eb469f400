#pragma once
// The editor's colours by what they show, foreground on background, in the
// PC text palette (0 black, 1 blue, 2 green, 3 cyan, 4 red, 7 grey, 10 light
// green, 12 light red, 14 yellow, 15 white).
//
// A terminal without colours shows the most common background plain, every
// other background reversed and bright foregrounds bold. The panels are
// grey and what stands out in them is blue: whichever of the two covers more
// of the screen, the other shows reversed, so a panel stands apart from the
// page and the chosen match from the other matches. The status row under
// the help bar shows reversed like it, but never bold.

#include "console/console.hpp"

namespace kelvard::colour {

using console::ColourPair;

inline constexpr ColourPair screen{1, 1};       ///< the empty screen the page is drawn on
inline constexpr ColourPair title{14, 1};       ///< the header and the page title
inline constexpr ColourPair page{7, 1};         ///< the page lines, and row 23 between prompts
inline constexpr ColourPair highlighted{7, 4};  ///< the line Enter changes: a bar 79 columns wide
inline constexpr ColourPair help_bar{14, 2};    ///< row 25
inline constexpr ColourPair status_line{0, 3};  ///< row 26, where the window has one
inline constexpr ColourPair prompt{10, 0};      ///< row 23 while a setting is asked for
/// The answer typed behind a prompt: a foreground alone, on the prompt's background.
inline constexpr console::Foreground entry{12};
inline constexpr ColourPair saved_message{15, 4};      ///< after S
inline constexpr ColourPair cancelled_message{14, 4};  ///< after C
inline constexpr ColourPair ended{7, 0};               ///< the screen given back to the shell

inline constexpr ColourPair panel{0, 7};          ///< the text of a panel over the page
inline constexpr ColourPair panel_frame{15, 7};   ///< a panel's frame and its title
inline constexpr ColourPair panel_caption{1, 7};  ///< what a panel's rows and columns hold
inline constexpr ColourPair report_text{7, 0};    ///< a line of CONFIG.TXT, shown as the file holds it
inline constexpr ColourPair search_text{14, 1};   ///< the text being searched for
inline constexpr ColourPair chosen_match{15, 1};  ///< the match Enter goes to

}  // namespace kelvard::colour
