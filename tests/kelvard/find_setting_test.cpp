// /: the search over the settings by label or name, its order, the choice
// with Up and Down, Enter going to the page and line, Escape changing nothing.

#include <gtest/gtest.h>

#include <memory>

#include "kelvard/settings.hpp"
#include "kelvard_fixture.hpp"
#include "monochrome.hpp"

namespace {

using test::KelvardRun;

// The double vertical box glyph is 3 bytes in UTF-8, which with_right_edge relies on.
const std::string side = "\u2551";

/// A framed row of the search panel.
std::string inside(const std::string& text) {
    std::string row = text;
    // Padding, or cutting, to 78 cells makes each framed row 80 cells wide.
    row.resize(78, ' ');
    return side + row + side;
}

/// A row of the list: page, label and name in their columns.
std::string match_row(int page, const std::string& label, const std::string& name) {
    // The page number is right-aligned in five cells ("    7", "   11") and followed by a blank
    // and the label. The label column is padded to 48 so the name starts in the same cell on every
    // row.
    std::string row = std::string(page < 10 ? 4 : 3, ' ') + std::to_string(page) + " " + label;
    row.resize(48, ' ');
    return inside(row + " " + name);
}

/// A framed row with another glyph in its right edge.
std::string with_right_edge(std::string row, const std::string& glyph) {
    // The right frame glyph is the last side.size() bytes of the row, so it can be swapped for the
    // arrow without counting cells.
    return row.replace(row.size() - side.size(), side.size(), glyph);
}

/// The list rows 8 to 19 of the panel.
std::vector<std::string> listed(const KelvardRun& k) {
    const auto rows = test::glyph_rows(k.screen());
    // Indices 7 to 18 are screen rows 8 to 19: the 12 list rows.
    return {rows.begin() + 7, rows.begin() + 19};
}

/// kelvard run with the sample race names and the default record.
std::unique_ptr<KelvardRun> run_with_names(std::string_view keys) {
    auto k = std::make_unique<KelvardRun>();
    // Names and record are written before the run, so search results include the sample race
    // names.
    k->write_names(test::sample_race_names());
    k->write_record(test::default_config());
    k->run(keys);
    return k;
}

TEST(FindSetting, AWordOnSeveralPagesTheWholeScreen) {
    const auto k = run_with_names("/planet");
    // 78 single horizontal lines between the two joints make an 80-cell rule, like the 31 + 16 +
    // 31 cells of the title frame.
    const std::string rule = "\u255F" + test::repeat("\u2500", 78) + "\u2562";
    std::vector<std::string> expected = {
        std::string(24, ' ') + "Host 3.20b Configure Program",
        "",
        std::string(19, ' ') + "General Setup",
        "\u2554" + test::repeat("\u2550", 31) + " Find a setting " + test::repeat("\u2550", 31) + "\u2557",
        inside(" Find: planet"),
        rule,
        inside(" Page Setting" + std::string(36, ' ') + "Name"),
        match_row(7, "Planets can attack Rebel ships", "planets_attack_rebels"),
        match_row(7, "Planets can attack Fascist ships", "planets_attack_fascists"),
        match_row(8, "Planetary 'NUK' friendly codes", "nuk_friendly_codes"),
        match_row(8, "Planetary structures decay rate", "structure_decay_rate"),
        match_row(9, "Planets have gravity wells", "gravity_wells"),
        match_row(11, "Maximum income per planet", "max_planet_income"),
    };
    // Six matches fill rows 8 to 13, so rows 14 to 19 stay empty inside the frame.
    for (int r = 14; r <= 19; ++r) expected.push_back(inside(""));
    expected.push_back(rule);
    expected.push_back(inside(" 6 settings match            Up, Down choose   Enter goes there   Escape back"));
    expected.push_back("\u255A" + test::repeat("\u2550", 78) + "\u255D");
    expected.insert(expected.end(),
                    {"", "", " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel"});
    EXPECT_EQ(test::glyph_rows(k->screen()), expected);

    // Framed rows get their frame in 15/7 and their inside in 0/7 unless set otherwise below.
    std::vector<std::string> colours(25, "15/7*1 0/7*78 15/7*1");
    colours[0] = "1/1*19 14/1*34 1/1*27";
    colours[1] = colours[22] = colours[23] = "1/1*80";
    colours[2] = "1/1*19 14/1*36 1/1*25";
    colours[3] = colours[5] = colours[19] = colours[21] = "15/7*80";  // frame and rules
    // The 40 cells in 14/1 are the entry field, as wide as the 40 characters the search text can
    // hold.
    colours[4] = "15/7*1 0/7*1 1/7*5 0/7*1 14/1*40 0/7*31 15/7*1";    // "Find:" and the text in its field
    colours[6] = "15/7*1 0/7*1 1/7*4 0/7*1 1/7*7 0/7*36 1/7*4 0/7*25 15/7*1";
    // The first match is chosen as soon as there are matches.
    colours[7] = "15/7*1 15/1*78 15/7*1";  // the best match is chosen
    colours[20] = "15/7*1 0/7*29 1/7*48 0/7*1 15/7*1";
    colours[24] = "14/2*80";
    EXPECT_EQ(test::colour_rows(k->screen()), colours);
    EXPECT_EQ(k->screen().cursor_row(), 5);
    // Frame in column 1, " Find: " in columns 2 to 8, "planet" in columns 9 to 14, so the cursor
    // stands at column 15.
    EXPECT_EQ(k->screen().cursor_column(), 15) << "behind the text typed";
}

TEST(FindSetting, BestMatchFirst) {
    struct Case {
        const char* keys;
        std::vector<std::string> rows;  // the first rows of the list
        const char* status;
    };
    // The cases show the ranking: a label or name beginning with the text comes first, then a
    // label with a word beginning with it, then a match inside a word, each group in page order.
    // "web_hit_odds" ranks in the first group through its name alone.
    const Case cases[] = {
        // Labels that begin with it, then a word of the label: race names count.
        {"/solarian",
         {match_row(4, "Solarians free starbase fighters", "free_starbase_fighters.1"),
          match_row(5, "Solarians mineral mining rate", "mining_rate.1"),
          match_row(6, "Solarians taxes collected", "tax_rate.1"),
          match_row(2, "The Solarian Concord ground combat ratio", "ground_combat_ratio.1"),
          match_row(3, "The Solarian Concord ground defense ratio", "ground_defense_ratio.1")},
         "5 settings match"},
        // Letter case ignored; a label or a name that begins with it ("web_hit_odds"), then a word.
        {"/WEB",
         {match_row(1, "Web Mine Fields", "web_mine_fields"),
          match_row(8, "Web mine decay rate", "web_mine_decay_rate"),
          match_row(8, "Odds of hitting a web per L/Y", "web_hit_odds"),
          match_row(9, "Web mine field sweep rate", "web_sweep_rate"),
          match_row(9, "Web mine field sweep range (LY's)", "web_sweep_range"),
          match_row(7, "Colonial fighter can sweep webs", "colonial_fighters_sweep_webs"),
          match_row(9, "Normal mines destroy web mines", "mines_destroy_webs")},
         "7 settings match"},
        // Only the name holds it.
        {"/cobol_f", {match_row(11, "Cobol class free fuel per LY", "cobol_fuel_per_ly")}, "1 setting matches"},
        // Inside words only, in page order.
        {"/ssion",
         {match_row(7, "Lizards can use hiss mission", "lizards_hiss_mission"),
          match_row(7, "Effect of HISSS mission", "hiss_effect"),
          match_row(7, "Rob mission failure rate", "rob_failure_rate"),
          match_row(8, "Sensor mission range", "sensor_mission_range")},
         "4 settings match"},
    };
    for (const Case& c : cases) {
        const auto k = run_with_names(c.keys);
        const auto rows = listed(*k);
        for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(rows[i], c.rows[i]) << c.keys << " row " << i;
        // The row after the last expected match is empty, so no further setting matched.
        EXPECT_EQ(rows[c.rows.size()], inside("")) << c.keys << ": no more";
        // Byte 3 skips the 3-byte frame glyph, and the status is expected after one blank.
        EXPECT_EQ(test::glyph_rows(k->screen())[20].substr(3, 20).find(c.status), 1u) << c.keys;
    }
}

TEST(FindSetting, NoMatchSaysSoAndEnterStaysInTheSearch) {
    // With no match, Enter cannot leave the search, so the following Down still belongs to it.
    const auto k = run_with_names("/xyz<Enter><Down>");
    const auto rows = test::glyph_rows(k->screen());
    EXPECT_EQ(rows[4], inside(" Find: xyz"));
    EXPECT_EQ(rows[7], inside("      No label or name holds this text."));
    for (int r = 9; r <= 19; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], inside("")) << r;
    EXPECT_EQ(rows[20], inside(" No setting matches          Up, Down choose   Enter goes there   Escape back"));
    // Row 8 keeps the plain colours because there is nothing to choose.
    EXPECT_EQ(k->screen().row_colours(8), "15/7*1 0/7*78 15/7*1") << "nothing chosen";
}

