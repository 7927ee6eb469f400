#include "kelvard/settings.hpp"

#include <stdexcept>
#include <vector>

namespace kelvard {

namespace {

struct Element {
    const Field* field;
    int number;  ///< 0 for a single field, else the race (1-11) or the mineral (1-4)
};

/// The field a word lies in, and which element of it.
Element element_of(Word w) {
    for (const Field& f : fields) {
        switch (f.type) {
            case FieldType::per_race:
                if (w.offset >= f.offset && w.offset < f.offset + 24) return {&f, (w.offset - f.offset) / 2};
                break;
            case FieldType::minerals:
                if (w.offset >= f.offset && w.offset < f.offset + 16) return {&f, (w.offset - f.offset) / 4 + 1};
                break;
            default:
                if (w.offset == f.offset) return {&f, 0};
        }
    }
    throw std::logic_error("a catalogue word outside the record's fields");
}

std::vector<Setting> make_settings() {
    const files::GameDirectory no_names;
    std::vector<Setting> all;
    for (int p = 1; p <= page_count; ++p) {
        for (int l = 1; l <= page(p).line_count(); ++l) {
            // Race names only make labels; the other columns never read RACE.NM.
            const CatalogueRow row = *catalogue_row(p, l);
            const Element e = element_of(row.word);
            std::string name(e.field->name);
            std::int32_t default_value = e.field->defaults[0];
            if (e.number != 0) {
                name += "." + std::to_string(e.number);
                const int index = e.field->type == FieldType::minerals ? e.number - 1 : e.number;
                default_value = e.field->defaults[static_cast<std::size_t>(index)];
            }
            const bool yes_no = row.kind == ValueKind::flag;
            all.push_back(
                {name, p, l, row.word, row.kind, yes_no ? 0 : row.lower, yes_no ? 1 : row.upper, default_value});
        }
    }
    return all;
}

}  // namespace

std::span<const Setting> settings() {
    static const std::vector<Setting> all = make_settings();
    return all;
}

const Setting* find_setting(std::string_view name) {
    for (const Setting& s : settings()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const Setting& setting_at(int page_number, int line) {
    for (const Setting& s : settings()) {
        if (s.page == page_number && s.line == line) return s;
    }
    throw std::out_of_range("no such page line");
}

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

std::string setting_label(const Setting& setting, const files::GameDirectory& directory) {
    const std::string label = catalogue_line(setting.page, setting.line, directory)->label;
    const auto first = label.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return label.substr(first, label.find_last_not_of(' ') - first + 1);
}

}  // namespace kelvard
