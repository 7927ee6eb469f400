// F1 and ?: the panel that explains the highlighted line, for a line of
// each kind, and the page exactly as it was once a key closes it.

#include <gtest/gtest.h>

#include "kelvard_fixture.hpp"
#include "monochrome.hpp"

namespace {

using test::KelvardRun;

/// Keys that highlight line `line` of page `page` from the start.
std::string keys_to(int page, int line) {
    std::string keys;
    for (int p = 1; p < page; ++p) keys += "<PgDn>";
    for (int l = 1; l < line; ++l) keys += "<Down>";
    return keys;
}

// resize pads with blanks and also cuts longer text, so the result is always exactly `width`
// columns; padded("Now", 13) is "Now" and ten blanks.
std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

/// Rows 5 to 20 of the panel, columns 4 to 77 (inside the frame), trailing blanks removed.
std::vector<std::string> panel_inside(const KelvardRun& k) {
    std::vector<std::string> rows;
    for (int r = 5; r <= 20; ++r) {
        // substr takes a zero-based start, so 3 is column 4, and 74 columns reach column 77.
        std::string text = k.screen().row_text(r).substr(3, 74);
        // On an all-blank row find_last_not_of gives npos; npos + 1 wraps to 0, so the erase
        // empties the row.
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    // Sixteen rows with index 0 for row 5, so index 2 is row 7 (the Page caption), 11 is row 16
    // and 12 is row 17.
    return rows;
}

TEST(HelpPanel, TheWholeScreenForAPercentLine) {
    KelvardRun k;
    k.write_record(test::default_config());
    EXPECT_FALSE(k.run("<F1>"));
    // One panel row: the two page columns still visible at the left, the frame bar, 74 columns of
    // text, and the frame bar again.
    auto inside = [&](std::string_view page_part, const std::string& text) {
        return std::string(page_part) + "\u2551" + padded(text, 74) + "\u2551";
    };
    // The panel covers rows 5 to 20 over the page. Only the first two columns of each page line
    // show beside it, so " O", " M" and so on are the starts of the page's lines.
    const std::vector<std::string> expected = {
        std::string(24, ' ') + "Host 3.20b Configure Program",
        "",
        std::string(19, ' ') + "General Setup",
        " Recycle rate of colonizing ships  75  %",
        " O\u2554" + test::repeat("\u2550", 20) + " Recycle rate of colonizing ships " + test::repeat("\u2550", 20) +
            "\u2557",
        inside(" M", ""),
        inside(" W", "  Page         1 (General Setup), line 1"),
        inside(" A", "  Name         colonizer_recycle_rate"),
        inside(" D", "  Kind         percent"),
        inside(" D", "  Limits       0 % to 100 %"),
        inside("  ", "  Default      75 %"),
        inside("  ", "  Now          75 %"),
        inside("  ", "  Enter takes  0 to 100; Enter alone stores 0"),
        inside("  ", "               a number beyond the limits is set to the nearer one"),
        inside("  ", ""),
        inside("  ", "  CONFIG.TXT line 2, as it would be written now:"),
        inside("  ", " Recycle rate of colonizing ships  75 %"),
        inside("  ", ""),
        inside("  ", "  Any key closes this panel."),
        "  \u255A" + test::repeat("\u2550", 74) + "\u255D",
        "",
        "",
        "",
        "",
        " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel",
    };
    EXPECT_EQ(test::glyph_rows(k.screen()), expected);

    // Each colour row is a run list of foreground/background*width whose widths add up to 80; a
    // row given no colour of its own here is the line area.
    std::vector<std::string> colours(25, "7/1*80");
    colours[0] = "1/1*19 14/1*34 1/1*27";
    colours[1] = colours[22] = colours[23] = "1/1*80";
    colours[2] = "1/1*19 14/1*36 1/1*25";
    colours[3] = "7/4*79 7/1*1";
    colours[4] = colours[19] = "7/1*2 15/7*76 7/1*2";  // the frame
    // Rows 6, 15, 18 and 19 hold no caption: one frame column on each side and 74 columns of black
    // on grey.
    for (int r : {6, 15, 18, 19}) colours[static_cast<std::size_t>(r - 1)] = "7/1*2 15/7*1 0/7*74 15/7*1 7/1*2";
    // 2 + 12 + 60 makes the 74 inside columns; the caption run spans the 13-column caption field
    // less its last blank.
    for (int r = 7; r <= 14; ++r)  // captions blue on grey, the rest black on grey
        colours[static_cast<std::size_t>(r - 1)] = "7/1*2 15/7*1 0/7*2 1/7*12 0/7*60 15/7*1 7/1*2";
    // Row 16, the heading above the CONFIG.TXT line, is in the caption colour across 71 columns,
    // then one black column before the frame.
    colours[15] = "7/1*2 15/7*1 0/7*2 1/7*71 0/7*1 15/7*1 7/1*2";
    colours[16] = "7/1*2 15/7*1 7/0*74 15/7*1 7/1*2";  // the CONFIG.TXT line, grey on black
    colours[24] = "14/2*80";
    EXPECT_EQ(test::colour_rows(k.screen()), colours);
    // The cursor waits on row 19, the "Any key closes this panel." row.
    EXPECT_EQ(k.screen().cursor_row(), 19);
}

TEST(HelpPanel, ALineOfEachKind) {
    // Three values the panel must show as they are. The flag word 2 is neither yes nor no, 15
    // tenths reads as 1.5 %, and 40000 lies beyond the 0 to 2000 limits. Element 0 of
    // small_meteor_max is the line named small_meteor_max.1 below.
    kelvard::HostConfig config = test::default_config();
    config.set(kelvard::word("mine_fields"), 2);
    config.set(kelvard::word("cloaked_mine_hit_odds"), 15);
    config.set(kelvard::word("small_meteor_max", 0), 40000);  // Neutronium, beyond the limits
    struct Case {
        int page, line;
        const char* title;
        // Eight values, one per caption in `captions`; the eighth is the second row of "Enter
        // takes".
        std::vector<std::string> facts;  // rows 7 to 14 from column 19
        int report_line;
        std::string report;
    };
    // A per-race report line starts with the race's full name, padded to 60 columns, before the
    // value.
    const std::string race_2 = padded(" The Vashti Hegemony  ", 60);
    const Case cases[] = {
        {1,
         3,
         " Mine fields ",
         {"1 (General Setup), line 3", "mine_fields", "yes/no", "YES or NO", "YES", "Error! (the record holds 2)",
          "Y or N", ""},
         4,
         " Mine fields                       Error!"},
        {2,
         2,
         " The Vashti Hegemony ground combat ratio ",
         {"2 (Ground Combat Attack Ratios), line 2", "ground_combat_ratio.2", "ratio", "1 : 1 to 40 : 1", "30 : 1",
          "30 : 1", "1 to 40; Enter alone stores 1", "a number beyond the limits is set to the nearer one"},
         12,
         race_2 + " 30 : 1"},
        {8,
         4,
         " Ship visible range (StarCharts) ",
         {"8 (Ranges and rates I), line 4", "ship_visible_range", "number", "0 to 3000", "300", "300",
          "0 to 3000; Enter alone stores 0", "a number beyond the limits is set to the nearer one"},
         98,
         " Ship visible range (StarCharts)    300 LY"},
        {9,
         7,
         " Cloaked ship will hit mine odds ",
         {"9 (Ranges and rates II), line 7", "cloaked_mine_hit_odds", "tenths", "0 % to 100 %", "0.5 %", "1.5 %",
          "0 to 1000 tenths of a percent; Enter alone stores 0", "a number beyond the limits is set to the nearer one"},
         120,
         " Cloaked ship will hit mine odds       1.5 %"},
        {10,
         7,
         " Maximum Duranium ",
         {"10 (Meteor impacts), line 7", "small_meteor_max.2", "number", "0 to 2000", "200", "200",
          "0 to 2000; Enter alone stores 0", "a number beyond the limits is set to the nearer one"},
         137,
         "    Maximum Duranium                   200"},
        {10,
         6,
         " Maximum Neutronium ",
         {"10 (Meteor impacts), line 6", "small_meteor_max.1", "number", "0 to 2000", "200", "40000",
          "0 to 2000; Enter alone stores 0", "a number beyond the limits is set to the nearer one"},
         136,
         "    Maximum Neutronium                 40000"},
        {11,
         1,
         " Maximum income per planet ",
         {"11 (Cloning and other), line 1", "max_planet_income", "money", "1000 MC to 30000 MC", "5000 MC", "5000 MC",
          "1000 to 30000; Enter alone stores 1000", "a number beyond the limits is set to the nearer one"},
         152,
         "   Maximum income per planet           5000MC"},
        {11,
         2,
         " Ion Storm activity ",
         {"11 (Cloning and other), line 2", "ion_storm_activity", "storms", "0 Storms to 50 Storms", "5 Storms",
          "5 Storms", "0 to 50; Enter alone stores 0", "a number beyond the limits is set to the nearer one"},
         153,
         "   Ion Storm activity                  5 Storms"},
        {11,
         13,
         " Cobol class free fuel per LY ",
         {"11 (Cloning and other), line 13", "cobol_fuel_per_ly", "fuel", "0 KT to 4 KT", "2 KT", "2 KT",
          "0 to 4; Enter alone stores 0", "a number beyond the limits is set to the nearer one"},
         164,
         "   Cobol class free fuel per LY        2 KT"},
    };
    const std::vector<std::string> captions = {"Page", "Name", "Kind", "Limits", "Default", "Now", "Enter takes", ""};
    for (const Case& c : cases) {
        KelvardRun k;
        k.write_names(test::sample_race_names());
        k.write_record(config);
        // Even pages open the panel with ?, odd ones with F1, so both keys are tried across the
        // cases.
        k.run(keys_to(c.page, c.line) + (c.page % 2 == 0 ? "?" : "<F1>"));
        const auto inside = panel_inside(k);
        // The title stands in the top frame row, row 5.
        EXPECT_NE(k.screen().row_text(5).find(c.title), std::string::npos) << c.title;
        for (std::size_t i = 0; i < captions.size(); ++i) {
            // Two blanks, then the caption padded to 13, so a fact starts at inside column 15,
            // which is screen column 19. The trim matches the trimming done by panel_inside.
            std::string row = "  " + padded(captions[i], 13) + c.facts[i];
            row.erase(row.find_last_not_of(' ') + 1);
            EXPECT_EQ(inside[2 + i], row) << c.title;
        }
        EXPECT_EQ(inside[11], "  CONFIG.TXT line " + std::to_string(c.report_line) + ", as it would be written now:")
            << c.title;
        EXPECT_EQ(inside[12], c.report) << c.title;
    }
}

TEST(HelpPanel, TheReportLineIsTheOneSWouldWriteNow) {
    KelvardRun k;
    k.write_names(test::sample_race_names());
    k.write_record(test::default_config());
    k.run("<PgDn><PgDn><Down><Down><Down><Enter>12<Enter>?");
    // Index 7 is row 12, the Now row: the entry shows before any save.
    EXPECT_EQ(panel_inside(k)[7], "  Now          12 : 1");
    EXPECT_EQ(panel_inside(k)[12], padded(" The Kethra Dominion  ", 60) + " 12 : 1");
    // The report line comes from the record in memory; nothing is written to build it.
    EXPECT_FALSE(std::filesystem::exists(k.dir / "CONFIG.TXT")) << "the panel writes nothing";
}

TEST(HelpPanel, AnyKeyClosesItAndThePageIsExactlyAsItWas) {
    // On several pages, after an entry, with either key; the key that closes
    // the panel does nothing else, whatever it would do on the page.
    const char* before_panel[] = {"", "<PgDn><PgDn><Down><Down><Down><Enter>12<Enter>", "<PgUp><Down><Down>",
                                  "<PgUp><PgUp><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"};
    const char* closing[] = {"x", "<F1>", "?", "S", "C", "<Esc>", "<PgDn>", "<Down>", "<Enter>", "/"};
    for (const char* keys : before_panel) {
        // Each prefix is run once without the panel; its screen is what every opening-and-closing
        // pair must leave behind.
        KelvardRun as_it_was;
        as_it_was.write_names(test::sample_race_names());
        as_it_was.run(keys);
        for (const char* opening : {"<F1>", "?"}) {
            // Four prefixes, two opening keys and ten closing keys make 80 runs.
            for (const char* close : closing) {
                KelvardRun k;
                k.write_names(test::sample_race_names());
                // S and C would end the editor on the page; inside the panel they must leave it
                // still waiting.
                EXPECT_FALSE(k.run(std::string(keys) + opening + close)) << keys << opening << close;
                EXPECT_TRUE(test::same_screen(k.screen(), as_it_was.screen())) << keys << opening << close;
                EXPECT_EQ(k.session.backend.beeps(), 0);
                // No record was written, so S saved nothing when it closed the panel.
                EXPECT_FALSE(std::filesystem::exists(k.dir / "KELVARD.HST"));
            }
        }
    }
}

TEST(HelpPanel, StandsApartFromThePageInMonochrome) {
    KelvardRun k;
    k.run("<F1>");
    const auto attributes = test::monochrome(k.screen());
    // Index 10 is row 11: column 1 is page, column 6 is inside the panel.
    const char page = attributes[10][0];    // row 11, column 1: the page
    const char inside = attributes[10][5];  // row 11, column 6: inside the panel
    EXPECT_NE(page, inside);
    // Row 17, column 4 is the grey-on-black CONFIG.TXT line. It must also differ from the panel's
    // black-on-grey text.
    EXPECT_NE(attributes[16][3], inside) << "the CONFIG.TXT line";
}

}  // namespace