TEST(FindSetting, EscapeLeavesTheScreenExactlyAsItWas) {
    // Three starting states: page 1 as started, a value edited on page 3, and lines moved after
    // PgUp on page 1.
    const char* before[] = {"", "<PgDn><PgDn><Down><Down><Down><Enter>12<Enter>", "<PgUp><Down><Down>"};
    // The last search presses Backspace three times for two letters, so the extra press must not
    // ring the bell either.
    const char* searches[] = {"/<Esc>", "/planet<Esc>", "/xyz<Esc>", "/mine<Down><Down><Down><Up><Esc>",
                              "/ab<Bs><Bs><Bs><Esc>"};
    for (const char* keys : before) {
        const auto as_it_was = run_with_names(keys);
        for (const char* search : searches) {
            const auto k = run_with_names(std::string(keys) + search);
            EXPECT_TRUE(test::same_screen(k->screen(), as_it_was->screen())) << keys << search;
            EXPECT_EQ(k->session.backend.beeps(), 0);
        }
        // And the page view goes on from where it was.
        const auto then = run_with_names(std::string(keys) + "/planet<Esc><Down><PgDn><PgUp>");
        const auto direct = run_with_names(std::string(keys) + "<Down><PgDn><PgUp>");
        EXPECT_TRUE(test::same_screen(then->screen(), direct->screen())) << keys;
    }
}

