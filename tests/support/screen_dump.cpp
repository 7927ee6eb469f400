/*
 * Turns a console::Screen into strings that tests can compare or print: raw row text, the same
 * rows as UTF-8 glyphs through the CP437 table, and the screen's own colour strings per row.
 * same_screen checks the rows from the top, text before colours, then the cursor and the current
 * colours, and stops at the first difference. The status helpers give the same forms for the
 * optional status row.
 */
#include "tests/support/screen_dump.hpp"

#include "text/cp437.hpp"

namespace test {

std::vector<std::string> screen_rows(const console::Screen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= console::screen_rows; ++r) {
        std::string text = screen.row_text(r);
        // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row
        // becomes empty.
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

std::vector<std::string> glyph_rows(const console::Screen& screen) {
    std::vector<std::string> rows;
    // Going through screen_rows trims trailing blanks before conversion.
    for (std::string text : screen_rows(screen)) {
        std::string glyphs;
        // Each byte is cast to unsigned char first, so bytes above 127 are not looked up as
        // negative values.
        for (char c : text) glyphs += text::cp437_utf8(static_cast<unsigned char>(c));
        rows.push_back(glyphs);
    }
    return rows;
}

std::vector<std::string> colour_rows(const console::Screen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= console::screen_rows; ++r) rows.push_back(screen.row_colours(r));
    return rows;
}

::testing::AssertionResult same_screen(const console::Screen& actual, const console::Screen& expected) {
    for (int r = 1; r <= console::screen_rows; ++r) {
        // Full rows are compared, trailing blanks included.
        if (actual.row_text(r) != expected.row_text(r))
            return ::testing::AssertionFailure() << "row " << r << " reads\n\"" << actual.row_text(r) << "\"\nnot\n\""
                                                 << expected.row_text(r) << "\"";
        if (actual.row_colours(r) != expected.row_colours(r))
            return ::testing::AssertionFailure()
                   << "row " << r << " is coloured " << actual.row_colours(r) << ", not " << expected.row_colours(r);
    }
    if (actual.cursor_row() != expected.cursor_row() || actual.cursor_column() != expected.cursor_column())
        return ::testing::AssertionFailure()
               << "the cursor stands at " << actual.cursor_row() << "," << actual.cursor_column() << ", not "
               << expected.cursor_row() << "," << expected.cursor_column();
    if (!(actual.colours() == expected.colours())) return ::testing::AssertionFailure() << "the current colours differ";
    return ::testing::AssertionSuccess();
}

std::string row(const console::Screen& screen, int number) { return screen.row_text(number); }

std::string status_text(const std::optional<console::StatusRow>& status) {
    if (!status) return {};
    std::string text = status->text;
    // Trimmed the same way as screen rows, so a blank status row gives "".
    text.erase(text.find_last_not_of(' ') + 1);
    std::string glyphs;
    for (char c : text) glyphs += text::cp437_utf8(static_cast<unsigned char>(c));
    return glyphs;
}

std::string status_colours(const std::optional<console::StatusRow>& status) {
    if (!status) return {};
    const console::Colours c = status->colours;
    // A single run over the whole width: foreground 7 blinking on background 1 gives "7+b/1*80"
    // with screen_columns at 80.
    return std::to_string(c.foreground) + (c.blink ? "+b" : "") + "/" + std::to_string(c.background) + "*" +
           std::to_string(console::screen_columns);
}

}  // namespace test
