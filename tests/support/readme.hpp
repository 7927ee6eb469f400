#pragma once
// The key tables of the README and of the man pages, read back so that a
// test can hold them to the tables the programs' key loops use. In the
// README each stands between "<!-- keys: NAME -->" and "<!-- end of keys -->"
// lines; in a man page each is a list under a subsection of KEYS.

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

/// The list of subsection SUBSECTION of the KEYS section of man page PAGE
/// (man/man1/PAGE.1), as key_markdown writes rows: each item's keys and its
/// text, the lines of the text joined by blanks; nothing when there is no
/// such subsection.
std::optional<std::string> man_key_table(const std::string& page, const std::string& subsection);

/// A screen's key table as key_markdown writes it, and where the README and
/// the man page list it.
struct DocumentedKeys {
    std::string readme_table;    ///< "kelvard page view"
    std::string man_subsection;  ///< "Page view"
    std::string markdown;
};

/// Expects the README and man page PAGE to list each table as its rows read.
void expect_documented(const std::string& page, const std::vector<DocumentedKeys>& tables);

}  // namespace test
