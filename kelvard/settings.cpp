// Looking settings up by name, place or word, and their labels and prompts
// with the race names of RACE.NM.

#include "kelvard/settings.hpp"

#include <stdexcept>

#include "text/blanks.hpp"

namespace kelvard {

// A linear search through every setting in page and line order; the first whose name matches
// exactly is returned, and nullptr when none does.
const Setting* find_setting(std::string_view name) {
    for (const Setting& s : settings()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const Setting& setting_at(int page_number, int line) {
    if (page_number < 1 || page_number > page_count) throw std::out_of_range("no such page");
    const Page& p = page(page_number);
    if (line < 1 || line > p.line_count()) throw std::out_of_range("no such page line");
    return p.lines[static_cast<std::size_t>(line - 1)];
}

// The same scan as find_setting, matched on the record word instead of the name; a word that no
// line shows gives nullptr.
const Setting* setting_of(Word word) {
    for (const Setting& s : settings()) {
        if (s.word == word) return &s;
    }
    return nullptr;
}

// Every enumerator returns inside the switch. The return after it is reached only by a value
// outside the enum, which then reads as "number".
std::string_view kind_name(ValueKind kind) {
    switch (kind) {
        case ValueKind::number: return "number";
        case ValueKind::percent: return "percent";
        case ValueKind::flag: return "yes/no";
        case ValueKind::ratio: return "ratio";
        case ValueKind::money: return "money";
        case ValueKind::storms: return "storms";
        case ValueKind::fuel: return "fuel";
        case ValueKind::tenths: return "tenths";
    }
    return "number";
}

// Only base::Failure is caught; any other exception passes through. A failure already kept in
// *unread is never overwritten, so the first one survives repeated calls.
std::string race_name_or_blank(const files::GameDirectory& directory, int race, race_names::NameForm form,
                               std::optional<base::Failure>* unread) {
    try {
        return race_names::read_race_name(directory, race, form);
    } catch (const base::Failure& failure) {
        if (unread != nullptr && !*unread) *unread = failure;
        return {};
    }
}

// Race 0 marks a line that is not a race line. A race line is a blank, then the name, then the
// label. If the name cannot be read, the result is the blank and the label alone, and the failure
// is dropped because no `unread` is passed.
std::string page_label(const Setting& setting, const files::GameDirectory& directory) {
    if (setting.race == 0) return std::string(setting.label);
    return " " + race_name_or_blank(directory, setting.race, setting.form) + std::string(setting.label);
}

// An empty prompt falls back to the page label, including the race name on a race line.
std::string prompt_text(const Setting& setting, const files::GameDirectory& directory) {
    return setting.prompt.empty() ? page_label(setting, directory) : std::string(setting.prompt);
}

// Trimming removes both the leading blank of a race line and the column padding the page label
// keeps.
std::string setting_label(const Setting& setting, const files::GameDirectory& directory) {
    return std::string(text::trim_blanks(page_label(setting, directory)));
}

}  // namespace kelvard
