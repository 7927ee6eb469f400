#pragma once
// Code page 437 glyphs: every byte of a name or a label is drawn as the
// glyph the PC showed for it, so no byte ever reaches the terminal as a
// control character.

#include <optional>
#include <string>
#include <string_view>

namespace text {

/// The Unicode glyph of a byte (0 shows as a blank).
char32_t cp437_glyph(unsigned char byte);

/// The glyph of a byte as UTF-8.
std::string cp437_utf8(unsigned char byte);

/// The glyphs of bytes as UTF-8 text: a name as the screen shows it.
std::string cp437_text(std::string_view bytes);

/// The byte whose glyph is `glyph`, if any (typed text back to bytes).
std::optional<unsigned char> cp437_byte(char32_t glyph);

/// Appends the UTF-8 form of a code point to `out`.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace text
