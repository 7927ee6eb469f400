/*
 * Builds an HTML page of the host's rules: each setting's value beside its default, in one section
 * per settings page, with any value that differs from its default marked as a house rule.
 * rules_page makes a Row for every setting, collects the house rules, writes the header note and,
 * when every setting is shown, a linked list of house rules; then for each page it keeps every row
 * or only house rules and renders a table through page_section, table_row and value_cell. Rows on
 * pages of one setting per race are named by race from the name table.
 */
#include "kelvard/rules_page.hpp"

#include <vector>

#include "html/escape.hpp"
#include "html/page.hpp"
#include "kelvard/settings.hpp"
#include "kelvard/value_text.hpp"
#include "text/blanks.hpp"
#include "text/cp437.hpp"

namespace kelvard {

namespace {

using html::escape;

constexpr std::string_view style =
    "a{color:var(--link)}\n"
    "td{white-space:nowrap;width:7rem}\n"
    "@media (max-width:30rem){td{width:auto}}\n"
    "tr.house th,tr.house td{background:var(--house-back)}\n"
    ".badge{display:inline-block;margin-left:.4rem;padding:0 .3rem;border:1px solid var(--house);"
    "border-radius:.25rem;color:var(--house);font-size:.8rem;font-weight:600;white-space:nowrap}\n"
    ".house-rules{padding-left:1.2rem}\n"
    "@media print{a{color:inherit;text-decoration:none}}\n";

/// One setting as the page shows it.
struct Row {
    const Setting* setting;
    std::int32_t value;
    // A house rule is any value that differs from the setting's default, so setting a value back
    // to its default makes the row ordinary again.
    [[nodiscard]] bool is_house_rule() const { return value != setting->default_value; }
};

/// The settings of a page, in line order.
std::vector<const Setting*> settings_of(int page_number) {
    std::vector<const Setting*> on_page;
    for (const Setting& s : settings()) {
        if (s.page == page_number) on_page.push_back(&s);
    }
    return on_page;
}

/// A page of one setting per race: one field's elements 1 to 11, line N
/// showing race N.
bool is_race_page(const std::vector<const Setting*>& on_page) {
    if (on_page.size() != static_cast<std::size_t>(race_names::race_count)) return false;
    const std::string& first = on_page.front()->name;
    const std::string field = first.substr(0, first.rfind('.'));
    for (const Setting* s : on_page) {
        if (s->name != field + "." + std::to_string(s->line)) return false;
    }
    return true;
}

std::string trimmed(std::string_view text) { return std::string(text::trim_blanks_and_tabs(text)); }

std::string race_title(const race_names::NameTable& names, int race) {
    const std::string name = trimmed(text::cp437_text(names.field(race, race_names::NameForm::long_name)));
    // A blank long name falls back to "Race " and the number, as "Race 4", so no row has an empty
    // heading.
    return name.empty() ? "Race " + std::to_string(race) : name;
}

std::string page_title(int page_number) { return trimmed(kelvard::page(page_number).title); }

/// What a row's first cell names: the race on a page of races, else the
/// setting's label.
std::string row_name(const Setting& s, bool races, const race_names::NameTable& names,
                     const files::GameDirectory& directory) {
    return races ? race_title(names, s.line) : text::cp437_text(setting_label(s, directory));
}

/// A value in its units; the number as stored rides along for programs
/// that read the page.
std::string value_cell(const Setting& s, std::int32_t value, bool strong) {
    std::string text = escape(plain_value_text(s.kind, value));
    if (strong) text = "<strong>" + text + "</strong>";
    // data-value keeps the stored number, which may differ from the text shown in the cell for
    // kinds written in units.
    return "<td data-value=\"" + std::to_string(value) + "\">" + text + "</td>";
}

std::string table_row(const Row& row, const std::string& name) {
    const Setting& s = *row.setting;
    const bool house = row.is_house_rule();
    std::string out =
        "<tr id=\"" + escape(s.name) + "\"" + (house ? " class=\"house\"" : "") + "><th scope=\"row\">" + escape(name);
    if (house) out += "<span class=\"badge\">house rule</span>";
    return out + "</th>" + value_cell(s, row.value, house) + value_cell(s, s.default_value, false) + "</tr>\n";
}

std::string page_section(int page_number, const std::vector<Row>& rows, bool races, const race_names::NameTable& names,
                         const files::GameDirectory& directory) {
    const std::string title = page_title(page_number);
    const std::string id = "page-" + std::to_string(page_number);
    std::string table = "<table>\n<thead><tr><th scope=\"col\">" + std::string(races ? "Race" : "Setting") +
                        "</th><th scope=\"col\">Value</th><th scope=\"col\">Default</th></tr></thead>\n<tbody>\n";
    for (const Row& row : rows) table += table_row(row, row_name(*row.setting, races, names, directory));
    table += "</tbody>\n</table>\n";
    return "<section id=\"" + id + "\" aria-labelledby=\"" + id + "-title\">\n<h2 id=\"" + id + "-title\">" +
           escape(title) + "</h2>\n" + html::scroll_box(title, table) + "</section>\n";
}

/// The house rules listed, each linked to its row.
std::string house_rules_section(const std::vector<Row>& house, const race_names::NameTable& names,
                                const files::GameDirectory& directory) {
    std::string out =
        "<section id=\"house-rules\" aria-labelledby=\"house-rules-title\">\n"
        "<h2 id=\"house-rules-title\">House rules</h2>\n";
    if (house.empty()) return out + "<p>None: every setting has its default value.</p>\n</section>\n";
    out += "<ul class=\"house-rules\">\n";
    for (const Row& row : house) {
        const Setting& s = *row.setting;
        // Whether a house rule sits on a race page is judged from all the settings of its page, so
        // its link text gives the page title and the race instead of a label.
        const bool races = is_race_page(settings_of(s.page));
        const std::string what =
            races ? page_title(s.page) + ", " + race_title(names, s.line) : row_name(s, false, names, directory);
        out += "<li><a href=\"#" + escape(s.name) + "\">" + escape(what) + "</a>: <strong>" +
               escape(plain_value_text(s.kind, row.value)) + "</strong> (default " +
               escape(plain_value_text(s.kind, s.default_value)) + ")</li>\n";
    }
    return out + "</ul>\n</section>\n";
}

}  // namespace

std::string rules_page(const HostConfig& config, const race_names::NameTable& names,
                       const files::GameDirectory& directory, RulesShown shown) {
    std::vector<Row> house;
    for (const Setting& s : settings()) {
        const Row row{&s, config.get(s.word)};
        if (row.is_house_rule()) house.push_back(row);
    }
    // One count serves both notes; in every_setting mode the note also gives the number of all
    // settings.
    const std::string count = std::to_string(house.size());
    std::string body = "<header>\n<h1>Rules of the game</h1>\n<p class=\"note\">";
    if (shown == RulesShown::every_setting) {
        body += "The host's settings, page by page, each with its default; " + count + " of the " +
                std::to_string(settings().size()) + " differ from their defaults.</p>\n</header>\n<main>\n";
        body += house_rules_section(house, names, directory);
    } else {
        body += house.empty() ? std::string("Every setting of the host has its default value.")
                              : "The " + count + " settings of the host that differ from their defaults.";
        body += "</p>\n</header>\n<main>\n";
    }
    // Pages run from 1 to page_count; a page left with no rows, such as one whose settings all
    // have defaults when only house rules are shown, gets no section.
    for (int p = 1; p <= page_count; ++p) {
        const std::vector<const Setting*> on_page = settings_of(p);
        std::vector<Row> rows;
        for (const Setting* s : on_page) {
            const Row row{s, config.get(s->word)};
            if (shown == RulesShown::every_setting || row.is_house_rule()) rows.push_back(row);
        }
        // Race naming is decided from the full page, not from the filtered rows, so a filtered
        // page still names its rows by race.
        if (!rows.empty()) body += page_section(p, rows, is_race_page(on_page), names, directory);
    }
    body += "</main>\n";
    return html::document({.title = "Vostrel rules of the game", .style = style, .body = body});
}

}  // namespace kelvard
