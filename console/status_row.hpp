#pragma once
// The row under the screen: one line of text in one colour that a window
// of 26 rows or more shows below the 25 of the screen. It is no part of
// the screen: nothing written to the screen reaches it, and a window of 25
// rows never shows it. The program says what it holds; the backend shows
// it where there is room.

#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace console {

/// The row it stands on, the first under the screen.
inline constexpr int status_row = screen_rows + 1;

struct StatusRow {
    std::string text;  ///< at most 80 bytes, each shown as its code page 437 glyph
    Colours colours;
    bool operator==(const StatusRow&) const = default;

    /// The cell at `column` (1-80): the byte there, or a blank after the
    /// text, in the row's colours.
    [[nodiscard]] Cell cell(int column) const {
        const auto at = static_cast<std::size_t>(column - 1);
        return {at < text.size() ? static_cast<unsigned char>(text[at]) : static_cast<unsigned char>(' '), colours};
    }
};

/// Code page 437's middle dot, between the parts of a rule on the row.
inline constexpr std::string_view status_dot = " \xFA ";

/// A status row's text: `before`, the game directory `directory` (the
/// current one when empty) cut at its start to the room the rest leaves,
/// two blanks and `after`, and `keys` at the end, so that they end at
/// column 79.
std::string status_text(std::string_view before, std::string_view directory, std::string_view after,
                        std::string_view keys);

}  // namespace console
