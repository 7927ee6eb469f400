/*
 * Checks that PlainBackend prints console text as lines to a stdio stream, showing control bytes
 * as UTF-8 glyphs.
 */
#include "console/plain_backend.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "console/console.hpp"

namespace {

TEST(PlainBackend, PrintsLinesAsUtf8GlyphsNeverControlBytes) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    {
        console::PlainBackend backend(out, -1);
        console::Console con(backend);
        con.write_line("Tons");
        con.write_text(std::string("\x1b[31m\x9b\x07", 7));
        con.write_text("x\r\ny");
        backend.restore();
    }
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    // ESC, byte 0x9b and BEL each become a printable glyph, and "\r\n" gives two line ends.
    EXPECT_EQ(text, "Tons\n\u2190[31m\u00A2\u2022x\n\ny\n");
}

}  // namespace
