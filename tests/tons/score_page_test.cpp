// The score board as a page for the players: the chart's scale, and names
// that can only ever show as text. The browser test renders the page.

#include "tons/score_page.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "tests/tons/tons_fixture.hpp"

namespace {

using namespace tons_test;

// Pairs the i-th total with the i-th this-turn value for each entry of the tonnage.
tons::Tonnage tonnage_of(const Values& totals, const Values& this_turn) {
    tons::Tonnage tonnage;
    for (std::size_t i = 0; i < tonnage.size(); ++i) tonnage[i] = {totals[i], this_turn[i]};
    return tonnage;
}

// Search resumes one past each match, so overlapping occurrences count too.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Positions are fractions of the chart's width; for totals -100 and 300 the span is 400, so zero
// sits at 100 / 400 = 0.25, race 1's bar is 300 / 400 = 0.75 wide, and race 2's -20 this turn is
// 0.05 at the bar's left end.
TEST(ScorePage, BarsShareOneScale) {
    struct Case {
        const char* what;
        Values totals;
        Values this_turn;
        double zero;
        tons::Bar first;   // race 1
        tons::Bar second;  // race 2
    };
    const Case cases[] = {
        {"no tons at all: no bars", {}, {}, 0, {}, {}},
        {"the largest total spans the chart; this turn's part at its end",
         {400, 100},
         {40, 100},
         0,
         {0, 1, 0.9, 0.1},
         {0, 0.25, 0, 0.25}},
        {"this turn beyond the total marks the whole bar; of the other sign, nothing",
         {400, 100},
         {900, -5},
         0,
         {0, 1, 0, 1},
         {0, 0.25, 0, 0}},
        {"a negative total reaches left of the zero line, its part at the left end",
         {300, -100},
         {0, -20},
         0.25,
         {0.25, 0.75, 0, 0},
         {0, 0.25, 0, 0.05}},
        {"the extremes of 32 bits",
         {INT_MAX, INT_MIN},
         {INT_MAX, INT_MIN},
         0.5,
         {0.5, 0.5, 0.5, 0.5},
         {0, 0.5, 0, 0.5}},
    };
    for (const Case& c : cases) {
        const tons::Chart chart = tons::chart_of(tonnage_of(c.totals, c.this_turn));
        EXPECT_NEAR(chart.zero, c.zero, 1e-9) << c.what;
        const std::pair<const tons::Bar&, const tons::Bar&> races[] = {{chart.bars[0], c.first},
                                                                       {chart.bars[1], c.second}};
        for (const auto& [got, want] : races) {
            EXPECT_NEAR(got.start, want.start, 1e-9) << c.what;
            EXPECT_NEAR(got.width, want.width, 1e-9) << c.what;
            EXPECT_NEAR(got.turn_start, want.turn_start, 1e-9) << c.what;
            EXPECT_NEAR(got.turn_width, want.turn_width, 1e-9) << c.what;
        }
        // Values listed short are filled with zeros, so race 11 has no tons in every case.
        EXPECT_EQ(chart.bars[10].width, 0) << c.what << ": a race of no tons";
    }
}

// The empty sixth name and names past the seventh must show as "Race N"; every name, escaped, must
// appear twice.
TEST(ScorePage, NamesAreTextAndBlankNamesAreNumbered) {
    tons::AdjectiveTexts names = {"<script>", "\"onclick=x", "Tom & Jerry", "it's", "</svg>", "", "☺♪"};
    const std::string page = tons::score_page(names, tonnage_of(sample_totals, sample_this_turn));
    EXPECT_EQ(page.find("<script"), std::string::npos);
    // A second closing tag would mean a name's text ended the chart early.
    EXPECT_EQ(page.find("</svg>", page.find("</svg>") + 1), std::string::npos) << "one chart ends once";
    for (const char* escaped : {"&lt;script&gt;", "&quot;onclick=x", "Tom &amp; Jerry", "it&#39;s", "&lt;/svg&gt;",
                                "☺♪", ">Race 6<", ">Race 11<"})
        EXPECT_EQ(count(page, escaped), 2U) << escaped << ": once in the table, once on the chart";
    EXPECT_EQ(count(page, "<tr><th scope=\"row\">"), 11U);
    EXPECT_NE(page.find("<td class=\"number\">-2147483648</td>"), std::string::npos) << "whole numbers";
}

}  // namespace
