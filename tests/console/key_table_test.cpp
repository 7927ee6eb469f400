// Key tables: which keys a row takes, the first row wins, and the rows as
// people read them in --help.

#include "console/key_table.hpp"

#include <gtest/gtest.h>

#include "console/keys.hpp"

namespace {

using console::KeyClass;

enum class Act { up, quit, type, other };

// Row order matters because the first row that takes a key gives its action. The two rows without
// a key string take a whole KeyClass instead, so if the any row came first it would take every
// key. Named keys are written in angle brackets, and several keys may share one row.
constexpr console::KeyBinding<Act> table[] = {
    {"<Up><PgUp>", Act::up, "move up"},
    {"Qq<Esc>", Act::quit, "quit"},
    {.action = Act::type, .description = "type it", .label = "a character", .takes = KeyClass::printable},
    {.action = Act::other, .description = "anything else", .label = "any key", .takes = KeyClass::any},
};

TEST(KeyTable, TheFirstRowThatTakesAKeyGivesItsAction) {
    namespace k = console::key;
    // Each pair is a key and the action it must give. The single byte above ASCII counts as
    // printable, but DEL and NUL do not, so they fall through to the any row, as do named keys
    // that no row lists.
    const std::pair<std::string, Act> cases[] = {
        {k::up, Act::up},
        {k::page_up, Act::up},
        {"q", Act::quit},
        {"Q", Act::quit},
        {k::escape, Act::quit},
        {"?", Act::type},
        {" ", Act::type},
        {"\xe9", Act::type},  // a code page 437 letter typed at the terminal
        {"~", Act::type},
        {k::down, Act::other},
        {k::function(1), Act::other},
        {k::enter, Act::other},
        {k::backspace, Act::other},
        {k::tab, Act::other},
        {"\x7f", Act::other},
        {std::string(1, '\0'), Act::other},
    };
    // The key is streamed after a failure, so the message shows which case broke.
    for (const auto& [key, action] : cases) EXPECT_EQ(console::action_of(table, key), action) << key;

    // This table has no class row, so a key that no row lists gets no action at all.
    constexpr console::KeyBinding<Act> named_only[] = {{"S", Act::quit, "save"}};
    // Lower-case s finds no row. The result is std::nullopt, not a default action.
    EXPECT_EQ(console::action_of(named_only, "s"), std::nullopt) << "keys are compared as they are";
    EXPECT_EQ(console::action_of(named_only, "S"), Act::quit);
}

TEST(KeyTable, HintsStandAtTheirOffsetsAndTellTheirKeys) {
    // Each hint is an offset and a text. The two arrow rows share one hint at offset 4. The x row
    // has no hint and is left out of every hint result.
    constexpr console::KeyBinding<Act> hinted[] = {
        {"<Up>", Act::up, "move up", {4, "<Arrows>"}},
        {"Qq", Act::quit, "quit", {0, "<Q>"}},
        {"<Down>", Act::other, "move down", {4, "<Arrows>"}},
        {"x", Act::type, "no hint"},
    };
    // The hint line is built as "<Q>" at offsets 0 to 2, a blank at 3, and "<Arrows>" at 4 to 11,
    // so it is 12 characters long. The shared hint is written once.
    EXPECT_EQ(console::hint_line(hinted), "<Q> <Arrows>") << "as long as the hints reach";
    // Width 14 is two more than the 12 the hints reach, so two blanks are added.
    EXPECT_EQ(console::hint_line(hinted, 14), "<Q> <Arrows>  ") << "filled out to the width";
    EXPECT_EQ(console::hint_line(hinted, 5), "<Q> <Arrows>") << "never cut";
    // Texts are listed one per hinted row, in table order, with the duplicate kept.
    EXPECT_EQ(console::hint_texts(hinted), (std::vector<std::string_view>{"<Arrows>", "<Q>", "<Arrows>"}));

    // Offsets 0 and 2 are the ends of "<Q>", 3 is the gap, 4 and 11 are the ends of "<Arrows>",
    // and 12 is just past it. The shared hint gives the first row's action, up, not other.
    const std::pair<int, std::optional<Act>> at[] = {
        {0, Act::quit}, {2, Act::quit}, {3, std::nullopt}, {4, Act::up}, {11, Act::up}, {12, std::nullopt},
    };
    for (const auto& [offset, action] : at) EXPECT_EQ(console::hint_action(hinted, offset), action) << offset;
}

TEST(KeyTable, KeysAsPeopleWriteThem) {
    // The second string is a label that is used as given. An empty one means the text is built
    // from the keys. "<<" shows that a doubled "<" stands for the character itself.
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"<PgUp>", ""}, "Page Up"},
        {{"<PgDn>", ""}, "Page Down"},
        {{"<F1>?", ""}, "F1 or ?"},
        {{"Ss", ""}, "S or s"},
        {{"<Esc><Bs><Del><Ins>", ""}, "Escape or Backspace or Delete or Insert"},
        {{"<<", ""}, "<"},
        {{"123", "1 to 3"}, "1 to 3"},
    };
    for (const auto& [row, label] : cases) EXPECT_EQ(console::key_label(row.first, row.second), label) << row.first;
}

TEST(KeyTable, HelpTextWrapsEachDescriptionUnderItself) {
    // The arguments are a heading, then pairs of a key label and a description.
    const std::string help = console::key_help_text(
        "Keys:", {{"Up", "move up"},
                  {"a character",
                   "a description long enough to need a second line and then a third one, each of them starting "
                   "under the first word"}});
    // Labels are padded to the longest, "a character" (11 characters), between two leading and two
    // trailing blanks. Descriptions therefore start at column 16, and each continuation line
    // begins with 15 blanks.
    EXPECT_EQ(help,
              "Keys:\n"
              "  Up           move up\n"
              "  a character  a description long enough to need a second line and then a third\n"
              "               one, each of them starting under the first word\n");
    // The help text ends with a newline, so find never returns npos inside the loop. The loop
    // stops when at reaches help.size().
    for (std::size_t at = 0, end; at < help.size(); at = end + 1) {
        end = help.find('\n', at);
        // The longest line is 15 columns of indent plus 64 of text, which makes 79. Adding " one"
        // would make 83, so "one" moves to the next line.
        EXPECT_LE(end - at, 79u) << "at most 79 columns: " << help.substr(at, end - at);
    }
}

}  // namespace
