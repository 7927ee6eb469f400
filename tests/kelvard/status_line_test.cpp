// Row 26, where the window has one: the page, the game directory, the
// settings not saved and the keys the help bar leaves out; while Enter
// asks, what the answer takes.

#include <gtest/gtest.h>

#include "console/terminal_cells.hpp"
#include "kelvard_fixture.hpp"

namespace {

using test::KelvardRun;

// Its 23 characters end at column 79, so page_view_status pads the facts to 56 characters.
const std::string key_hints = "F1 help  / find  U undo";

/// kelvard in the game directory "game" of a fresh folder, shown as
/// GAME\, after `keys`: on the default record, or on none.
struct InGame {
    KelvardRun k;
    // Without a record the run starts on a record of zeros.
    InGame(std::string_view keys, bool with_record = true) {
        std::filesystem::create_directory(k.dir / "game");
        if (with_record) {
            const kelvard::HostConfig c = test::default_config();
            test::write_file(k.dir / "game" / "KELVARD.HST", test::Bytes(c.bytes.begin(), c.bytes.end()));
        }
        // The working directory stays changed until the end of the constructor, so the relative
        // "game" passed below resolves inside the fresh folder.
        const test::CurrentDirectory here(k.dir.path());
        // The keys are queued before the run starts, so kelvard reads them as if they were typed.
        k.session.backend.add_script(keys);
        k.session.run([&] { kelvard::run_kelvard(k.session.console, files::GameDirectory::from_typed("game")); });
    }
    [[nodiscard]] std::string colours() const { return test::status_colours(k.session.backend.shown_status()); }
};

/// The page view's status row: the facts from column 2, the keys ending at
/// column 79 where they are named.
std::string page_view_status(int page, const std::string& changes, bool with_keys = true) {
    std::string line = " Page " + std::to_string(page) + " of 11  GAME\\  " + changes;
    if (!with_keys) return line;
    // Pads to 80 - 1 - 23 = 56 characters, so the whole row is 79 long.
    line.resize(80 - 1 - key_hints.size(), ' ');
    return line + key_hints;
}

struct State {
    const char* keys;
    int page;
    const char* changes;
    bool with_keys = true;
};

TEST(StatusLine, ThePageViewTellsItsPageItsChangesAndTheKeysTheHelpBarLeavesOut) {
    const State states[] = {
        {"", 1, "saved"},
        {"<PgDn><PgDn>", 3, "saved"},
        {"<PgUp>", 11, "saved"},
        {"<Enter>7<Enter>", 1, "1 change not saved"},
        {"<Enter>7<Enter><Enter>8<Enter>", 1, "1 change not saved"},
        {"<Enter>7<Enter><Down><Enter>9<Enter><PgDn>", 2, "2 changes not saved"},
        // Settings that differ are counted, not the changes made.
        {"<Enter>7<Enter><Enter>75<Enter>", 1, "saved"},
        {"<Enter>7<Enter><Down><Enter>9<Enter>U", 1, "1 change not saved"},
        {"<Enter>7<Enter>U", 1, "saved"},
        // While a panel has the keys, they are left out.
        {"<PgDn><F1>", 2, "saved", false},
        {"<Enter>7<Enter>/", 1, "1 change not saved", false},
        {"/ion storm<Enter>", 11, "saved"},
        {"<Enter>7<Enter>S", 1, "saved", false},
        {"<Enter>7<Enter>C", 1, "1 change not saved", false},
    };
    for (const State& s : states) {
        const InGame game(s.keys);
        EXPECT_EQ(game.k.status(), page_view_status(s.page, s.changes, s.with_keys)) << s.keys;
        // "0/3*80" means one colour across all 80 cells, whatever the state.
        EXPECT_EQ(game.colours(), "0/3*80") << s.keys;
    }
}

TEST(StatusLine, DefaultsOnARecordOfZerosCountEverySettingTheyChange) {
    int changed = 0;
    // Only settings whose default is not 0 differ from a record of zeros after D, so only those
    // are counted.
    for (const kelvard::Setting& s : kelvard::settings()) changed += s.default_value != 0 ? 1 : 0;
    const InGame game("D", false);
    EXPECT_EQ(game.k.status(), page_view_status(1, std::to_string(changed) + " changes not saved"));
}

// Enter alone stores the lower limit. When that limit is 0, the rule says larger numbers become
// the upper limit; otherwise, as for mining_rate.1 (50 to 500) or max_planet_income (1000 to
// 30000), any out-of-range number becomes the nearer limit. Typing 35 leaves the rule unchanged.
TEST(StatusLine, WhileEnterAsksItTellsWhatTheAnswerTakes) {
    const std::pair<const char*, const char*> entries[] = {
        {"<Enter>", " 0 to 100 \u00B7 Enter alone stores 0 \u00B7 larger numbers become 100"},
        {"<Enter>35", " 0 to 100 \u00B7 Enter alone stores 0 \u00B7 larger numbers become 100"},
        {"<Down><Down><Enter>", " Y or N"},
        {"<PgDn><PgDn><PgDn><PgDn><Enter>",
         " 50 to 500 \u00B7 Enter alone stores 50 \u00B7 others become the nearer limit"},
        {"<PgUp><Enter>", " 1000 to 30000 \u00B7 Enter alone stores 1000 \u00B7 others become the nearer limit"},
        {"<PgUp><PgUp><PgUp><Down><Down><Down><Down><Down><Down><Enter>",
         " 0 to 1000 tenths \u00B7 Enter alone stores 0 \u00B7 larger numbers become 1000"},
    };
    for (const auto& [keys, rule] : entries) {
        const InGame game(keys);
        EXPECT_EQ(game.k.status(), rule) << keys;
        EXPECT_EQ(game.colours(), "0/3*80") << keys;
    }
}

TEST(StatusLine, ALongGameDirectoryKeepsItsEndAndTheCurrentOneIsNamed) {
    KelvardRun k;
    const auto game = k.dir / "a-folder-of-all-the-games-this-host-has-run" / "season-two";
    std::filesystem::create_directories(game);
    k.session.backend.add_script("");
    k.session.run([&] { kelvard::run_kelvard(k.session.console, files::GameDirectory::from_typed(game.string())); });
    // Cut at its start, it fills what the rest of the row leaves.
    const std::string text = files::GameDirectory::from_typed(game.string()).text;
    const std::string status = k.status();
    const std::string start = " Page 1 of 11  ...";
    const std::string end = "  saved  " + key_hints;
    ASSERT_EQ(status.substr(0, start.size()), start);
    ASSERT_EQ(status.substr(status.size() - end.size()), end);
    // What lies between the fixed start and the fixed end must match the tail of the directory
    // text, so the path is cut at its start.
    const std::string shown = status.substr(start.size(), status.size() - start.size() - end.size());
    EXPECT_EQ(text.substr(text.size() - shown.size()), shown) << "the end of " << text;
    // Even with the cut, the row keeps the 79-character width of the page view.
    EXPECT_EQ(status.size(), 79u);

    KelvardRun here;
    test::CurrentDirectory current(here.dir.path());
    here.session.backend.add_script("");
    // An empty GameDirectory is shown as "current directory" rather than as a path.
    here.session.run([&] { kelvard::run_kelvard(here.session.console, {}); });
    EXPECT_EQ(here.status().substr(0, 39), " Page 1 of 11  current directory  saved");
}

TEST(StatusLine, WithoutColoursItShowsReversedAndNeverBold) {
    const InGame game("<PgDn>");
    // Palette::none renders the row without colours, so the status row has to stand out by reverse
    // video alone.
    const auto row =
        console::terminal_row(*game.k.session.backend.shown_status(), game.k.screen(), console::Palette::none);
    for (const console::TerminalCell& cell : row) {
        EXPECT_TRUE(cell.pen.reverse);
        EXPECT_FALSE(cell.pen.bold);
    }
}

}  // namespace
