// The key tables of the race name editor: the race keys of the list are
// the race keys, and --help and the README list exactly these rows.

#include "quorvine/key_tables.hpp"

#include <gtest/gtest.h>

#include "console/keys.hpp"
#include "quorvine/name_editor.hpp"
#include "tests/support/readme.hpp"
#include "tests/support/tmux.hpp"

namespace {

TEST(KeyTables, TheRenameRowTakesTheRaceKeys) {
    for (const auto& row : quorvine::race_list_keys) {
        if (row.action != quorvine::ListAction::rename) continue;
        EXPECT_EQ(console::parse_keys(row.keys),
                  std::vector<std::string>(quorvine::race_keys.begin(), quorvine::race_keys.end()));
    }
}

TEST(KeyTables, TheKeyLinesOfTheRaceListComeFromTheTable) {
    EXPECT_EQ(console::hint_texts(quorvine::race_list_keys),
              (std::vector<std::string_view>{"S : Save Data and Quit", "Q : Quit ( don't save )"}));
}

TEST(KeyTables, TheReadmeAndTheManPageListEachTable) {
    using console::key_docs;
    test::expect_documented(
        "quorvine",
        {
            {"quorvine welcome screen", "Welcome screen", test::key_markdown(key_docs(quorvine::welcome_keys))},
            {"quorvine race list", "Race list", test::key_markdown(key_docs(quorvine::race_list_keys))},
        });
}

TEST(KeyTables, HelpListsEveryScreensKeys) {
    const std::string help = test::shell_output(test::built_program("quorvine").string() + " --help");
    EXPECT_NE(help.find("\n\n" + quorvine::key_help() + "\n"), std::string::npos) << help;
}

}  // namespace
