/*
 * Escapes text for HTML one byte at a time: the five markup characters become entities, tab and
 * line feed stay, and other controls become U+FFFD.
 */
#include "html/escape.hpp"

namespace html {

namespace {

constexpr std::string_view replacement = "\uFFFD";

}  // namespace

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '\t':
            case '\n': out += c; break;
            default:
                // Bytes of 0x80 and above pass unchanged, so multi-byte UTF-8 characters stay
                // whole.
                if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F')
                    out += replacement;
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace html
