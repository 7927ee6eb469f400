#include "kelvard/name_hint.hpp"

#include <algorithm>
#include <numeric>

#include "text/letter_case.hpp"

namespace kelvard {

namespace {

constexpr std::size_t names_suggested = 3;
constexpr std::string_view no_such = "no such setting";

/// Edits from `a` to `b`: characters added, dropped or changed, and two
/// neighbours swapped, each one edit.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    // Three rows of the table: the row before the previous one holds what a
    // swap of two neighbours costs.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

/// The name of a table's elements: "tax_rate" of "tax_rate.3".
std::string_view table_of(std::string_view name) { return name.substr(0, name.find('.')); }

/// The elements of the table a name in lower case stands for without one
/// of them: "tax_rate", "tax_rate.0", "tax_rate.x"; none for any other name.
std::vector<const Setting*> table_elements(std::string_view name) {
    std::vector<const Setting*> elements;
    for (const Setting& s : settings()) {
        if (s.name == name) return {};
        if (s.name.find('.') != std::string::npos && table_of(s.name) == table_of(name)) elements.push_back(&s);
    }
    return elements;
}

}  // namespace

std::vector<const Setting*> closest_settings(std::string_view name) {
    const std::string typed = text::to_lower(name);
    std::size_t least = std::max<std::size_t>(1, typed.size() / 3);
    std::vector<const Setting*> closest;
    for (const Setting& s : settings()) {
        const std::size_t distance = edit_distance(typed, s.name);
        if (distance < least) closest.clear();
        if (distance <= least) {
            least = distance;
            closest.push_back(&s);
        }
    }
    if (closest.size() > names_suggested) closest.resize(names_suggested);
    return closest;
}

std::string no_such_setting(std::string_view name) {
    const std::string reason(no_such);
    const auto elements = table_elements(text::to_lower(name));
    if (!elements.empty())
        return reason + "; " + std::string(table_of(elements.front()->name)) +
               " is a table: " + elements.front()->name + " \u2026 " + elements.back()->name;
    const auto closest = closest_settings(name);
    if (closest.empty()) return std::string(no_such);
    std::string names;
    for (std::size_t i = 0; i < closest.size(); ++i) {
        if (i > 0) names += i + 1 == closest.size() ? " or " : ", ";
        names += closest[i]->name;
    }
    return reason + "; did you mean " + names + "?";
}

}  // namespace kelvard
