#pragma once
// The description of a terminal type, loaded as curses loads it for a
// program on that terminal: what the frame writer may send there.

#include <optional>
#include <string>

#include "console/frame_writer.hpp"

namespace test {

/// The capabilities of terminal type `term`, or nothing when the terminal
/// database does not know it.
std::optional<console::Capabilities> capabilities_of(const char* term);

/// A string of the description of terminal type `term`, by its terminfo
/// name, as it stands; empty where the terminal has none.
std::string string_of(const char* term, const char* name);

/// What a key of terminal type `term` sends once a program has switched its
/// keypad on, by the key's terminfo name ("kcud1" for Down, "knp" for Page
/// Down); empty where the terminal has no such key.
inline std::string key_sequence(const char* term, const char* name) { return string_of(term, name); }

}  // namespace test
