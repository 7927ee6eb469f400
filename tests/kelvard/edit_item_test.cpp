// Enter on a line: the prompt on row 23, yes/no answers, number entry with
// its echo, the bell above 32000, and the limits.

#include <gtest/gtest.h>

#include "kelvard_fixture.hpp"

namespace {

using kelvard::word;
using test::KelvardRun;

/// Keys that bring page `page` up from page 1 and go down to line `line`.
std::string go_to(int page, int line) {
    std::string keys;
    for (int p = 1; p < page; ++p) keys += "<PgDn>";
    for (int l = 1; l < line; ++l) keys += "<Down>";
    return keys;
}

TEST(YesNo, ThePromptWaitsForYOrNAndIgnoresEverythingElse) {
    KelvardRun k;
    EXPECT_EQ(k.run(go_to(1, 3) + "<Enter><Enter><Esc>x<Down>"), std::nullopt);
    EXPECT_EQ(k.row_text(23), " Mine fields                       (Yes or No)?");
    // The 34 prompt cells are followed by 13 cells in the entry colour, where the answer would
    // appear.
    EXPECT_EQ(k.colours(23), "10/0*34 12/0*13 10/0*33");
    EXPECT_EQ(k.colours(6), "7/4*79 7/1*1") << "the page stays with its highlight";
    EXPECT_EQ(k.row_text(6), " Mine fields                       NO");
}

TEST(YesNo, AnswersStoreOneOrZeroAndTheLineShowsIt) {
    struct Case {
        std::string keys;
        std::int32_t before;
        std::int32_t after;
        const char* shown;
    };
    // A stored value of 2, which is neither yes nor no, is overwritten by either answer, in either
    // letter case.
    const Case cases[] = {{"y", 0, 1, " YES"}, {"Y", 2, 1, " YES"}, {"n", 1, 0, " NO"}, {"N", 2, 0, " NO"}};
    for (const auto& c : cases) {
        kelvard::HostConfig config;
        config.set(word("web_mine_fields"), c.before);
        KelvardRun k;
        k.write_record(config);
        k.run(go_to(1, 4) + "<Enter>" + c.keys);
        EXPECT_EQ(k.row_text(7), std::string(" Web Mine Fields                  ") + c.shown);
        EXPECT_EQ(k.colours(7), "7/4*79 7/1*1");
        EXPECT_EQ(k.row_text(23), "");
        EXPECT_EQ(k.colours(23), "7/1*80") << "row 23 is background 1 again";
        // A second run adds S to save, so the stored value can be read back. The first run stops
        // before saving to inspect the screen.
        KelvardRun saved;
        saved.write_record(config);
        saved.run(go_to(1, 4) + "<Enter>" + c.keys + "S");
        EXPECT_EQ(saved.saved_record().get(word("web_mine_fields")), c.after) << c.keys;
    }
}

TEST(Number, DigitsAreEchoedBehindThePromptWithThreeBlanks) {
    KelvardRun k;
    k.run("<Enter>12");
    EXPECT_EQ(k.row_text(23), " Recycle rate of colonizing ships 12");
    // The 34-cell prompt is followed by the two digits and three blanks, all five in colour 12.
    // That is why the cursor stands at column 40.
    EXPECT_EQ(k.colours(23), "10/0*34 12/0*5 10/0*41") << "the echo and its three blanks in colour 12";
    EXPECT_EQ(k.session.console.cursor_column(), 40);
}

TEST(Number, EntriesAndTheLimits) {
    struct Case {
        int page;
        int line;
        std::string keys;
        kelvard::Word word;
        std::int32_t stored;
    };
    const Case cases[] = {
        {1, 1, "007<Enter>", word("colonizer_recycle_rate"), 7},
        {1, 1, "<Enter>", word("colonizer_recycle_rate"), 0},
        {1, 1, "150<Enter>", word("colonizer_recycle_rate"), 100},
        {1, 1, "123<Bs><Del><Left><Left>9<Enter>", word("colonizer_recycle_rate"), 9},
        {1, 1, "35000<Enter>", word("colonizer_recycle_rate"), 0},   // refused at the fifth digit
        {1, 1, "350004<Enter>", word("colonizer_recycle_rate"), 4},  // the entry goes on after the bell
        {8, 4, "32000<Enter>", word("ship_visible_range"), 3000},
        {11, 1, "<Enter>", word("max_planet_income"), 1000},
        {11, 1, "29999<Enter>", word("max_planet_income"), 29999},
        {11, 16, "<Enter>", word("hull_tech_mine_hit_limit"), 1},
        {5, 3, "<Enter>", word("mining_rate", 3), 50},
        {6, 11, "9999<Enter>", word("tax_rate", 11), 500},
        {10, 2, "1500<Enter>", word("small_meteor_min", 0), 1000},
        {10, 18, "31000<Enter>", word("large_meteor_max", 3), 31000},
        {9, 8, "0<Enter>", word("cloak_damage_limit"), 1},
        {9, 7, "15<Enter>", word("cloaked_mine_hit_odds"), 15},
        {7, 12, "11<Enter>", word("hiss_effect"), 10},
        {2, 2, "-5<Enter>", word("ground_combat_ratio", 2), 5},  // no minus sign can be typed
    };
    for (const auto& c : cases) {
        KelvardRun k;
        // Each case starts a fresh run, goes to its line, enters the keys and saves with S.
        k.run(go_to(c.page, c.line) + "<Enter>" + c.keys + "S");
        EXPECT_EQ(k.saved_record().get(c.word), c.stored) << c.page << ":" << c.line << " " << c.keys;
    }
}

TEST(Number, ADigitAbove32000RingsTheBellAndBlanksTheField) {
    KelvardRun four_digits;
    // 3500 stays under 32000, so no bell.
    four_digits.run("<Enter>3500");
    EXPECT_EQ(four_digits.session.backend.beeps(), 0);
    KelvardRun k;
    // The fifth digit makes 35000, above 32000, which rings the bell once and empties the field.
    k.run("<Enter>35000");
    EXPECT_EQ(k.session.backend.beeps(), 1);
    EXPECT_EQ(k.row_text(23), " Recycle rate of colonizing ships");
    // 34 prompt cells, then eight blanks in the entry colour, then 38 cells: 80 in all.
    EXPECT_EQ(k.colours(23), "10/0*34 12/0*8 10/0*38") << "eight blanks in the entry colour";
    KelvardRun after;
    after.run("<Enter>350006<Enter>");
    // After the bell, the field holds only the digit typed next, so 350006 stores 6.
    EXPECT_EQ(after.row_text(4), " Recycle rate of colonizing ships  6  %");
}

TEST(Number, PromptsThatDifferFromTheirLabels) {
    struct Case {
        int page;
        int line;
        const char* prompt;
    };
    // Each prompt differs in spelling or spacing from its line's label.
    const Case cases[] = {
        {7, 12, " Effect of HISSS mission (1-10)   "},      {8, 14, " Odds of hitting a web per  L/Y       "},
        {8, 15, " Maximum mine field radius  L/Ys      "},  {8, 16, " Mine detect range          L/Ys      "},
        {11, 4, "   Advanced Birdmen Super Spi        "},   {11, 12, "   Star Destroyer Imperial Assult    "},
        {11, 13, "   Cobol class free fuel per LY       "},
    };
    for (const auto& c : cases) {
        KelvardRun k;
        k.run(go_to(c.page, c.line) + "<Enter>");
        EXPECT_EQ(test::row(k.screen(), 23).substr(0, std::string(c.prompt).size()), c.prompt);
        // On page 11, every line except 13 is yes/no and leaves 13 extra cells for the answer. A
        // number prompt puts the cursor right behind its text.
        const bool yes_no = c.page == 11 && c.line != 13;
        EXPECT_EQ(k.session.console.cursor_column(),
                  static_cast<int>(std::string(c.prompt).size()) + 1 + (yes_no ? 13 : 0))
            << c.prompt;
    }
}

TEST(Number, APerRacePromptCarriesTheNameAndAnEmptyNameLeavesTwoBlanks) {
    KelvardRun k;
    race_names::NameTable names = test::sample_race_names();
    names.set_field(3, race_names::NameForm::plural, "");
    k.write_names(names);
    k.run(go_to(4, 2) + "<Enter>");
    EXPECT_EQ(k.row_text(23), " Vashti free starbase fighters");
    KelvardRun empty;
    empty.write_names(names);
    // Race 3's plural was emptied, so the prompt keeps the blank before the name and the blank
    // after it.
    empty.run(go_to(4, 3) + "<Enter>");
    EXPECT_EQ(empty.row_text(23), "  free starbase fighters");
}

TEST(Number, ALargeValueFromTheFileStaysUntilItsLineIsEdited) {
    KelvardRun k;
    kelvard::HostConfig config;
    // Both words hold 100000, a value that cannot be typed because entry stops above 32000.
    config.set(word("large_meteor_min", 1), 100000);
    config.set(word("large_meteor_min", 2), 100000);
    k.write_record(config);
    k.run(go_to(10, 12) + "<Enter>2<Enter>S");
    const auto saved = k.saved_record();
    EXPECT_EQ(saved.get(word("large_meteor_min", 1)), 2);
    // Only the word of the edited line (race 1) changes, and race 2's large value survives the
    // save.
    EXPECT_EQ(saved.get(word("large_meteor_min", 2)), 100000);
}

}  // namespace
