// Line entry fed any keys from any place on the screen: echo, Backspace
// over text that scrolled away, the 255-character limit, quotes, commas
// and "Redo from start", one entry after the other until the keys run out.
//
// Input: the first two bytes give the row and column where the entries
// start; the rest are keys as fuzz::decode_keys reads them.

#include "fuzz_support.hpp"

namespace {

// Room for a few entries beyond the 255-character limit, no more.
constexpr std::size_t longest_script = 1000;
constexpr std::size_t longest_line = 255;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    console::ScriptedBackend backend(fuzz::decode_keys(data + 2, size - 2, longest_script));
    console::Console con(backend);
    con.move_cursor(1 + data[0] % console::screen_rows, 1 + data[1] % console::screen_columns);
    try {
        for (;;) {
            const std::string entry = con.read_line();
            fuzz::check(entry.size() <= longest_line, "an entry is longer than a line can be");
            for (char c : entry) {
                const auto b = static_cast<unsigned char>(c);
                fuzz::check(b >= 32 || c == '\t', "an entry holds a control key");
            }
            // Every entry ends with a line end, and never on row 25.
            fuzz::check(con.cursor_column() == 1 && con.cursor_row() <= console::screen_rows - 1,
                        "an entry did not end at the start of a row");
        }
    } catch (const console::ScriptExhausted&) {
    }
    return 0;
}
