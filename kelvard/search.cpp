#include "kelvard/search.hpp"

#include <algorithm>

namespace kelvard {

namespace {

/// How well a text is found in another, lower is better.
enum class Fit { begins, word_begins, inside, none };

// Letter case is that of ASCII alone, whatever the locale: labels and names
// are ASCII, and race names are compared byte for byte beyond it.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_word_character(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

Fit fit_in(std::string_view haystack, std::string_view text) {
    std::string h(haystack);
    std::transform(h.begin(), h.end(), h.begin(), folded);
    Fit best = Fit::none;
    for (auto at = h.find(text); at != std::string::npos; at = h.find(text, at + 1)) {
        if (at == 0) return Fit::begins;
        best = std::min(best, is_word_character(h[at - 1]) ? Fit::inside : Fit::word_begins);
    }
    return best;
}

}  // namespace

std::vector<LabelledSetting> labelled_settings(const files::GameDirectory& directory) {
    std::vector<LabelledSetting> all;
    for (const Setting& s : settings()) all.push_back({&s, setting_label(s, directory)});
    return all;
}

std::vector<const LabelledSetting*> search_settings(std::string_view text, const std::vector<LabelledSetting>& all) {
    std::string wanted(text);
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), folded);
    std::vector<std::pair<Fit, const LabelledSetting*>> found;
    for (const LabelledSetting& l : all) {
        const Fit fit = std::min(fit_in(l.label, wanted), fit_in(l.setting->name, wanted));
        if (fit != Fit::none) found.emplace_back(fit, &l);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const LabelledSetting*> matches;
    for (const auto& [fit, l] : found) matches.push_back(l);
    return matches;
}

}  // namespace kelvard
