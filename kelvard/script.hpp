#pragma once
// kelvard without the screen: every setting read, compared with its
// default or with another game, or changed by name, for scripts and cron.
// Changes are checked all together before anything is written, refused
// rather than clamped, and saved exactly as S saves them; a change needs
// the game's KELVARD.HST, or --defaults to start a new game.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/game_directory.hpp"
#include "script/script_lines.hpp"

namespace kelvard {

/// How --list, --get and --diff print: NAME=VALUE lines, one JSON
/// document, or the rules page (--list and --diff only).
enum class Format { text, json, html };

/// The format a --format value names ("text", "json", "html"); nothing for any other.
std::optional<Format> format_named(std::string_view name);

/// What a command asks of kelvard, from its options.
struct Script {
    bool list = false;                         ///< every setting as NAME=VALUE
    std::vector<std::string> get = {};         ///< these settings' values, in the order asked
    bool diff = false;                         ///< the settings that differ from their defaults
    bool defaults = false;                     ///< start from the built-in defaults, as D does
    std::vector<script::Change> changes = {};  ///< --set, --apply and --reset, in the order given
    bool report = false;                       ///< CONFIG.TXT again from KELVARD.HST
    bool restore = false;                      ///< KELVARD.BAK back, and CONFIG.TXT of it
    Format format = Format::text;              ///< --format, or --json
    bool dry_run = false;                      ///< print each change a change would make, write nothing
    /// --diff=OTHER: the game directory, as typed, to compare with instead of the defaults.
    std::optional<std::string> diff_with = std::nullopt;
};

/// Why the options cannot go together (for the usage fault); nothing when they can.
std::optional<std::string> script_usage_fault(const Script& script);

/// Runs the command on the game directory: reads the descriptor `in` for "--apply -",
/// prints on `out`, tells faults and failures on `err`. Returns the exit
/// status: 0 done, 1 a file failure (a change to a game without
/// KELVARD.HST among them), 2 a refused setting or value (nothing written).
int run_script(const Script& script, const files::GameDirectory& directory, int in, std::ostream& out,
               std::ostream& err);

}  // namespace kelvard
