#pragma once
// The keys of the race name editor's screens: the welcome screen and the
// race list. The key loops look keys up here, the race list's key lines are
// drawn from here, and --help and the README list these rows.

#include <array>
#include <string>
#include <string_view>

#include "console/key_table.hpp"
#include "race_names/race_names.hpp"

namespace quorvine {

enum class WelcomeAction { leave };
enum class ListAction { quit, save, rename, undo };

/// The race keys, race 1 first: "1" to "9", then lower-case "a" and "b".
/// Each is compared as a whole key text, so "A", "B" and extended keys
/// choose no race.
inline constexpr std::string_view race_key_text = "123456789ab";
static_assert(race_key_text.size() == race_names::race_count);

/// The race keys one by one: race_keys[r - 1] chooses race r.
inline constexpr std::array<std::string_view, race_names::race_count> race_keys = [] {
    std::array<std::string_view, race_names::race_count> keys;
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = race_key_text.substr(i, 1);
    return keys;
}();

inline constexpr console::KeyBinding<WelcomeAction> welcome_keys[] = {
    {.action = WelcomeAction::leave,
     .description = "leave the welcome screen",
     .label = "any key",
     .takes = console::KeyClass::any},
};

// The hints are the lines under the races, one a row; the status row under
// the screen names the key they leave out.
inline constexpr console::KeyBinding<ListAction> race_list_keys[] = {
    {.keys = race_key_text,
     .action = ListAction::rename,
     .description = "rename race 1 to 11: type the long name, the plural name and the adjective, each ended by Enter "
                    "(at most 30, 20 and 12 characters; Enter alone or one character keeps the old name; put a name "
                    "with a comma in double quotes)",
     .label = "1 to 9, a, b"},
    {"Ss", ListAction::save, "save RACE.NM and quit", {0, "S : Save Data and Quit"}},
    {"Q", ListAction::quit, "quit without saving (upper case only)", {0, "Q : Quit ( don't save )"}},
    {.keys = "Uu",
     .action = ListAction::undo,
     .description = "take back the last renaming: that race's three names as they were; again and again back to "
                    "the names as they were read, then the bell rings",
     .status_hint = "U undo"},
};

/// The Keys section of --help: each screen's table under its heading.
std::string key_help();

}  // namespace quorvine
