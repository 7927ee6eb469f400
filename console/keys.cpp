/*
 * Builds key texts and moves between them and readable names. One table of named keys, built on
 * first use and shared, serves key_name, which finds a name for a text, and parse_keys, which
 * finds the text for a name. Function keys are extended keys whose scan code is 58 plus their
 * number.
 */
#include "console/keys.hpp"

#include <array>
#include <stdexcept>
#include <utility>

#include "console/mouse.hpp"

namespace console {

std::string extended_key(unsigned char scan_code) { return std::string(1, '\0') + static_cast<char>(scan_code); }

// F1 gives scan code 59 and F10 gives 68.
std::string key::function(int number) { return extended_key(static_cast<unsigned char>(58 + number)); }

namespace {

struct NamedKey {
    std::string_view name;
    std::string text;
};

const std::vector<NamedKey>& named_keys() {
    // The lambda runs once, on the first call; later calls share the same table.
    static const std::vector<NamedKey> table = [] {
        std::vector<NamedKey> t = {
            {"Up", key::up},        {"Down", key::down},      {"Left", key::left},   {"Right", key::right},
            {"PgUp", key::page_up}, {"PgDn", key::page_down}, {"Home", key::home},   {"End", key::end},
            {"Ins", key::insert},   {"Del", key::del},        {"Enter", key::enter}, {"Esc", key::escape},
            {"Bs", key::backspace}, {"Tab", key::tab},
        };
        static constexpr std::array<std::string_view, 10> f = {"F1", "F2", "F3", "F4", "F5",
                                                               "F6", "F7", "F8", "F9", "F10"};
        for (int n = 1; n <= 10; ++n) t.push_back({f[static_cast<std::size_t>(n - 1)], key::function(n)});
        return t;
    }();
    return table;
}

}  // namespace

std::string key_name(std::string_view key_text) {
    // The action's value 1 to 3 indexes the names less one, so wheel_down (3) reads "Wheel down".
    if (const auto mouse = mouse_event(key_text)) {
        static constexpr std::array<std::string_view, 3> actions = {"Click", "Wheel up", "Wheel down"};
        return "<" + std::string(actions[static_cast<std::size_t>(mouse->action) - 1]) + " " +
               std::to_string(mouse->row) + "," + std::to_string(mouse->column) + ">";
    }
    // Named keys go before single characters, so "\t" reads "<Tab>" and "\r" reads "<Enter>".
    for (const auto& k : named_keys()) {
        if (k.text == key_text) return "<" + std::string(k.name) + ">";
    }
    if (key_text.size() == 1 && static_cast<unsigned char>(key_text[0]) >= 32 &&
        static_cast<unsigned char>(key_text[0]) < 127)
        return std::string(key_text);
    // Anything else lists its bytes in decimal, blank-separated: "\x01" gives "<1>", an unnamed
    // extended key with scan code 84 gives "<0 84>".
    std::string name = "<";
    for (std::size_t i = 0; i < key_text.size(); ++i) {
        if (i) name += ' ';
        name += std::to_string(static_cast<unsigned char>(key_text[i]));
    }
    return name + ">";
}

std::vector<std::string> parse_keys(std::string_view script) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '<') {
            keys.emplace_back(1, script[i]);
            continue;
        }
        // "<<" gives one "<" key, and the second "<" is skipped.
        if (i + 1 < script.size() && script[i + 1] == '<') {
            keys.emplace_back("<");
            ++i;
            continue;
        }
        const auto close = script.find('>', i);
        // The whole script is refused rather than read up to the error.
        if (close == std::string_view::npos) throw std::invalid_argument("unclosed key name in script");
        const auto name = script.substr(i + 1, close - i - 1);
        bool found = false;
        for (const auto& k : named_keys()) {
            if (k.name == name) {
                keys.push_back(k.text);
                found = true;
                break;
            }
        }
        if (!found) throw std::invalid_argument("unknown key name <" + std::string(name) + ">");
        // The loop's own increment then steps past the ">".
        i = close;
    }
    return keys;
}

}  // namespace console
