#include "script/utf8.hpp"

#include <iconv.h>

#include <cstdio>

#include "base/failure.hpp"

namespace script {

namespace {

/// One iconv conversion from UTF-8 to UTF-32 (little-endian, no byte-order
/// mark), closed at the end of its scope.
class Utf8Decoder {
public:
    Utf8Decoder() : cd_(iconv_open("UTF-32LE", "UTF-8")) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw base::Failure("Cannot convert text: the C library has no UTF-8 converter");
    }
    ~Utf8Decoder() { iconv_close(cd_); }
    Utf8Decoder(const Utf8Decoder&) = delete;
    Utf8Decoder& operator=(const Utf8Decoder&) = delete;

    std::optional<std::u32string> decode(std::string_view text) {
        std::string in(text);
        std::string out(4 * in.size(), '\0');  // never more code points than bytes
        char* in_next = in.data();
        std::size_t in_left = in.size();
        char* out_next = out.data();
        std::size_t out_left = out.size();
        if (iconv(cd_, &in_next, &in_left, &out_next, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
        std::u32string code_points;
        for (std::size_t i = 0; i + 4 <= out.size() - out_left; i += 4) {
            char32_t c = 0;
            for (std::size_t b = 4; b-- > 0;) c = (c << 8) | static_cast<unsigned char>(out[i + b]);
            if (c >= 0xD800 && c <= 0xDFFF) return std::nullopt;
            code_points += c;
        }
        return code_points;
    }

private:
    iconv_t cd_;
};

/// The length of the UTF-8 sequence a lead byte starts (the text is valid).
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

void append_escaped(std::string& out, std::string_view bytes) {
    for (char b : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(b));
        out += escape;
    }
}

}  // namespace

std::optional<std::u32string> decode_utf8(std::string_view text) { return Utf8Decoder().decode(text); }

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string printable(std::string_view text) {
    std::string out;
    const auto code_points = decode_utf8(text);
    if (!code_points) {
        for (char b : text) {
            const auto byte = static_cast<unsigned char>(b);
            if (is_control(byte) || byte >= 0x80)
                append_escaped(out, std::string_view(&b, 1));
            else
                out += b;
        }
        return out;
    }
    std::size_t at = 0;
    for (char32_t c : *code_points) {
        const std::string_view sequence = text.substr(at, sequence_length(static_cast<unsigned char>(text[at])));
        if (is_control(c))
            append_escaped(out, sequence);
        else
            out += sequence;
        at += sequence.size();
    }
    return out;
}

}  // namespace script
