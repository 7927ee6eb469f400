/*
 * Turns the rows of a key table into decisions and text for people. takes_key tells whether a row
 * takes a key, reading a named row's keys text through parse_keys on each call. key_label spells a
 * row's keys text with long names from a small table, and key_help_text lays the labelled rows out
 * as a two-column help text within 79 columns.
 */
#include "console/key_table.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "console/keys.hpp"
#include "console/mouse.hpp"

namespace console {

namespace {

/// Key names of parse_keys text as people write them; the rest stand as they are.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> spelled_out = {{
    {"PgUp", "Page Up"},
    {"PgDn", "Page Down"},
    {"Esc", "Escape"},
    {"Bs", "Backspace"},
    {"Ins", "Insert"},
    {"Del", "Delete"},
}};

// Gives the long name of a short one, or the name unchanged when the table has none, so "F1" stays
// "F1".
std::string_view spelled(std::string_view name) {
    for (const auto& [short_name, long_name] : spelled_out) {
        if (short_name == name) return long_name;
    }
    return name;
}

constexpr std::size_t help_width = 79;

}  // namespace

bool takes_key(KeyClass takes, std::string_view keys, std::string_view key) {
    switch (takes) {
        case KeyClass::named: {
            // The keys text is parsed anew on every lookup; an unknown name in it throws from
            // parse_keys.
            const auto named = parse_keys(keys);
            return std::find(named.begin(), named.end(), key) != named.end();
        }
        // Extended keys are two bytes and fail the size test; bytes from 128 up count as
        // printable, only 0 to 31 and 127 do not.
        case KeyClass::printable: return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127;
        // A mouse event is the only key text this class refuses.
        case KeyClass::any: return !mouse_event(key);
    }
    return false;
}

std::string key_label(std::string_view keys, std::string_view label) {
    if (!label.empty()) return std::string(label);
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string_view name = keys.substr(i, 1);
        // "<<" is one "<": the second is skipped and the name stays "<". For "<F1>?" the loop
        // gives "F1", then "?", so "F1 or ?".
        if (keys[i] == '<' && i + 1 < keys.size() && keys[i + 1] == '<') {
            ++i;
        } else if (keys[i] == '<') {
            const auto close = keys.find('>', i);
            // A "<" without a closing ">" ends the label with the names gathered so far.
            if (close == std::string_view::npos) break;
            name = spelled(keys.substr(i + 1, close - i - 1));
            i = close;
        }
        if (!text.empty()) text += " or ";
        text += name;
    }
    return text;
}

std::string key_help_text(std::string_view heading, const std::vector<KeyDoc>& rows) {
    std::size_t key_width = 0;
    for (const KeyDoc& r : rows) key_width = std::max(key_width, r.keys.size());
    // Two blanks, the widest keys, two blanks: with keys at most 9 wide, descriptions start at
    // column 13.
    const std::size_t text_column = 2 + key_width + 2;
    std::string text = std::string(heading) + "\n";
    for (const KeyDoc& r : rows) {
        std::string line = "  " + r.keys + std::string(key_width + 2 - r.keys.size(), ' ');
        std::string_view rest = r.description;
        // Word by word; a word longer than the room still goes on a line of its own.
        while (!rest.empty()) {
            const auto space = rest.find(' ');
            const std::string_view word = rest.substr(0, space);
            // A fresh line is exactly text_column long, so anything longer already holds a word of
            // the description.
            const bool line_has_words = line.size() > text_column;
            // The blank before the word counts; a first word is always placed, however long.
            if (line_has_words && line.size() + 1 + word.size() > help_width) {
                text += line + "\n";
                line = std::string(text_column, ' ');
            } else if (line_has_words) {
                line += ' ';
            }
            line += word;
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        }
        text += line + "\n";
    }
    return text;
}

}  // namespace console
