// F1 or ?: a panel over the page that explains the highlighted line: where
// it is, the setting's name, kind, limits, default and value in the units
// the page shows, what Enter takes, and the CONFIG.TXT line that reports it
// as S would write it now. Any key or a click closes the panel; the screen
// is then exactly as it was.

#include <optional>
#include <string>
#include <vector>

#include "console/mouse.hpp"
#include "kelvard/colours.hpp"
#include "kelvard/editor.hpp"
#include "kelvard/key_tables.hpp"
#include "kelvard/panel.hpp"
#include "kelvard/report.hpp"
#include "kelvard/settings.hpp"
#include "kelvard/value_text.hpp"
#include "text/blanks.hpp"

namespace kelvard {

namespace {

constexpr PanelBox box{5, 3, 20, 78};
constexpr int caption_column = 6;
constexpr int caption_width = 12;
constexpr int text_column = caption_column + caption_width + 1;
constexpr int text_width = box.right - 2 - text_column + 1;
constexpr int first_fact_row = 7;
constexpr int report_caption_row = 16;
constexpr int report_row = 17;
constexpr int closing_row = 19;

/// What Enter takes on the line, in two rows.
std::vector<std::string> entry_rule(const Setting& s) {
    if (s.is_yes_no()) return {"Y or N", ""};
    const std::string limits = std::to_string(s.lower) + " to " + std::to_string(s.upper);
    const std::string unit = s.kind == ValueKind::tenths ? " tenths of a percent" : "";
    return {limits + unit + "; Enter alone stores " + std::to_string(s.lower),
            "a number beyond the limits is set to the nearer one"};
}

struct Fact {
    std::string_view caption;
    std::string text;
};

std::vector<Fact> facts_of(const Setting& s, const HostConfig& config) {
    const std::string limits =
        s.is_yes_no() ? "YES or NO" : plain_value_text(s.kind, s.lower) + " to " + plain_value_text(s.kind, s.upper);
    const std::int32_t now = config.get(s.word);
    std::string now_text = plain_value_text(s.kind, now);
    if (s.is_yes_no() && now != 0 && now != 1) now_text += " (the record holds " + std::to_string(now) + ")";
    const auto entry = entry_rule(s);
    return {
        {"Page", std::to_string(s.page) + " (" + std::string(text::trim_blanks(page(s.page).title)) + "), line " +
                     std::to_string(s.line)},
        {"Name", s.name},
        {"Kind", std::string(kind_name(s.kind))},
        {"Limits", limits},
        {"Default", plain_value_text(s.kind, s.default_value)},
        {"Now", now_text},
        {"Enter takes", entry[0]},
        {"", entry[1]},
    };
}

/// A click anywhere closes the panel, as a key does; the wheel does not.
std::optional<PanelAction> panel_action(const std::string& key) {
    if (const auto mouse = console::mouse_event(key)) {
        if (mouse->action == console::MouseAction::click) return PanelAction::close;
        return std::nullopt;
    }
    return console::action_of(help_panel_keys, key);
}

}  // namespace

void explain_line(Editor& e) {
    auto& con = e.console;
    const console::Screen kept = con.screen();
    const Setting& s = setting_at(e.current_page, e.current_line);

    draw_panel(con, box, setting_label(s, e.directory));
    int row = first_fact_row;
    for (const Fact& f : facts_of(s, e.config)) {
        write_field(con, row, caption_column, f.caption, colour::panel_caption, caption_width);
        write_field(con, row, text_column, f.text, colour::panel, text_width);
        ++row;
    }

    const auto report = settings_report(e.config, e.directory).lines;
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i].word != s.word) continue;
        write_field(con, report_caption_row, caption_column,
                    "CONFIG.TXT line " + std::to_string(i + 1) + ", as it would be written now:", colour::panel_caption,
                    text_width + text_column - caption_column);
        write_field(con, report_row, box.left + 1, report[i].text, colour::report_text, box.right - box.left - 1);
    }
    write_field(con, closing_row, caption_column, "Any key closes this panel.", colour::panel);

    while (panel_action(con.wait_key()) != PanelAction::close) {
    }
    con.restore_screen(kept);
}

}  // namespace kelvard
