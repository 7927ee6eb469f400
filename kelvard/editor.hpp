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
#include "kelvard/catalogue.hpp"
#include "kelvard/host_config.hpp"

namespace kelvard {

/// Everything the editor holds for its run.
struct Editor {
    console::Console& console;
    files::GameDirectory directory;
    HostConfig config;
    int current_page = 1;
    int current_line = 1;
    int line_count = 0;
    std::array<int, page_count + 1> remembered_line{};  ///< per page 1..11
};

/// The whole program on a console: returns through end_program or a failure.
void run_kelvard(console::Console& console, const files::GameDirectory& directory);

/// The game directory from the command line words: joined by blanks,
/// trimmed, a backslash appended.
files::GameDirectory kelvard_directory(const std::vector<std::string>& words);

// The page view (page_view.cpp).
void draw_page(Editor& editor);
void draw_line(Editor& editor, int line, bool highlighted);
/// Label and value of a line of the current page from the cursor on, then
/// blanks to column 79 and a line end.
void render_line(Editor& editor, int line);

/// Enter on a line: the prompt on row 23, the answer stored in the record
/// within the line's limits, the line redrawn (edit_item.cpp).
void edit_item(Editor& editor, int line);

// CONFIG.TXT (report.cpp).
inline constexpr std::string_view report_file_name = "CONFIG.TXT";

struct SettingsReport {
    std::vector<std::string> lines;  ///< without their line ends
    /// Why race names were left blank: RACE.NM could not be read.
    std::optional<base::Failure> names_unread;
};

/// The report of the record, race names read from RACE.NM of the game
/// directory; a name that cannot be read is left blank.
SettingsReport settings_report(const HostConfig& config, const files::GameDirectory& directory);
/// Writes CONFIG.TXT in the game directory; returns why race names were
/// left blank, if they were.
std::optional<base::Failure> write_settings_report(const HostConfig& config, const files::GameDirectory& directory);

/// S: KELVARD.HST, then CONFIG.TXT, under one hold of the game directory's
/// lock, so that two sessions saving at once leave a record and a report
/// of the same settings. Neither file is written when either is anything
/// but a regular file. Returns why the report's race names were left
/// blank, if they were (save.cpp).
std::optional<base::Failure> save_configuration(const HostConfig& config, const files::GameDirectory& directory);

/// The warning told after a save whose report has blank race names.
base::Failure blank_names_warning(const base::Failure& names_unread);

}  // namespace kelvard
