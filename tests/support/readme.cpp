/*
 * Reads the key tables back out of README.md and the man page in the source tree, and writes a key
 * loop's rows in the same Markdown form. expect_documented can then compare all three as plain
 * strings. Either reader returns nullopt when its table is absent, so EXPECT_EQ fails against the
 * expected text and prints it.
 */
#include "tests/support/readme.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/temp_dir.hpp"

namespace test {

namespace {

// A backslash goes before each '|' so that a cell holding one is not split: "a|b" becomes "a\|b".
std::string cell(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '|') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

std::string key_markdown(const std::vector<console::KeyDoc>& rows) {
    std::string table = "| key | what it does |\n|---|---|\n";
    for (const auto& r : rows) table += "| " + cell(r.keys) + " | " + cell(r.description) + " |\n";
    return table;
}

std::optional<std::string> readme_key_table(const std::string& name) {
    const std::string readme = read_text(std::filesystem::path(VOSTREL_SOURCE_DIR) / "README.md");
    const std::string opening = "<!-- keys: " + name + " -->\n";
    const auto start = readme.find(opening);
    if (start == std::string::npos) return std::nullopt;
    // from is the first byte after the opening marker's newline, and the table runs up to the
    // closing marker.
    const auto from = start + opening.size();
    const auto end = readme.find("<!-- end of keys -->", from);
    if (end == std::string::npos) return std::nullopt;
    // Blank lines keep the markers apart from the table for Markdown.
    std::string table = readme.substr(from, end - from);
    // Leading and trailing newlines are trimmed and exactly one is added back, matching
    // key_markdown's last row. A span of only newlines ends up as "\n".
    table.erase(0, table.find_first_not_of('\n'));
    table.erase(table.find_last_not_of('\n') + 1);
    return table + "\n";
}

std::optional<std::string> man_key_table(const std::string& page, const std::string& subsection) {
    std::istringstream source(read_text(std::filesystem::path(VOSTREL_SOURCE_DIR) / "man" / "man1" / (page + ".1")));
    // Each item is a .TP, the line of its keys, then the lines of its text.
    std::vector<std::pair<std::string, std::string>> items;
    bool in_keys = false;
    bool in_list = false;
    bool keys_next = false;
    for (std::string line; std::getline(source, line);) {
        // Once inside the subsection's list, the next .SS or .SH heading ends it; before that, .SH
        // lines decide whether the scan is within KEYS.
        if (in_list && (line.starts_with(".SS ") || line.starts_with(".SH "))) break;
        if (line.starts_with(".SH ")) in_keys = line == ".SH KEYS";
        if (!in_keys) continue;
        if (line == ".SS " + subsection) {
            in_list = true;
        } else if (in_list && line == ".TP") {
            keys_next = true;
        } else if (in_list && keys_next) {
            items.push_back({line, ""});
            keys_next = false;
        } else if (in_list && !items.empty() && !line.starts_with(".")) {
            std::string& text = items.back().second;
            text += (text.empty() ? "" : " ") + line;
        }
    }
    // nullopt when the subsection is absent or lists no items.
    if (items.empty()) return std::nullopt;
    std::vector<console::KeyDoc> rows;
    for (const auto& [keys, text] : items) rows.push_back({keys, text});
    return key_markdown(rows);
}

void expect_documented(const std::string& page, const std::vector<DocumentedKeys>& tables) {
    for (const auto& t : tables) {
        EXPECT_EQ(readme_key_table(t.readme_table), t.markdown)
            << "README.md, the table \"" << t.readme_table << "\" should read:\n"
            << t.markdown;
        EXPECT_EQ(man_key_table(page, t.man_subsection), t.markdown)
            << page << ".1, the list under KEYS, \"" << t.man_subsection << "\" should hold:\n"
            << t.markdown;
    }
}

}  // namespace test
