#pragma once
// The configuration editor: start-up, the page view and its key loop, and
// the operations that draw, edit and save from it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "console/console.hpp"
#include "files/game_directory.hpp"
#include "kelvard/host_config.hpp"
#include "kelvard/settings.hpp"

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

}  // namespace kelvard
