// Line entry: "? ", the typed line echoed, then the entry is taken from it.
// Leading blanks and tabs are skipped; a double quote first takes the text
// up to the next one as typed, so a name may hold a comma; otherwise the
// text goes up to a comma or the end, less trailing blanks. Anything but
// blanks after that (a tab included) is answered with "Redo from start" and
// a new "? ".

#include <optional>
#include <vector>

#include "console/console.hpp"
#include "console/keys.hpp"

namespace console {

namespace {

constexpr std::size_t longest_line = 255;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

/// The entry of a typed line, or nothing when it must be typed again.
std::optional<std::string> parse_entry(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    std::string value;
    std::size_t rest;
    if (i < line.size() && line[i] == '"') {
        const auto close = line.find('"', i + 1);
        if (close == std::string::npos) {
            value = line.substr(i + 1);
            rest = line.size();
        } else {
            value = line.substr(i + 1, close - i - 1);
            rest = close + 1;
        }
    } else {
        const auto comma = line.find(',', i);
        rest = comma == std::string::npos ? line.size() : comma;
        value = line.substr(i, rest - i);
        while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    // After the entry only blanks may follow; a tab there is typed again.
    for (std::size_t j = rest; j < line.size(); ++j) {
        if (line[j] != ' ') return std::nullopt;
    }
    return value;
}

/// Where an echoed character stands, so Backspace can blank it even after
/// the screen scrolled.
struct EchoPosition {
    int row;
    int column;
    long scrolls;
};

}  // namespace

std::string Console::read_line() {
    for (;;) {
        write_text("? ");
        std::string line;
        std::vector<EchoPosition> echoed;
        for (;;) {
            const std::string key = wait_key();
            if (key == key::enter) break;
            if (key == key::backspace) {
                if (line.empty()) continue;
                line.pop_back();
                const EchoPosition at = echoed.back();
                echoed.pop_back();
                const int row = at.row - static_cast<int>(screen_.scroll_count() - at.scrolls);
                if (row >= 1) {
                    move_cursor(row, at.column);
                    screen_.put(' ');
                    move_cursor(row, at.column);
                }
                continue;
            }
            if (key.size() != 1) continue;  // extended keys do nothing here
            const auto byte = static_cast<unsigned char>(key[0]);
            if (byte < 32 && key != key::tab) continue;
            if (line.size() >= longest_line) {
                beep();
                continue;
            }
            line += key;
            write_text(key);
            echoed.push_back({cursor_row(), cursor_column() - 1, screen_.scroll_count()});
        }
        line_end();
        if (auto entry = parse_entry(line)) return *entry;
        write_line("Redo from start");
    }
}

}  // namespace console
