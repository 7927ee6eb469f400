#pragma once
// The shape both pages for the players share: one self-contained HTML5
// document, its style inline, no script and nothing it loads (a policy in
// the page itself refuses both), that follows the reader's light or dark
// preference, fits a phone and prints on A4.

#include <span>
#include <string>
#include <string_view>

namespace html {

struct Page {
    std::string_view title;  ///< the window's title, as text (escaped here)
    std::string_view style;  ///< the page's own rules, after the shared ones
    std::string body;        ///< HTML
};

/// The whole document: doctype, head (character set, phone viewport,
/// the policy, the title, the style sheet) and the body.
std::string document(const Page& page);

/// A table that scrolls sideways inside itself on a narrow screen, so the
/// page never does; a region the keyboard can reach, named `label` (text).
std::string scroll_box(std::string_view label, std::string_view table);

/// A colour of the pages by what it shows, in the light scheme (also in
/// print) and in the dark one; the style sheet names it var(--ROLE).
struct Colour {
    std::string_view role;
    std::string_view light;
    std::string_view dark;
};

std::span<const Colour> colours();

}  // namespace html
