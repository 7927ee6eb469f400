#pragma once
// What a terminal shows, held against the frame the cell screen makes for
// it: the cells of the terminal reader (or of tmux, read the same way)
// named as the frame writer names them, and the first cell where the two
// part.

#include <functional>
#include <string>

#include "console/terminal_cells.hpp"
#include "tests/support/terminal_stream.hpp"

namespace test {

/// A cell as the terminal shows it, in the frame writer's terms.
console::TerminalCell terminal_cell(const VtCell& shown);

/// The first cell where what shows (row and column from 1) does not look
/// like `frame` (console::look_alike), named with both; empty when every
/// cell does.
std::string frame_difference(const std::function<const VtCell&(int row, int column)>& shown,
                             const console::TerminalFrame& frame);

/// The same for the status row, row 26.
std::string status_difference(const std::function<const VtCell&(int row, int column)>& shown,
                              const console::TerminalRow& status);

}  // namespace test
