/*
 * Decodes UTF-8 into code points by running the C library's iconv into UTF-32LE in a single call,
 * then reading each four-byte unit back and refusing surrogates; also tells control characters
 * apart. Each decode_utf8 call opens a converter of its own, which is closed when the call ends.
 */
#include "script/utf8.hpp"

#include <iconv.h>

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
        // iconv gives (size_t)-1 when the text holds an invalid or cut-off sequence, and the whole
        // input is then refused.
        if (iconv(cd_, &in_next, &in_left, &out_next, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
        std::u32string code_points;
        for (std::size_t i = 0; i + 4 <= out.size() - out_left; i += 4) {
            char32_t c = 0;
            // The units are little-endian, so b runs from 3 down to 0: the bytes 41 00 00 00 give
            // 0x41.
            for (std::size_t b = 4; b-- > 0;) c = (c << 8) | static_cast<unsigned char>(out[i + b]);
            if (c >= 0xD800 && c <= 0xDFFF) return std::nullopt;
            code_points += c;
        }
        return code_points;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::optional<std::u32string> decode_utf8(std::string_view text) { return Utf8Decoder().decode(text); }

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace script