TEST(FindSetting, EnterGoesToTheLineAsIfTheOperatorHadMovedThere) {
    // Page 8, line 7 by the search and by hand: the same page, the same
    // highlight (the cursor stands below the page, as after a page key).
    // Then away and back to page 8, which remembers line 7, and to page 1,
    // which still remembers line 3.
    const std::string by_hand = "<Down><Down><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn>" + test::repeat("<Down>", 6);
    {
        const auto searched = run_with_names("<Down><Down>/planet<Down><Down><Enter>");
        const auto moved = run_with_names(by_hand);
        EXPECT_EQ(searched->rows(), moved->rows());
        EXPECT_EQ(test::colour_rows(searched->screen()), test::colour_rows(moved->screen()));
    }
    for (const char* after : {"<PgDn><PgUp>", "<PgUp><PgUp><PgUp><PgUp><PgUp><PgUp><PgUp>"}) {
        const auto searched = run_with_names(std::string("<Down><Down>/planet<Down><Down><Enter>") + after);
        const auto moved = run_with_names(by_hand + after);
        EXPECT_TRUE(test::same_screen(searched->screen(), moved->screen())) << after;
    }
    const auto k = run_with_names("/planet<Down><Down><Enter>");
    EXPECT_EQ(k->row_text(3), std::string(19, ' ') + " Ranges and rates I");
    EXPECT_EQ(k->row_text(10), " Planetary 'NUK' friendly codes        YES");
    EXPECT_EQ(k->colours(10), "7/4*79 7/1*1");

    // A race line found by its race's name, on the page the operator is on.
    const auto race = run_with_names("<PgDn><PgDn><Down>/kethra<Down><Down><Down><Down><Enter>");
    EXPECT_EQ(race->row_text(3), std::string(19, ' ') + "Ground Combat Defense Ratios");
    EXPECT_EQ(race->colours(7), "7/4*79 7/1*1") << "line 4";
    EXPECT_EQ(race->colours(5), "7/1*80");
}

