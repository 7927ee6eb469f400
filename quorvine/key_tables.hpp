#pragma once
// The keys of the race name editor's screens: the welcome screen and the
// race list. The key loops look keys up here, and --help and the README
// list these rows.

#include <string>

#include "console/key_table.hpp"

namespace quorvine {

enum class WelcomeAction { leave };
enum class ListAction { quit, save, rename };

inline constexpr console::KeyBinding<WelcomeAction> welcome_keys[] = {
    {.action = WelcomeAction::leave,
     .description = "leave the welcome screen",
     .label = "any key",
     .takes = console::KeyClass::any},
};

// The race keys are those of race_keys, race 1 first.
inline constexpr console::KeyBinding<ListAction> race_list_keys[] = {
    {.keys = "123456789ab",
     .action = ListAction::rename,
     .description = "rename race 1 to 11: type the long name, the plural name and the adjective, each ended by Enter "
                    "(at most 30, 20 and 12 characters; Enter alone or one character keeps the old name; put a name "
                    "with a comma in double quotes)",
     .label = "1 to 9, a, b"},
    {"Ss", ListAction::save, "save RACE.NM and quit"},
    {"Q", ListAction::quit, "quit without saving (upper case only)"},
};

/// The Keys section of --help: each screen's table under its heading.
std::string key_help();

}  // namespace quorvine
