#pragma once
// The cell screen as a terminal takes it: each cell's glyph and rendition
// (terminal colours and attributes) for the palette the terminal can show.

#include <array>

#include "console/screen.hpp"
#include "console/status_row.hpp"

namespace console {

/// A cell's rendition as a terminal takes it: colours as terminal colour
/// numbers (0-15; -1 for the terminal's own) and the attributes.
struct Pen {
    short foreground = -1;
    short background = -1;
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    bool operator==(const Pen&) const = default;
};

/// A cell as the terminal shows it.
struct TerminalCell {
    char32_t glyph = U' ';
    Pen pen;
    bool operator==(const TerminalCell&) const = default;
};

using TerminalFrame = std::array<TerminalCell, screen_rows * screen_columns>;
/// The status row under the screen, as the terminal takes it.
using TerminalRow = std::array<TerminalCell, screen_columns>;

/// How the PC palette reaches a terminal: sixteen colours; eight, with
/// bold for the bright foregrounds; or none (NO_COLOR, or a terminal of
/// fewer than eight colours). Without colour the screen's most common
/// background is plain, every other background reverse video and the
/// bright foregrounds bold, so that every screen reads as its colours meant.
enum class Palette { sixteen, eight, none };

/// The terminal cells that show `screen` in `palette`.
TerminalFrame terminal_frame(const Screen& screen, Palette palette);

/// The terminal cells that show the status row under `screen` in
/// `palette`: without colour by the same rule as the screen, whose most
/// common background stays the plain one.
TerminalRow terminal_row(const StatusRow& row, const Screen& screen, Palette palette);

/// What shows of a cell: a blank shows only its background (and, in reverse
/// video, its foreground and brightness), a character all of its rendition.
bool look_alike(const TerminalCell& a, const TerminalCell& b);

}  // namespace console