TEST(FindSetting, UpDownAndTheListMovingWithTheChoice) {
    // Nothing typed: all 146 settings in page order, twelve in sight.
    const auto all = run_with_names("/");
    EXPECT_EQ(listed(*all)[0], match_row(1, "Recycle rate of colonizing ships", "colonizer_recycle_rate"));
    EXPECT_NE(all->screen().row_text(21).find("146 settings match"), std::string::npos);
    EXPECT_EQ(
        listed(*all)[11],
        with_right_edge(match_row(2, "The Free Ports of Maal ground combat ratio", "ground_combat_ratio.5"), "\u2193"))
        << "more below";

    // 13 Downs reach the 14th setting and scroll the list by two. Up to the 13th does not scroll
    // back, so settings 3 to 14 stay in sight and the 13th sits on the 11th row.
    const auto down = run_with_names("/" + test::repeat("<Down>", 13) + "<Up>");
    const auto rows = listed(*down);
    EXPECT_EQ(rows[0], with_right_edge(match_row(1, "Mine fields", "mine_fields"), "\u2191")) << "more above";
    EXPECT_EQ(rows[10], match_row(2, "The Thessid Swarm ground combat ratio", "ground_combat_ratio.6"));
    EXPECT_EQ(rows[11],
              with_right_edge(match_row(2, "The Iron Choir ground combat ratio", "ground_combat_ratio.7"), "\u2193"));
    EXPECT_EQ(down->colours(18), "15/7*1 15/1*78 15/7*1") << "the 13th setting, chosen, on the 11th row";
    EXPECT_EQ(down->colours(19), "15/7*1 0/7*78 15/7*1");

    // Up on the first match does nothing, and seven Downs over six matches stop on the sixth, on
    // row 13.
    const auto up = run_with_names("/planet<Up><Down><Down><Down><Down><Down><Down><Down>");
    EXPECT_EQ(up->colours(13), "15/7*1 15/1*78 15/7*1") << "the last match stays chosen";
    EXPECT_EQ(up->colours(8), "15/7*1 0/7*78 15/7*1");
}

TEST(FindSetting, TheTextTakesFortyCharactersAndBackspaceTakesThemBack) {
    const std::string forty = test::repeat("abcdefghij", 4);
    // The text holds 40 characters, so each of the two extra ones rings the bell once and is not
    // kept.
    const auto full = run_with_names("/" + forty + "xy");
    EXPECT_EQ(full->session.backend.beeps(), 2);
    EXPECT_EQ(test::glyph_rows(full->screen())[4], inside(" Find: " + forty));

    // "planex", a Backspace and "t" make "planet". Seven Backspaces then clear its six letters and
    // one more on empty text, before "mine f" is typed.
    const auto edited = run_with_names("/planex<Bs>t<Bs><Bs><Bs><Bs><Bs><Bs><Bs>mine f");
    const auto typed = run_with_names("/mine f");
    EXPECT_TRUE(test::same_screen(edited->screen(), typed->screen()));
    EXPECT_EQ(edited->session.backend.beeps(), 0) << "Backspace on no text does nothing";
}

TEST(FindSetting, EveryNameFitsItsColumn) {
    // 48 cells for page and label, plus a blank, plus at most 28 for the name, keeps each match
    // row inside the 78 cells that inside pads to.
    for (const kelvard::Setting& s : kelvard::settings()) EXPECT_LE(s.name.size(), 28u) << s.name;
}

TEST(FindSetting, KeysWithoutAMeaningInTheSearchDoNothing) {
    // None of these keys has a meaning in the search, so the screen must match the one without
    // them.
    const auto k = run_with_names("/planet<Down><F1><PgDn><Home><Left><Tab><Del>");
    const auto plain = run_with_names("/planet<Down>");
    EXPECT_TRUE(test::same_screen(k->screen(), plain->screen()));
}

TEST(FindSetting, TheChosenMatchStandsOutInMonochrome) {
    // Down chooses the second "mine" match, on row 9, index 8 in the attribute rows.
    const auto k = run_with_names("/mine<Down>");
    const auto attributes = test::monochrome(k->screen());
    // In monochrome the chosen row must still differ from the rows on either side of it.
    EXPECT_NE(attributes[8][10], attributes[7][10]) << "the chosen match and the one above";
    EXPECT_NE(attributes[8][10], attributes[9][10]) << "and the one below";
    EXPECT_NE(attributes[0][0], attributes[10][10]) << "the page and the panel";
    EXPECT_NE(attributes[4][12], attributes[4][2]) << "the text typed and the panel";
}

}  // namespace
