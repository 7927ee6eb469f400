#include "kelvard/key_tables.hpp"

namespace kelvard {

namespace {

/// How people write the keys of an action of the page view: "F1 or ?".
std::string keys_of(PageAction action) {
    for (const auto& row : page_view_keys) {
        if (row.action == action) return console::key_label(row.keys, row.label);
    }
    return {};
}

}  // namespace

std::string key_help() {
    using console::key_docs;
    using console::key_help_text;
    return key_help_text("Keys of the page view:", key_docs(page_view_keys)) + "\n" +
           key_help_text("Keys of the help panel (" + keys_of(PageAction::explain) + "):", key_docs(help_panel_keys)) +
           "\n" + key_help_text("Keys of the search (" + keys_of(PageAction::find) + "):", key_docs(search_keys));
}

}  // namespace kelvard
