/*
 * Builds a list of screen snapshots by drawing on one console::Screen and copying it after each
 * stage, so later screens keep whatever earlier stages drew. The std::mt19937 seeded here is the
 * only source of the changes, so one seed always gives the same list.
 */
#include "tests/support/screen_sequences.hpp"

#include <random>

namespace test {

using console::Screen;

std::vector<Screen> screens_to_show(int phases, unsigned seed) {
    std::vector<Screen> screens;
    Screen s;
    for (int i = 0; i < console::screen_rows * console::screen_columns; ++i) {
        s.move_cursor(i / console::screen_columns + 1, i % console::screen_columns + 1);
        // Cell i gets foreground i % 16, background (i / 16) % 8 and blinks when i % 7 == 3; for i
        // = 83 that is 3 on 5, not blinking, showing byte 83.
        s.set_colours({static_cast<std::uint8_t>(i % 16), static_cast<std::uint8_t>((i / 16) % 8), i % 7 == 3});
        s.put(static_cast<unsigned char>(i % 256));
    }
    s.move_cursor(12, 40);
    screens.push_back(s);
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int phase = 0; phase < phases; ++phase) {
        // Phases 0, 3, 6 and so on change 300 cells, the others 3.
        const int changes = phase % 3 == 0 ? 300 : 3;
        for (int k = 0; k < changes; ++k) {
            s.move_cursor(pick(25) + 1, pick(80) + 1);
            s.set_colours({static_cast<std::uint8_t>(pick(16)), static_cast<std::uint8_t>(pick(8)), pick(5) == 0});
            s.put(static_cast<unsigned char>(pick(4) == 0 ? ' ' : pick(256)));
        }
        // A bar across a row in one colour, blanks at its end, as the programs draw them.
        s.move_cursor(pick(25) + 1, 1);
        s.set_colours({14, static_cast<std::uint8_t>(pick(8)), false});
        for (int c = 0; c < console::screen_columns; ++c)
            s.put(c < 30 ? static_cast<unsigned char>('a' + c % 26) : ' ');
        s.move_cursor(pick(25) + 1, pick(81) + 1);
        screens.push_back(s);
        if (phase == 6) {
            s.set_colours({7, 1, false});
            s.clear();
            screens.push_back(s);
        }
    }
    s.set_colours({7, 0, false});
    s.clear();
    screens.push_back(s);
    return screens;
}

}  // namespace test
