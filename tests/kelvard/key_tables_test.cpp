// The key tables of the editor's screens: each key in one row, and --help
// and the README listing exactly these rows.

#include "kelvard/key_tables.hpp"

#include <gtest/gtest.h>

#include <set>

#include "console/keys.hpp"
#include "tests/support/readme.hpp"
#include "tests/support/tmux.hpp"

namespace {

/// Every named key stands in one row only, so no row hides another.
template <typename Action, std::size_t rows>
void expect_each_key_once(const console::KeyBinding<Action> (&table)[rows], const char* screen) {
    std::set<std::string> seen;
    for (const auto& row : table) {
        // parse_keys splits a row's key text into key names. insert reports false on a second
        // sighting, naming the screen and the row.
        for (const auto& key : console::parse_keys(row.keys))
            EXPECT_TRUE(seen.insert(key).second) << screen << ": " << row.keys;
    }
}

TEST(KeyTables, EachKeyInOneRow) {
    expect_each_key_once(kelvard::page_view_keys, "page view");
    expect_each_key_once(kelvard::search_keys, "search");
}

TEST(KeyTables, TheHelpBarAndTheSearchHintsComeFromTheTables) {
    // Given the help bar width, the hint line is padded with blanks to it (71 characters plus 9
    // blanks here); without a width, nothing is added.
    EXPECT_EQ(console::hint_line(kelvard::page_view_keys, kelvard::help_bar_width),
              " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel         ");
    EXPECT_EQ(console::hint_line(kelvard::search_keys), "Up, Down choose   Enter goes there   Escape back");
}

TEST(KeyTables, TheKeyAtAColumnOfTheHelpBar) {
    using kelvard::PageAction;
    // Columns are 1-based here and hint_action takes zero-based ones, hence column - 1. Any column
    // of <Arrow keys> (14 to 25) stands for line up; blanks stand for nothing.
    const std::pair<int, std::optional<PageAction>> cases[] = {
        {1, std::nullopt},  // the blank before <D>efaults
        {2, PageAction::defaults}, {11, PageAction::defaults}, {12, std::nullopt},        {14, PageAction::line_up},
        {25, PageAction::line_up}, {27, PageAction::edit},     {35, PageAction::page_up}, {45, PageAction::page_down},
        {57, PageAction::save},    {64, PageAction::cancel},   {71, PageAction::cancel},  {72, std::nullopt},
        {80, std::nullopt},
    };
    for (const auto& [column, action] : cases)
        EXPECT_EQ(console::hint_action(kelvard::page_view_keys, column - 1), action) << "column " << column;
}

TEST(KeyTables, TheReadmeAndTheManPageListEachTable) {
    using console::key_docs;
    // Each section of the README and the man page must match the markdown made from that table.
    test::expect_documented(
        "kelvard",
        {
            {"kelvard page view", "Page view", test::key_markdown(key_docs(kelvard::page_view_keys))},
            {"kelvard help panel", "Help panel (F1 or ?)", test::key_markdown(key_docs(kelvard::help_panel_keys))},
            {"kelvard search", "Search (/)", test::key_markdown(key_docs(kelvard::search_keys))},
        });
}

TEST(KeyTables, HelpListsEveryScreensKeys) {
    // key_help must appear in --help as a paragraph of its own, after a blank line.
    const std::string help = test::shell_output(test::built_program("kelvard").string() + " --help");
    EXPECT_NE(help.find("\n\n" + kelvard::key_help() + "\n"), std::string::npos) << help;
    EXPECT_NE(kelvard::key_help().find("Keys of the help panel (F1 or ?):\n  any key  close the panel"),
              std::string::npos);
    EXPECT_NE(kelvard::key_help().find("Keys of the search (/):\n  a character  add it to the text"),
              std::string::npos);
}

}  // namespace
