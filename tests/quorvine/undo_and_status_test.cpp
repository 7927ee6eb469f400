// U on the race list: each renaming taken back in turn, back to the names
// as they were read; then the bell. Row 26, where the window has one: the
// game directory, the races not saved and U; while a name is typed, what
// the entry takes.

#include <gtest/gtest.h>

#include "console/terminal_cells.hpp"
#include "tests/quorvine/quorvine_fixture.hpp"

namespace {

using test::QuorvineRun;

/// quorvine on the sample names after `keys`, in the game directory
/// "game" of a fresh folder, shown as GAME\.
struct InGame {
    QuorvineRun q;
    explicit InGame(std::string_view keys) {
        std::filesystem::create_directory(q.dir / "game");
        test::write_file(q.dir / "game" / "RACE.NM", test::bytes_of(test::sample_names()));
        const test::CurrentDirectory here(q.dir.path());
        q.session.backend.add_script(keys);
        q.session.run([&] { quorvine::run_quorvine(q.session.console, files::GameDirectory::from_typed("game")); });
    }
    [[nodiscard]] int beeps() const { return q.session.backend.beeps(); }
};

// Race 3 gets a new long name and plural; Enter alone three times renames
// race 5 not at all; race 9 gets a new adjective.
const std::string renamings =
    " 3Corsair Free Cities<Enter>Corsairs<Enter><Enter>5<Enter><Enter><Enter>9<Enter><Enter>Orchardine<Enter>";

TEST(Undo, EachRenamingComesBackThenTheBellRings) {
    const InGame one(renamings + "U");
    auto rows = test::list_screen();
    rows[5] = "3 :  Corsair Free Cities            Corsairs             Daskari";
    EXPECT_EQ(one.q.rows(), rows) << "race 9's adjective back";

    const InGame all(renamings + "UU");
    EXPECT_EQ(all.q.rows(), test::list_screen()) << "race 5's entries changed nothing: no step";
    EXPECT_EQ(all.beeps(), 0);
    const InGame bell(renamings + "UUU");
    EXPECT_EQ(bell.q.rows(), test::list_screen());
    EXPECT_EQ(bell.beeps(), 1);

    // A renaming after U forgets what U took back.
    const InGame forgets(renamings + "U1Amber Reach<Enter><Enter><Enter>UUU");
    EXPECT_EQ(forgets.q.rows(), test::list_screen());
    EXPECT_EQ(forgets.beeps(), 1);

    InGame saved(renamings + "UUS");
    EXPECT_EQ(test::read_file(saved.q.dir / "game" / "RACE.NM"), test::bytes_of(test::sample_names()));
}

TEST(StatusLine, TheDirectoryTheRacesNotSavedAndU) {
    const std::string facts = " GAME\\  ";
    auto with_u = [](std::string line) {
        line.resize(80 - 1 - 6, ' ');
        return line + "U undo";
    };
    const std::pair<std::string, std::string> states[] = {
        {"", facts + "saved"},  // the welcome screen: any key goes on
        {" ", with_u(facts + "saved")},
        {renamings, with_u(facts + "2 races renamed, not saved")},
        {renamings + "U", with_u(facts + "1 race renamed, not saved")},
        {" 3The Corsair Union of Dask<Enter><Enter><Enter>", with_u(facts + "saved")},
        {" 3", " 2 to 30 characters \u00B7 fewer keep the old name \u00B7 a comma only in double quotes"},
        {" 3<Enter>", " 2 to 20 characters \u00B7 fewer keep the old name \u00B7 a comma only in double quotes"},
        {" 3<Enter><Enter>", " 2 to 12 characters \u00B7 fewer keep the old name \u00B7 a comma only in double quotes"},
    };
    for (const auto& [keys, status] : states) {
        const InGame game(keys);
        EXPECT_EQ(game.q.status(), status) << keys;
        EXPECT_EQ(test::status_colours(game.q.session.backend.shown_status()), "11/0*80") << keys;
    }
}

TEST(StatusLine, WithoutColoursItShowsBoldOnThePlainBackground) {
    const InGame game(" ");
    const auto row =
        console::terminal_row(*game.q.session.backend.shown_status(), game.q.screen(), console::Palette::none);
    for (const console::TerminalCell& cell : row) {
        EXPECT_FALSE(cell.pen.reverse);
        EXPECT_TRUE(cell.pen.bold);
    }
}

}  // namespace
