#pragma once
// quorvine without the screen: the names of the eleven races listed, or
// changed by race and field, for scripts and cron. Names are UTF-8 on the
// command line and in files, code page 437 bytes in RACE.NM; every change
// is checked before anything is written, and made only in a game: a folder
// that holds RACE.NM or KELVARD.HST.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "files/game_directory.hpp"
#include "script/script_lines.hpp"

namespace quorvine {

/// What a command asks of quorvine, from its options.
struct Script {
    bool list = false;                         ///< every race's three names
    std::vector<script::Change> changes = {};  ///< --set and --apply, in the order given
    bool restore = false;                      ///< RACE.BAK back
    bool json = false;                         ///< one JSON document instead of lines
    bool dry_run = false;                      ///< print each change a change would make, write nothing
};

/// Why the options cannot go together (for the usage fault); nothing when they can.
std::optional<std::string> script_usage_fault(const Script& script);

/// Runs the command on RACE.NM of the game directory: reads the descriptor
/// `in` for "--apply -", prints on `out`, tells faults and failures on `err`.
/// Returns the exit status: 0 done, 1 a file failure, 2 a refused change
/// (nothing written).
int run_script(const Script& script, const files::GameDirectory& directory, int in, std::ostream& out,
               std::ostream& err);

/// A stored field as --list shows it: each byte as its code page 437 glyph
/// in UTF-8, the blanks at its end removed. Byte 0 shows as a blank, as on
/// the screen, so a field filled with zeros lists as empty.
std::string listed_text(std::string_view field);

/// Why a text cannot be stored.
struct Refusal {
    std::string reason;
};

/// UTF-8 text as the bytes of a field `width` wide: each character as its
/// code page 437 byte, blanks at the end left out (the field is filled with
/// them anyway). Refused: text that is not UTF-8, a control character, a
/// character with no code page 437 form, or more characters than `width`.
std::variant<std::string, Refusal> field_bytes(std::string_view text, std::size_t width);

}  // namespace quorvine
