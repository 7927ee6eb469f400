// kelvard in a real terminal: the frame and its colours as the terminal
// shows them, the page keys, and what S and C leave on disk.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux.hpp"

namespace {

namespace fs = std::filesystem;
using test::terminal_background;
using test::terminal_foreground;

/// A copy of the sample game directory.
struct Game {
    test::TempDir dir;
    Game() {
        for (const auto& f : fs::directory_iterator(fs::path(VOSTREL_SOURCE_DIR) / "examples" / "game"))
            fs::copy_file(f.path(), dir / f.path().filename().string());
    }
    [[nodiscard]] std::string command() const { return test::built_program("kelvard").string() + " " + dir.path().string(); }
};

bool has_row(const std::vector<std::string>& rows, const std::string& prefix) {
    for (const auto& r : rows) {
        if (r.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

void expect_colours(const test::CapturedRow& row, int first, int last, int fg, int bg, const char* what) {
    for (int c = first; c <= last; ++c) {
        const auto& cell = row[static_cast<std::size_t>(c - 1)];
        EXPECT_EQ(cell.foreground, terminal_foreground(fg)) << what << " column " << c;
        EXPECT_EQ(cell.background, terminal_background(bg)) << what << " column " << c;
    }
}

TEST(KelvardTerminal, FrameColoursAndPageKeys) {
    Game game;
    test::Tmux tmux(game.command(), game.dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b Configure Program"));
    const auto cells = test::parse_capture(tmux.capture(true));
    ASSERT_EQ(cells.size(), 25u);
    expect_colours(cells[0], 20, 53, 14, 1, "header");
    expect_colours(cells[3], 1, 79, 7, 12, "highlight bar");
    expect_colours(cells[3], 80, 80, 7, 1, "beyond the bar");
    expect_colours(cells[4], 1, 80, 7, 1, "plain line");
    expect_colours(cells[24], 1, 80, 14, 2, "help bar");
    const auto rows = tmux.capture();
    EXPECT_EQ(rows[24], " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel");
    EXPECT_EQ(rows[3], " Recycle rate of colonizing ships  60  %");

    tmux.keys({"PageDown"});
    ASSERT_TRUE(tmux.wait_for_text("Ground Combat Attack Ratios"));
    tmux.keys({"Down", "Down"});
    ASSERT_TRUE(tmux.wait_for(
        [](const std::vector<std::string>& r) {
            const auto c = test::parse_capture(r);
            return c.size() == 25 && c[5][0].background == terminal_background(12) &&
                   c[3][0].background == terminal_background(1);
        },
        std::chrono::seconds(10), true))
        << "the third line of page 2 is highlighted";
    EXPECT_TRUE(has_row(tmux.capture(), " The Orrin Collective ground combat ratio"));

    tmux.keys({"C"});
    ASSERT_TRUE(tmux.wait_for_text("Changes NOT saved Exiting program"));
    EXPECT_EQ(tmux.wait_for_exit(), 0);
}

TEST(KelvardTerminal, CancelWritesNothing) {
    Game game;
    const auto before = test::folder_entries(game.dir.path());
    const auto record = test::read_file(game.dir / "KELVARD.HST");
    test::Tmux tmux(game.command(), game.dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b Configure Program"));
    tmux.keys({"d", "c"});
    ASSERT_TRUE(tmux.wait_for_text("Changes NOT saved"));
    tmux.keys({"x"});  // ends the pause early
    EXPECT_EQ(tmux.wait_for_exit(), 0);
    EXPECT_EQ(test::folder_entries(game.dir.path()), before);
    EXPECT_EQ(test::read_file(game.dir / "KELVARD.HST"), record);
}

TEST(KelvardTerminal, TwoSettingsChangedWithEnterAndSaved) {
    Game game;
    test::Tmux tmux(game.command(), game.dir.path());
    ASSERT_TRUE(tmux.wait_for_text("Host 3.20b Configure Program"));
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& r) { return r.size() > 22 && r[22].rfind(" Recycle", 0) == 0; }));
    tmux.text("55");
    tmux.keys({"Enter", "Down", "Down", "Enter"});
    ASSERT_TRUE(tmux.wait_for_text("(Yes or No)?"));
    tmux.keys({"n"});
    ASSERT_TRUE(tmux.wait_for_text(" Mine fields                       NO"));
    tmux.keys({"S"});
    ASSERT_TRUE(tmux.wait_for_text("Data saved to disk as:  KELVARD.HST"));
    EXPECT_TRUE(tmux.wait_for_text("CONFIG.TXT file has been made"));
    tmux.keys({"x"});
    EXPECT_EQ(tmux.wait_for_exit(), 0);

    const auto record = test::read_file(game.dir / "KELVARD.HST");
    ASSERT_EQ(record.size(), 336u);
    EXPECT_EQ(record[0], 55);
    EXPECT_EQ(record[4], 0);
    const std::string report = test::read_text(game.dir / "CONFIG.TXT");
    EXPECT_NE(report.find(" Recycle rate of colonizing ships  55 %\n\r"), std::string::npos);
    EXPECT_NE(report.find(" Mine fields                       NO\n\r"), std::string::npos);
}

}  // namespace
