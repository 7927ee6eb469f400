// The game directory text and its mapping onto the file system.

#include "files/game_directory.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"
#include "text/letter_case.hpp"

namespace {

namespace fs = std::filesystem;
using files::GameDirectory;

// The test expects from_typed to upper-case only the letters a to z and to add a backslash unless
// the text already ends in a slash or a backslash. So "c:\\games\\war" becomes "C:\\GAMES\\WAR\\",
// "game/" keeps its own separator, and an empty entry stays empty.
TEST(GameDirectory, TextIsUpperCaseWithASeparatorAppended) {
    struct Case {
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"c:\\games\\war", "C:\\GAMES\\WAR\\"},
        {"c:\\games\\war\\", "C:\\GAMES\\WAR\\"},
        {"/srv/vostrel/game", "/SRV/VOSTREL/GAME\\"},
        {"game/", "GAME/"},
        {"Straße", "STRAßE\\"},  // only a-z change
    };
    for (const auto& c : cases) {
        const auto d = GameDirectory::from_typed(c.typed);
        EXPECT_EQ(d.text, c.text) << c.typed;
        // Upper-casing typed must give text, so typed also carries the added separator and differs
        // from text only in letter case.
        EXPECT_EQ(text::to_upper(d.typed), d.text) << "typed keeps the letters as typed";
    }
}

// from_operand is expected to drop blanks at both ends first and then treat the rest as from_typed
// does. An operand of blanks only ends empty, and "my game" keeps its inner blank and gains a
// backslash.
TEST(GameDirectory, TheOperandIsTrimmedAndKeepsTheBlanksInside) {
    struct Case {
        const char* operand;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"  c:\\games\\war  ", "C:\\GAMES\\WAR\\"},
        {"c:\\games\\war\\", "C:\\GAMES\\WAR\\"},
        {"my game", "MY GAME\\"},
        {"   ", ""},
        {"/srv/game/", "/SRV/GAME/"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameDirectory::from_operand(c.operand).text, c.text) << c.text;
}

TEST(GameDirectory, NamesAreMatchedExactlyThenIgnoringCase) {
    test::TempDir dir;
    fs::create_directories(dir / "Games" / "War");
    test::write_file(dir / "Games" / "War" / "kelvard.hst", "x");
    // Typed in any case and with either separator, the existing file is found.
    for (std::string typed : {dir.path().string() + "/games/war", dir.path().string() + "\\GAMES\\war\\"}) {
        // Both spellings differ from the folders on disk only in letter case and separators, so
        // only a match that ignores case can find "Games/War".
        const auto d = GameDirectory::from_typed(typed);
        EXPECT_EQ(files::locate_file(d, "KELVARD.HST"), dir / "Games" / "War" / "kelvard.hst") << typed;
        EXPECT_EQ(files::find_folder(d), dir / "Games" / "War");
    }
    // A file that does not exist yet gets its upper-case name in the found folder.
    const auto d = GameDirectory::from_typed(dir.path().string() + "/GAMES/WAR");
    // The folder is found, but "config.txt" does not exist, so the expected result is its
    // upper-case form, "CONFIG.TXT", in the folder on disk.
    EXPECT_EQ(files::locate_file(d, "config.txt"), dir / "Games" / "War" / "CONFIG.TXT");
}

TEST(GameDirectory, TheTypedSpellingIsTriedBeforeTheUpperCaseText) {
    test::TempDir dir;
    fs::create_directories(dir / "game");
    fs::create_directories(dir / "GAME");
    test::write_file(dir / "game" / "RACE.NM", "lower");
    test::write_file(dir / "GAME" / "RACE.NM", "upper");
    const auto d = GameDirectory::from_typed((dir / "game").string());
    // Where both spellings exist, the folder spelled as typed must win over the upper-case "GAME"
    // from text.
    EXPECT_EQ(files::locate_file(d, "RACE.NM"), dir / "game" / "RACE.NM");
}

TEST(GameDirectory, AMissingFolderLeavesThePathAsTypedSoOpeningFailsOnIt) {
    test::TempDir dir;
    // No folder matches, so find_folder is expected to give an empty result, and locate_file joins
    // the file name to the path as typed.
    const auto d = GameDirectory::from_typed((dir / "nope").string());
    EXPECT_FALSE(files::find_folder(d));
    EXPECT_EQ(files::locate_file(d, "KELVARD.HST"), dir / "nope" / "KELVARD.HST");
}

TEST(GameDirectory, TheCurrentDirectoryWhenEmpty) {
    test::TempDir dir;
    test::CurrentDirectory here(dir.path());
    test::write_file("race.nm", "n");
    // An empty GameDirectory stands for the current directory. An existing file keeps its spelling
    // on disk ("race.nm"), while a missing one gets the upper-case name asked for.
    EXPECT_EQ(files::locate_file({}, "RACE.NM"), fs::path("race.nm"));
    EXPECT_EQ(files::locate_file({}, "TONS.LOG"), fs::path("TONS.LOG"));
    fs::create_directory("KELVARD.HST");
    // A folder carrying the file's name may still be what locate_file returns, so is_ordinary_file
    // is what tells the two apart.
    EXPECT_FALSE(files::is_ordinary_file(files::locate_file({}, "KELVARD.HST"))) << "a folder is no file";
}

}  // namespace
