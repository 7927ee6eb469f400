#pragma once
// A screen's keys as one table: which keys a row takes, the action of the
// screen they start and a short description for people. The key loop looks
// keys up in the table, and --help and the README list the same rows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

/// Which keys a row of a key table takes.
enum class KeyClass {
    named,      ///< the keys written in the row's `keys`
    printable,  ///< any one-byte key that shows a glyph: no control key, no extended key
    any,        ///< any key that no row before it takes
};

template <typename Action>
struct KeyBinding {
    std::string_view keys = {};  ///< parse_keys text: "<PgUp>", "Ss", "<F1>?"
    Action action;
    std::string_view description;
    std::string_view label = {};  ///< the keys as people write them, where the names in `keys` would not do
    KeyClass takes = KeyClass::named;
};

/// Whether a key is one of those a row takes (for `any`, every key).
bool takes_key(KeyClass takes, std::string_view keys, std::string_view key);

/// The keys of a row as people write them: `label`, or the names of `keys`
/// joined by " or " ("Page Up", "F1 or ?", "S or s").
std::string key_label(std::string_view keys, std::string_view label);

/// The action of the first row that takes the key; nothing when no row does.
template <typename Action, std::size_t rows>
std::optional<Action> action_of(const KeyBinding<Action> (&table)[rows], std::string_view key) {
    for (const auto& row : table) {
        if (takes_key(row.takes, row.keys, key)) return row.action;
    }
    return std::nullopt;
}

/// A row as --help and the README show it.
struct KeyDoc {
    std::string keys;
    std::string_view description;
};

template <typename Action, std::size_t rows>
std::vector<KeyDoc> key_docs(const KeyBinding<Action> (&table)[rows]) {
    std::vector<KeyDoc> docs;
    for (const auto& row : table) docs.push_back({key_label(row.keys, row.label), row.description});
    return docs;
}

/// The heading, then a row a key: its keys and its description, which
/// wraps under itself to stay within 79 columns.
std::string key_help_text(std::string_view heading, const std::vector<KeyDoc>& rows);

}  // namespace console
