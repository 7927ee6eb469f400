#pragma once
// The mouse as the programs see it: a click of the first button or a turn
// of the wheel at a cell of the screen. An event travels with the keys, as
// a key text of its own that no key table takes (NUL, 255, then what and
// where), so that it keeps its place among the keys typed around it and
// every key loop that does not ask for it passes it by: the line entries
// never take it for text.
//
// Terminals report the mouse in the SGR encoding ("ESC [ < button ; column ;
// row M", m for a release) once asked for it; a terminal that knows only the
// older encoding sends ESC [ M and three bytes (32 + button, column, row).

#include <optional>
#include <string>
#include <string_view>

namespace console {

enum class MouseAction : unsigned char { click = 1, wheel_up, wheel_down };

struct MouseEvent {
    MouseAction action = MouseAction::click;
    int row = 1;     ///< of the screen, from 1
    int column = 1;  ///< from 1
    bool operator==(const MouseEvent&) const = default;
};

/// The key text of a mouse event.
std::string mouse_key(const MouseEvent& event);
/// The event a key text carries; nothing for a key.
std::optional<MouseEvent> mouse_event(std::string_view key);

/// What turns the terminal's mouse reports on and off: presses, releases
/// and the wheel (1000), in the SGR encoding (1006).
inline constexpr std::string_view mouse_reports_on = "\x1b[?1000;1006h";
inline constexpr std::string_view mouse_reports_off = "\x1b[?1000;1006l";

/// How a report the terminal sends goes on after its start.
enum class MouseEncoding {
    sgr,  ///< after ESC [ <: "button;column;row" and M (a press) or m (a release)
    x10,  ///< after ESC [ M: three bytes, each 32 more than the number it stands for
};

/// The start of an SGR report as the terminal sends it.
inline constexpr std::string_view sgr_report_start = "\x1b[<";

/// Reads the rest of one report, a character at a time, once the key
/// decoding has seen its start.
class MouseReport {
public:
    explicit MouseReport(MouseEncoding encoding) : encoding_(encoding) {}

    /// Takes the next character; false when it cannot be part of the report,
    /// which then ends unread (the character is a key of its own).
    bool take(char32_t c);
    [[nodiscard]] bool complete() const { return complete_; }
    /// Once complete: a press of the first button or a turn of the wheel
    /// within the screen. A release, a drag, the other buttons and a place
    /// outside the screen are nothing.
    [[nodiscard]] std::optional<MouseEvent> event() const;

private:
    MouseEncoding encoding_;
    std::string text_;
    bool complete_ = false;
};

}  // namespace console
