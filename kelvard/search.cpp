/*
 * Ranks settings by where a lower-cased text stands in their label or name. fit_in scores a single
 * text, and search_settings keeps the better score of label and name. The labels must come from
 * setting_labels, whose element i belongs to settings()[i].
 */
#include "kelvard/search.hpp"

#include <algorithm>
#include <utility>

#include "text/letter_case.hpp"

namespace kelvard {

namespace {

/// How well a text is found in another, lower is better.
enum class Fit { begins, word_begins, inside, none };

// Only ASCII letters and digits; any other byte before a match, one beyond ASCII among them,
// counts as a word break.
bool is_word_character(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Labels and names are ASCII; race names are compared byte for byte beyond it.
Fit fit_in(std::string_view haystack, std::string_view folded_text) {
    const std::string h = text::to_lower(haystack);
    Fit best = Fit::none;
    // Every occurrence is tried: in "berate rate", "rate" first sits inside a word and then begins
    // one. An empty text is found at 0 and so begins.
    for (auto at = h.find(folded_text); at != std::string::npos; at = h.find(folded_text, at + 1)) {
        if (at == 0) return Fit::begins;
        best = std::min(best, is_word_character(h[at - 1]) ? Fit::inside : Fit::word_begins);
    }
    return best;
}

}  // namespace

std::vector<std::string> setting_labels(const files::GameDirectory& directory) {
    std::vector<std::string> labels;
    labels.reserve(settings().size());
    for (const Setting& s : settings()) labels.push_back(setting_label(s, directory));
    return labels;
}

std::vector<std::size_t> search_settings(std::string_view text, const std::vector<std::string>& labels) {
    const std::string wanted = text::to_lower(text);
    const auto all = settings();
    std::vector<std::pair<Fit, std::size_t>> found;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Fit fit = std::min(fit_in(labels[i], wanted), fit_in(all[i].name, wanted));
        if (fit != Fit::none) found.emplace_back(fit, i);
    }
    // Sorted stably by fit alone, so equal fits keep page order.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> matches;
    matches.reserve(found.size());
    for (const auto& [fit, i] : found) matches.push_back(i);
    return matches;
}

}  // namespace kelvard
