#pragma once
// UTF-8 text from the command line and from script files: decoded to code
// points (with the C library's iconv) where names become code page 437
// bytes.

#include <optional>
#include <string>
#include <string_view>

namespace script {

/// The code points of UTF-8 text; nothing when the text is not UTF-8 (a
/// stray or cut-off byte, an overlong form, a surrogate, beyond U+10FFFF).
std::optional<std::u32string> decode_utf8(std::string_view text);

/// C0 controls, DEL and the C1 controls: characters a terminal may act on.
bool is_control(char32_t c);

}  // namespace script
