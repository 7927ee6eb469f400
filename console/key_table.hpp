#pragma once
// A screen's keys as one table: which keys a row takes, the action of the
// screen they start, a short description for people and the key's word on
// the screen's own line of hints. The key loop looks keys up in the table,
// the screen draws its hints from it, and --help and the README list the
// same rows.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

/// Which keys a row of a key table takes.
enum class KeyClass {
    named,      ///< the keys written in the row's `keys`
    printable,  ///< any one-byte key that shows a glyph: no control key, no extended key
    any,        ///< any key that no row before it takes (a mouse event is no key)
};

/// A key's word on its screen's line of hints ("<D>efaults" on the help
/// bar), `offset` columns from the start of that line. Rows that share a
/// word (Up and Down on "<Arrow keys>") give it at the same offset.
struct KeyHint {
    int offset = 0;
    std::string_view text = {};
};

template <typename Action>
struct KeyBinding {
    std::string_view keys = {};  ///< parse_keys text: "<PgUp>", "Ss", "<F1>?"
    Action action;
    std::string_view description;
    KeyHint hint = {};            ///< none where the screen shows no hint for the key
    std::string_view label = {};  ///< the keys as people write them, where the names in `keys` would not do
    KeyClass takes = KeyClass::named;
    /// The key's words on the status row under the screen ("U undo"), for a
    /// key the screen's own hints leave out; none where it needs none.
    std::string_view status_hint = {};
};

/// Whether a key is one of those a row takes (for `any`, every key). No row
/// takes a mouse event: each screen says what the mouse does there.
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

/// The hint line of a table: each row's hint at its offset, blanks between
/// them, and after them up to `width` (the hints' own length when that is more).
template <typename Action, std::size_t rows>
std::string hint_line(const KeyBinding<Action> (&table)[rows], int width = 0) {
    std::string line(static_cast<std::size_t>(std::max(width, 0)), ' ');
    for (const auto& row : table) {
        if (row.hint.text.empty()) continue;
        const auto at = static_cast<std::size_t>(row.hint.offset);
        if (line.size() < at + row.hint.text.size()) line.resize(at + row.hint.text.size(), ' ');
        line.replace(at, row.hint.text.size(), row.hint.text);
    }
    return line;
}

/// The action of the first row whose hint covers column `offset` of the
/// hint line (counted from 0); nothing on the blanks between hints.
template <typename Action, std::size_t rows>
std::optional<Action> hint_action(const KeyBinding<Action> (&table)[rows], int offset) {
    for (const auto& row : table) {
        const int end = row.hint.offset + static_cast<int>(row.hint.text.size());
        if (!row.hint.text.empty() && offset >= row.hint.offset && offset < end) return row.action;
    }
    return std::nullopt;
}

/// The hints of a table one by one, in the table's order: for a screen
/// that shows each on a line of its own.
template <typename Action, std::size_t rows>
std::vector<std::string_view> hint_texts(const KeyBinding<Action> (&table)[rows]) {
    std::vector<std::string_view> texts;
    for (const auto& row : table) {
        if (!row.hint.text.empty()) texts.push_back(row.hint.text);
    }
    return texts;
}

/// The status-row words of a table's keys in the table's order, two
/// blanks between them: "F1 help  / find  U undo".
template <typename Action, std::size_t rows>
std::string status_hints(const KeyBinding<Action> (&table)[rows]) {
    std::string line;
    for (const auto& row : table) {
        if (row.status_hint.empty()) continue;
        if (!line.empty()) line += "  ";
        line += row.status_hint;
    }
    return line;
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
