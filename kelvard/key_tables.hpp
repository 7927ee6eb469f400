#pragma once
// The keys of each of the editor's screens: the page view, the help panel
// and the search. The key loops look keys up here, the help bar and the
// search's line of hints are drawn from here, and --help and the README
// list these rows.

#include <string>

#include "console/key_table.hpp"

namespace kelvard {

using console::KeyBinding;
using console::KeyClass;

enum class PageAction { page_up, page_down, line_up, line_down, edit, explain, find, defaults, undo, save, cancel };
enum class PanelAction { close };
enum class SearchAction { type, erase, choose_up, choose_down, go, back };

// The hints are the help bar on row 25, column 1 on: offset n is column n + 1.
// The keys it leaves out are named on the status row under it.
inline constexpr KeyBinding<PageAction> page_view_keys[] = {
    {"<PgUp>",
     PageAction::page_up,
     "previous page (the eleven pages wrap around; each page remembers its highlighted line)",
     {34, "<Page Up>"}},
    {"<PgDn>", PageAction::page_down, "next page", {44, "<Page Down>"}},
    {"<Up>", PageAction::line_up, "highlight the line above", {13, "<Arrow keys>"}},
    {"<Down>", PageAction::line_down, "highlight the line below", {13, "<Arrow keys>"}},
    {"<Enter>",
     PageAction::edit,
     "change the highlighted setting: Y or N, or a number then Enter (a number beyond the line's limits is set to "
     "the nearer limit, Enter alone stores the lower limit; above 32000 the bell rings and the entry starts again)",
     {26, "<Enter>"}},
    {.keys = "<F1>?",
     .action = PageAction::explain,
     .description =
         "explain the highlighted setting in a panel: its name, kind, limits, default, value and CONFIG.TXT line",
     .status_hint = "F1 help"},
    {.keys = "/",
     .action = PageAction::find,
     .description = "find a setting by a part of its label or name",
     .status_hint = "/ find"},
    {"Dd", PageAction::defaults, "fill in the built-in defaults (written only on S)", {1, "<D>efaults"}},
    {.keys = "Uu",
     .action = PageAction::undo,
     .description = "take back the last change (a setting, or a whole D), showing its page and line; again and "
                    "again back to the record as it was read, then the bell rings",
     .status_hint = "U undo"},
    {"Ss", PageAction::save, "save KELVARD.HST, write CONFIG.TXT, and quit", {56, "<S>ave"}},
    {"Cc", PageAction::cancel, "quit without writing anything", {63, "<C>ancel"}},
};

/// The help bar fills row 25.
inline constexpr int help_bar_row = 25;
inline constexpr int help_bar_width = 80;

inline constexpr KeyBinding<PanelAction> help_panel_keys[] = {
    {.action = PanelAction::close,
     .description = "close the panel; the page is as it was",
     .label = "any key",
     .takes = KeyClass::any},
};

inline constexpr KeyBinding<SearchAction> search_keys[] = {
    {.action = SearchAction::type,
     .description = "add it to the text: the settings whose label or name holds the text (letter case ignored) are "
                    "listed with their pages, first those that begin with it, then those with a word that begins "
                    "with it, then the others, each in page order",
     .label = "a character",
     .takes = KeyClass::printable},
    {"<Bs>", SearchAction::erase, "take back the last character"},
    {"<Up>", SearchAction::choose_up, "choose the match above", {0, "Up, Down choose"}},
    {"<Down>", SearchAction::choose_down, "choose the match below", {0, "Up, Down choose"}},
    {"<Enter>",
     SearchAction::go,
     "go to the chosen setting: its page, with its line highlighted",
     {18, "Enter goes there"}},
    {"<Esc>", SearchAction::back, "back to the page as it was", {37, "Escape back"}},
};

/// The Keys section of --help: every screen's table under its heading.
std::string key_help();

}  // namespace kelvard
