#pragma once
// The configuration editor: start-up, the page view and its key loop, and
// the operations that draw, edit and save from it.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "console/console.hpp"
#include "files/game_directory.hpp"
#include "kelvard/host_config.hpp"
#include "kelvard/settings.hpp"
#include "kelvard/undo.hpp"

namespace kelvard {

/// Everything the editor holds for its run.
struct Editor {
    console::Console& console;
    files::GameDirectory directory;
    HostConfig config;
    /// KELVARD.HST as the session read it (nothing when there was none), to
    /// tell at S whether another program saved it meanwhile.
    std::optional<HostConfig> as_read = {};
    int current_page = 1;
    int current_line = 1;
    std::array<int, page_count + 1> remembered_line{};  ///< per page 1..11
    /// The changes since the record was read, for U.
    UndoHistory undo = {};

    /// The number of lines on the current page: the limit of Down.
    [[nodiscard]] int line_count() const { return page(current_page).line_count(); }
};

/// The whole program on a console: returns through end_program or a failure.
void run_kelvard(console::Console& console, const files::GameDirectory& directory);

// The page view (page_view.cpp).
void draw_page(const Editor& editor);
void draw_line(const Editor& editor, int line, bool highlighted);
/// Label and value of a line of the current page from the cursor on, then
/// blanks to column 79 and a line end.
void render_line(const Editor& editor, int line);
/// Line `line` of page `page` highlighted, on that page drawn whole.
void show_line(Editor& editor, int page, int line);
/// The line of the current page on a row of the screen; 0 on a row without one.
int line_on_row(const Editor& editor, int row);

/// Enter on a line of the current page: the prompt on row 23, the answer
/// stored in the record within the line's limits, the line redrawn
/// highlighted (edit_item.cpp).
void edit_item(Editor& editor, int line);

/// F1 or ?: a panel over the page that explains the highlighted line; any
/// key closes it, leaving the screen as it was (help_panel.cpp).
void explain_line(Editor& editor);

/// /: the search over the settings by label or name; Enter goes to the
/// chosen setting's page and line, Escape changes nothing (search_panel.cpp).
void open_search(Editor& editor);

/// Runs `change` of the record, made on the highlighted line, as one step
/// that U takes back (undo.cpp).
void undoable(Editor& editor, const std::function<void()>& change);
/// U: the record as it was before the last change, shown on that change's
/// page and line; the bell once no change is left (undo.cpp).
void undo_last_change(Editor& editor);

/// How the status row under the help bar names keys: those the help bar
/// leaves out, or none while a panel or a message has the keys.
enum class StatusKeys { named, left_out };
/// The status row, where the window has one: the page, the game directory,
/// how many settings differ from the record as it was read or last saved,
/// and keys (status_line.cpp).
void show_status(const Editor& editor, StatusKeys keys = StatusKeys::named);
/// The status row while Enter asks for a setting: what the answer takes.
void show_entry_status(const Editor& editor, const Setting& setting);

}  // namespace kelvard
