#include "base/shell_quote.hpp"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>

namespace base {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// What a terminal acts on, and what reorders, joins or hides the text
// around it, so that a line would read otherwise than it is.
// clang-format off
constexpr std::array<Range, 10> hidden = {{
    {0x0000, 0x001F},  // C0 controls: escape, bell, line ends
    {0x007F, 0x009F},  // delete and the C1 controls (0x9B starts a sequence)
    {0x061C, 0x061C},  // Arabic letter mark
    {0x200B, 0x200F},  // zero-width space and joiners, left-to-right and right-to-left marks
    {0x2028, 0x202E},  // line and paragraph separators, bidi embeddings and overrides
    {0x2060, 0x2064},  // word joiner and the invisible operators
    {0x2066, 0x2069},  // bidi isolates
    {0xD800, 0xDFFF},  // surrogates, which UTF-8 never holds
    {0xFEFF, 0xFEFF},  // zero-width no-break space: the byte-order mark
    {0xFFF9, 0xFFFB},  // interlinear annotation
}};
// clang-format on

bool is_hidden(char32_t c) {
    for (const Range& r : hidden) {
        if (c >= r.first && c <= r.last) return true;
    }
    return false;
}

/// One character of the text: how many bytes it takes, and whether it is
/// shown as it is. A byte that starts no UTF-8 character is one piece, not shown.
struct Piece {
    std::size_t size;
    bool shown;
};

/// Reads the text one character at a time through the C library's UTF-8
/// converter, closed at the end of its scope.
class Reader {
public:
    Reader() : cd_(iconv_open("UTF-32LE", "UTF-8")) {}
    ~Reader() {
        if (usable()) iconv_close(cd_);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    Piece next(std::string_view rest) {
        const auto lead = static_cast<unsigned char>(rest.front());
        if (lead < 0x80) return {1, !is_hidden(lead)};
        if (!usable()) return {1, false};
        char* in = const_cast<char*>(rest.data());
        std::size_t in_left = rest.size();
        std::array<unsigned char, 4> out{};
        char* out_next = reinterpret_cast<char*>(out.data());
        std::size_t out_left = out.size();
        // Room for one character: the converter stops after it.
        const std::size_t result = iconv(cd_, &in, &in_left, &out_next, &out_left);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // no state carried to the next character
        const std::size_t used = rest.size() - in_left;
        if ((result == static_cast<std::size_t>(-1) && errno != E2BIG) || used == 0 || out_left != 0) return {1, false};
        const char32_t c = static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
                           static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
        return {used, !is_hidden(c)};
    }

private:
    [[nodiscard]] bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

/// A byte as the shell writes it inside $'...'.
std::string escaped(unsigned char byte) {
    constexpr std::array<std::pair<unsigned char, char>, 7> named = {
        {{'\a', 'a'}, {'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\v', 'v'}, {'\f', 'f'}, {'\r', 'r'}}};
    for (const auto& [b, name] : named) {
        if (b == byte) return {'\\', name};
    }
    return {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
            static_cast<char>('0' + (byte & 7))};
}

std::string shell_escaped(std::string_view text) {
    enum class Open { none, quote, escape } open = Open::none;
    auto switch_to = [&](std::string& out, Open wanted) {
        if (open == wanted) return;
        if (open != Open::none) out += '\'';
        out += wanted == Open::quote ? "'" : "$'";
        open = wanted;
    };
    std::string out;
    Reader reader;
    while (!text.empty()) {
        const Piece piece = reader.next(text);
        if (piece.shown) {
            switch_to(out, Open::quote);
            for (char c : text.substr(0, piece.size)) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        } else {
            switch_to(out, Open::escape);
            for (char c : text.substr(0, piece.size)) out += escaped(static_cast<unsigned char>(c));
        }
        text.remove_prefix(piece.size);
    }
    if (open == Open::none) return "''";
    out += '\'';
    return out;
}

}  // namespace

bool is_safe_to_show(std::string_view text) {
    Reader reader;
    while (!text.empty()) {
        const Piece piece = reader.next(text);
        if (!piece.shown) return false;
        text.remove_prefix(piece.size);
    }
    return true;
}

std::string quoted_if_needed(std::string_view text) {
    return is_safe_to_show(text) ? std::string(text) : shell_escaped(text);
}

std::string quoted(std::string_view text) { return shell_escaped(text); }

}  // namespace base
