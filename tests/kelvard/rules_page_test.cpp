// The rules page: every page of settings, the house rules first and
// marked, the races as rows, names only ever as text. The browser test
// renders it.

#include "kelvard/rules_page.hpp"

#include <gtest/gtest.h>

#include "kelvard/script.hpp"
#include "kelvard_fixture.hpp"
#include "tests/support/script_run.hpp"

namespace {

using kelvard::RulesShown;
using kelvard::word;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Counts matches that may overlap, since each search resumes one past the last match:
    // count("aaa", "aa") is 2.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

/// House rules on page 8, page 6 (race 3) and page 1.
kelvard::HostConfig house_rules() {
    kelvard::HostConfig c = test::default_config();
    c.set(word("mine_hit_odds"), 7);
    // Element 3 is race 3, whose name then shows in the row and the list label.
    c.set(word("tax_rate", 3), 250);
    c.set(word("mine_fields"), 0);
    return c;
}

std::string page_of(const kelvard::HostConfig& c, const race_names::NameTable& names, RulesShown shown) {
    // Each call gets its own empty folder as the game directory, removed on return. The names come
    // only from the argument.
    const test::TempDir dir;
    return kelvard::rules_page(c, names, dir.game_directory(), shown);
}

TEST(RulesPage, EveryPageWithTheHouseRulesListedFirst) {
    const std::string page = page_of(house_rules(), test::sample_race_names(), RulesShown::every_setting);
    EXPECT_EQ(count(page, "<section id=\"page-"), 11U);
    // 146 rows, one per setting as in --list. The race column appears on pages 2 to 6 only.
    EXPECT_EQ(count(page, "<tr id=\""), 146U);
    EXPECT_EQ(count(page, "<th scope=\"col\">Race</th>"), 5U) << "pages 2 to 6";
    EXPECT_NE(page.find("3 of the 146 differ"), std::string::npos);

    const std::string listed[] = {
        "<li><a href=\"#mine_fields\">Mine fields</a>: <strong>NO</strong> (default YES)</li>",
        "<li><a href=\"#tax_rate.3\">Tax collection rates, The Orrin Collective</a>: <strong>250 %</strong> "
        "(default 100 %)</li>",
        "<li><a href=\"#mine_hit_odds\">Odds of hitting a mine per L/Y</a>: <strong>7 %</strong> (default 1 %)</li>",
    };
    // Starting at 0 with a strict greater-than makes each item follow the one before. The list
    // thus keeps page order 1, 6, 8 and sits above the first section.
    std::size_t previous = 0;
    for (const std::string& item : listed) {
        const std::size_t at = page.find(item);
        ASSERT_NE(at, std::string::npos) << item;
        EXPECT_GT(at, previous) << "page order: " << item;
        EXPECT_LT(at, page.find("<section id=\"page-1\"")) << "before the pages";
        previous = at;
    }
    // A house-rule row gives the raw number in data-value and the shown text: the current value in
    // strong, then the default. The tenths row shows the raw 5 as 0.5 %.
    EXPECT_NE(page.find("<tr id=\"tax_rate.3\" class=\"house\"><th scope=\"row\">The Orrin Collective<span "
                        "class=\"badge\">house rule</span></th><td data-value=\"250\"><strong>250 %</strong></td>"
                        "<td data-value=\"100\">100 %</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr id=\"cloaked_mine_hit_odds\"><th scope=\"row\">Cloaked ship will hit mine odds</th>"
                        "<td data-value=\"5\">0.5 %</td><td data-value=\"5\">0.5 %</td></tr>"),
              std::string::npos);
    // One per changed setting; the list items carry no house class.
    EXPECT_EQ(count(page, "class=\"house\""), 3U);
}

TEST(RulesPage, HouseRulesAloneOrNone) {
    const std::string page = page_of(house_rules(), test::sample_race_names(), RulesShown::house_rules);
    // Only the changed rows, and only the sections that hold them.
    EXPECT_EQ(count(page, "<tr id=\""), 3U);
    EXPECT_EQ(count(page, "<section id=\"page-"), 3U);
    for (const char* section : {"page-1\"", "page-6\"", "page-8\""})
        EXPECT_NE(page.find(std::string("<section id=\"") + section), std::string::npos) << section;
    EXPECT_EQ(page.find("id=\"house-rules\""), std::string::npos) << "the whole page is the house rules";

    // With every value at its default, the house-rules page has no section at all, only a message.
    // The every-setting page says "None" in its list.
    const std::string none = page_of(test::default_config(), test::sample_race_names(), RulesShown::house_rules);
    EXPECT_EQ(count(none, "<section"), 0U);
    EXPECT_NE(none.find("Every setting of the host has its default value."), std::string::npos);
    const std::string all = page_of(test::default_config(), test::sample_race_names(), RulesShown::every_setting);
    EXPECT_NE(all.find("<p>None: every setting has its default value.</p>"), std::string::npos);
}

TEST(RulesPage, RaceNamesAreTextAndBlankNamesAreNumbered) {
    race_names::NameTable names;
    // Names with markup, quotes, control bytes and an entity must come through as text. The
    // control and high bytes come out as the printable characters expected below. The entity is
    // escaped again, so no name is ever read as markup.
    names.set_field(1, race_names::NameForm::long_name, "<script>alert(1)</script>");
    names.set_field(2, race_names::NameForm::long_name, "\"onmouseover=alert(1) x='");
    names.set_field(3, race_names::NameForm::long_name, "\x01\x0D\x1B\xE4");
    names.set_field(5, race_names::NameForm::long_name, "&amp;");
    const std::string page = page_of(house_rules(), names, RulesShown::every_setting);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    // Five for each name, once on each of pages 2 to 6. Race 4 has no name and is numbered. Race
    // 3's name appears once more in the label of its tax rate, linked from the house-rules list.
    const std::pair<const char*, std::size_t> shown[] = {
        {">&lt;script&gt;alert(1)&lt;/script&gt;<", 5},
        {">&quot;onmouseover=alert(1) x=&#39;<", 5},
        {">☺♪←Σ<", 5},
        {">Race 4<", 5},
        {">&amp;amp;<", 5},
        {"Tax collection rates, ☺♪←Σ</a>", 1},
    };
    for (const auto& [text, times] : shown) EXPECT_EQ(count(page, text), times) << text;
}

TEST(RulesPage, FromTheCommandWritingNothing) {
    test::TempDir dir;
    const kelvard::HostConfig c = house_rules();
    test::write_file(dir / "KELVARD.HST", test::Bytes(c.bytes.begin(), c.bytes.end()));
    const auto before = test::folder_contents(dir.path());
    for (const bool diff : {false, true}) {
        // Exactly one of --list and --diff on each pass, both as HTML.
        const kelvard::Script script{.list = !diff, .diff = diff, .format = kelvard::Format::html};
        const test::Outcome o = test::run_script(kelvard::run_script, script, dir);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out.rfind("<!DOCTYPE html>\n", 0), 0U);
        EXPECT_EQ(count(o.out, "<tr id=\""), diff ? 3U : 146U);
        // The folder has no RACE.NM, so races are numbered, and reading makes no names file.
        EXPECT_NE(o.out.find(">Race 3<"), std::string::npos) << "no RACE.NM: the races numbered";
    }
    EXPECT_EQ(test::folder_contents(dir.path()), before) << "no RACE.NM made";
}

}  // namespace
