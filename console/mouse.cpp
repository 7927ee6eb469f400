/*
 * Carries mouse events as five-byte key texts and reads the terminal's mouse reports. MouseReport
 * gathers a report one character at a time through take until it is complete; event then reads it
 * by its encoding. Both encodings go through action_of_button and on_screen, so a press of the
 * first button or a wheel turn within the screen is all that comes out. mouse_event checks a key
 * text the same way before it yields an event.
 */
#include "console/mouse.hpp"

#include <array>
#include <charconv>

#include "console/screen.hpp"

namespace console {

namespace {

// No PC scan code is 255: the second byte tells a mouse event from an extended key.
constexpr char mouse_mark = '\xff';
// NUL, the mark, the action, the row and the column, one byte each.
constexpr std::size_t mouse_key_size = 5;

// The button number of a report: its low bits the button, then a bit each
// for Shift, Meta and Control (which change nothing here), a drag, the wheel.
constexpr int modifier_bits = 4 | 8 | 16;
constexpr int drag_bit = 32;
constexpr int first_button = 0;
constexpr int x10_release = 3;
constexpr int wheel_up_button = 64;
constexpr int wheel_down_button = 65;

// "button;column;row" and the final letter; longer is no report.
constexpr std::size_t longest_sgr_report = 24;
constexpr int x10_offset = 32;

std::optional<MouseAction> action_of_button(int button) {
    // A report with the drag bit set reports motion and gives no event.
    if ((button & drag_bit) != 0) return std::nullopt;
    // Modifier bits are masked off first: Shift with the wheel turning up is 68, and 68 with bits
    // 4, 8 and 16 cleared is 64.
    switch (button & ~modifier_bits) {
        case first_button: return MouseAction::click;
        case wheel_up_button: return MouseAction::wheel_up;
        case wheel_down_button: return MouseAction::wheel_down;
        default: return std::nullopt;
    }
}

bool on_screen(int row, int column) {
    return row >= 1 && row <= screen_rows && column >= 1 && column <= screen_columns;
}

/// The three numbers of an SGR report and its final letter.
std::optional<std::array<int, 3>> sgr_numbers(std::string_view text) {
    std::array<int, 3> numbers{};
    const char* at = text.data();
    // A complete report always ends in its letter, so end stops just before it and the numbers are
    // read up to there.
    const char* end = text.data() + text.size() - 1;  // the final letter
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto [next, error] = std::from_chars(at, end, numbers[i]);
        // A missing number, or one too large for an int, refuses the report.
        if (error != std::errc{} || next == at) return std::nullopt;
        at = next;
        if (i + 1 < numbers.size()) {
            if (at == end || *at != ';') return std::nullopt;
            ++at;
        }
    }
    // Any character left between the third number and the letter refuses the report.
    if (at != end) return std::nullopt;
    return numbers;
}

}  // namespace

std::string mouse_key(const MouseEvent& event) {
    // The action goes in as its value 1 to 3; the row and column go in as single bytes.
    return {'\0', mouse_mark, static_cast<char>(event.action), static_cast<char>(event.row),
            static_cast<char>(event.column)};
}

std::optional<MouseEvent> mouse_event(std::string_view key) {
    if (key.size() != mouse_key_size || key[0] != '\0' || key[1] != mouse_mark) return std::nullopt;
    const auto action = static_cast<unsigned char>(key[2]);
    const int row = static_cast<unsigned char>(key[3]);
    const int column = static_cast<unsigned char>(key[4]);
    // An action outside 1 to 3, or a place off the screen, makes the text no event.
    if (action < static_cast<unsigned char>(MouseAction::click) ||
        action > static_cast<unsigned char>(MouseAction::wheel_down) || !on_screen(row, column))
        return std::nullopt;
    return MouseEvent{static_cast<MouseAction>(action), row, column};
}

bool MouseReport::take(char32_t c) {
    if (complete_) return false;
    if (encoding_ == MouseEncoding::x10) {
        // Each x10 byte must fit in a byte and be at least 32, since it stands for a number plus
        // 32.
        if (c < x10_offset || c > 255) return false;
        text_ += static_cast<char>(c);
        complete_ = text_.size() == 3;
        return true;
    }
    const bool number_part = (c >= '0' && c <= '9') || c == ';';
    if (!number_part && c != 'M' && c != 'm') return false;
    // Once 24 characters are gathered without a final letter, no more are taken.
    if (text_.size() == longest_sgr_report) return false;
    text_ += static_cast<char>(c);
    // An M or m completes the report; a digit or ";" leaves it open.
    complete_ = !number_part;
    return true;
}

std::optional<MouseEvent> MouseReport::event() const {
    if (!complete_) return std::nullopt;
    int button = 0;
    int column = 0;
    int row = 0;
    if (encoding_ == MouseEncoding::x10) {
        // Bytes 32, 33, 33 give button 0 at column 1, row 1: a click in the top left cell.
        button = static_cast<unsigned char>(text_[0]) - x10_offset;
        column = static_cast<unsigned char>(text_[1]) - x10_offset;
        row = static_cast<unsigned char>(text_[2]) - x10_offset;
        // x10 reports every release as button 3, with no button number of its own.
        if ((button & ~modifier_bits & ~drag_bit) == x10_release) return std::nullopt;
    } else {
        if (text_.back() == 'm') return std::nullopt;  // a release
        const auto numbers = sgr_numbers(text_);
        if (!numbers) return std::nullopt;
        button = (*numbers)[0];
        column = (*numbers)[1];
        row = (*numbers)[2];
    }
    const auto action = action_of_button(button);
    if (!action || !on_screen(row, column)) return std::nullopt;
    return MouseEvent{*action, row, column};
}

}  // namespace console
