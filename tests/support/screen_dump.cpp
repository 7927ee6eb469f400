#include "tests/support/screen_dump.hpp"

namespace test {

std::vector<std::string> screen_rows(const console::Screen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= console::screen_rows; ++r) {
        std::string text = screen.row_text(r);
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

std::vector<std::string> colour_rows(const console::Screen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= console::screen_rows; ++r) rows.push_back(screen.row_colours(r));
    return rows;
}

std::string row(const console::Screen& screen, int number) { return screen.row_text(number); }

}  // namespace test
