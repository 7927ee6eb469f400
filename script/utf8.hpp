#pragma once
// UTF-8 text from the command line and from script files: decoded to code
// points (with the C library's iconv) where names become code page 437
// bytes, and made safe to echo where a fault quotes what the user wrote.

#include <optional>
#include <string>
#include <string_view>

namespace script {

/// The code points of UTF-8 text; nothing when the text is not UTF-8 (a
/// stray or cut-off byte, an overlong form, a surrogate, beyond U+10FFFF).
std::optional<std::u32string> decode_utf8(std::string_view text);

/// C0 controls, DEL and the C1 controls: characters a terminal may act on.
bool is_control(char32_t c);

/// The text as a fault line may show it on a terminal: control characters,
/// and every byte of text that is not UTF-8, written as \xNN.
std::string printable(std::string_view text);

}  // namespace script
