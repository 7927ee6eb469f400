#include "console/status_row.hpp"

#include "text/fitting.hpp"

namespace console {

std::string status_text(std::string_view before, std::string_view directory, std::string_view after,
                        std::string_view keys) {
    constexpr std::string_view gap = "  ";
    // The keys end at column 79, as the text begins at column 2.
    const std::string key_text = keys.empty() ? "" : std::string(keys) + " ";
    // At least a gap before the keys.
    const std::size_t taken = before.size() + gap.size() + after.size() + gap.size() + key_text.size();
    const std::size_t room = screen_columns > taken ? screen_columns - taken : 0;
    // The directory takes what is left, and keeps its end where it is cut.
    const std::string_view shown = directory.empty() ? "current directory" : directory;
    std::string line = std::string(before) + text::end_that_fits(shown, room) + std::string(gap) + std::string(after);
    line.resize(screen_columns - key_text.size(), ' ');
    return line + key_text;
}

}  // namespace console
