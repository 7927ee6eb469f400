#pragma once
// The README's key tables: each stands between "<!-- keys: NAME -->" and
// "<!-- end of keys -->" lines, so a test can hold it to the table the
// program's key loop uses.

#include <optional>
#include <string>
#include <vector>

#include "console/key_table.hpp"

namespace test {

/// The rows as the README writes them: a Markdown table of key and description.
std::string key_markdown(const std::vector<console::KeyDoc>& rows);

/// The lines between the markers of table NAME in the README, without the
/// blank lines around them; nothing when the README has no such table.
std::optional<std::string> readme_key_table(const std::string& name);

}  // namespace test
