#pragma once
// The physical minimum of a change of screen: the fewest bytes that bring a
// terminal from what it showed to what it shows now. Every cell that looks
// different is written in its rendition (a blank shows only its background),
// blank runs may be erased where erasing gives them or sent as one character
// repeated (ASCII only, as terminals repeat nothing else alike), the cursor
// takes the shortest moves the terminal has (ECMA-48 forms, line feeds as
// the terminal driver sends them; after a write into the last column only
// those that do not rely on where a terminal then keeps it) and ends where
// the program left it, the pen changes with the shortest rendition sequences, and
// a cleared screen is tried as a start. What curses or any writer adds to
// that is overhead.

#include <cstddef>

#include "console/frame_writer.hpp"
#include "tests/support/terminal_stream.hpp"

namespace bench {

/// The least bytes that turn `before` into `after` (cells and cursor) on a
/// terminal with `caps`, starting from the pen `before` was left with.
std::size_t least_bytes(const test::VtScreen& before, const test::VtScreen& after, const console::Capabilities& caps);

}  // namespace bench
