#pragma once
// Key texts as the programs see them: one character, or character 0 then
// the PC scan code of an extended key.

#include <string>
#include <string_view>
#include <vector>

namespace console {

/// The text of an extended key with this scan code.
std::string extended_key(unsigned char scan_code);

namespace key {
inline const std::string enter = "\r";
inline const std::string backspace = "\b";
inline const std::string tab = "\t";
inline const std::string escape = "\x1b";
inline const std::string up = extended_key(72);
inline const std::string down = extended_key(80);
inline const std::string left = extended_key(75);
inline const std::string right = extended_key(77);
inline const std::string page_up = extended_key(73);
inline const std::string page_down = extended_key(81);
inline const std::string home = extended_key(71);
inline const std::string end = extended_key(79);
inline const std::string insert = extended_key(82);
inline const std::string del = extended_key(83);
/// F1 to F10 (scan codes 59 to 68).
std::string function(int number);
}  // namespace key

/// A readable name of a key text: "<Down>", "<F3>", "a", "<13>", "<Click
/// 4,1>", for messages of tests and benchmarks.
std::string key_name(std::string_view key_text);

/// Keys written as text: plain characters stand for themselves, "<Name>"
/// for a named key (Up Down Left Right PgUp PgDn Home End Ins Del Enter Esc
/// Bs Tab F1..F10), "<<" for "<". Unknown names are refused with an
/// exception naming them. Used by test scripts and benchmarks.
std::vector<std::string> parse_keys(std::string_view script);

}  // namespace console
