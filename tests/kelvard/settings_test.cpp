// The named settings: one per page line, and the report line of each.

#include "kelvard/settings.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "kelvard/report.hpp"
#include "kelvard_fixture.hpp"

namespace {

// Walks the settings in the order they are stored: each new page must be the next one, and lines
// count up from 1 on each page. The two lookups are compared by address, so they pass only if
// `all` holds the very Setting objects that setting_at and find_setting return.
TEST(Settings, OneUniqueNameForEachOfThe146LinesInPageAndLineOrder) {
    const auto all = kelvard::settings();
    ASSERT_EQ(all.size(), 146u);
    std::set<std::string> names;
    int page = 1;
    int line = 0;
    for (const kelvard::Setting& s : all) {
        // insert reports false for a name already seen, so a duplicate name fails here.
        EXPECT_TRUE(names.insert(s.name).second) << s.name;
        if (s.page != page) {
            EXPECT_EQ(s.page, page + 1);
            page = s.page;
            line = 0;
        }
        // The pre-increment makes the first line of every page 1.
        EXPECT_EQ(s.line, ++line) << s.name;
        EXPECT_EQ(&kelvard::setting_at(s.page, s.line), &s);
        EXPECT_EQ(kelvard::find_setting(s.name), &s);
    }
    // Table entries are found only by their ".n" names; the bare table name finds nothing.
    EXPECT_EQ(kelvard::find_setting("tax_rate"), nullptr) << "a table is named by its elements";
    EXPECT_EQ(kelvard::find_setting("tax_rate.0"), nullptr) << "element 0 is no setting";
    EXPECT_EQ(kelvard::find_setting("tax_rate.12"), nullptr);
    // Lookup is case sensitive: "mine_hit_odds" exists, but this spelling does not.
    EXPECT_EQ(kelvard::find_setting("Mine_Hit_Odds"), nullptr) << "names are exact";
}

TEST(Settings, NamesKindsLimitsAndDefaults) {
    struct Case {
        const char* name;
        int page, line;
        const char* kind;
        std::int32_t lower, upper, default_value;
    };
    const Case cases[] = {
        {"colonizer_recycle_rate", 1, 1, "percent", 0, 100, 75},
        {"mine_fields", 1, 3, "yes/no", 0, 1, 1},
        {"ground_combat_ratio.2", 2, 2, "ratio", 1, 40, 30},
        {"free_starbase_fighters.8", 4, 8, "number", 0, 50, 5},
        {"mining_rate.1", 5, 1, "percent", 50, 500, 70},
        {"tax_rate.11", 6, 11, "percent", 50, 500, 100},
        {"hiss_effect", 7, 12, "number", 1, 10, 5},
        {"cloaked_mine_hit_odds", 9, 7, "tenths", 0, 1000, 5},
        {"small_meteor_min.1", 10, 2, "number", 0, 1000, 10},
        {"large_meteor_max.1", 10, 15, "number", 0, 32000, 10000},
        {"large_meteor_max.4", 10, 18, "number", 0, 32000, 7000},
        {"max_planet_income", 11, 1, "money", 1000, 30000, 5000},
        {"ion_storm_activity", 11, 2, "storms", 0, 50, 5},
        {"cobol_fuel_per_ly", 11, 13, "fuel", 0, 4, 2},
    };
    for (const Case& c : cases) {
        const kelvard::Setting* s = kelvard::find_setting(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->page, c.page) << c.name;
        EXPECT_EQ(s->line, c.line) << c.name;
        // The kind is compared through its display name, so a renamed kind fails here too.
        EXPECT_EQ(kelvard::kind_name(s->kind), c.kind) << c.name;
        EXPECT_EQ(s->lower, c.lower) << c.name;
        EXPECT_EQ(s->upper, c.upper) << c.name;
        EXPECT_EQ(s->default_value, c.default_value) << c.name;
    }
}

TEST(Settings, EveryDefaultIsWhatTheBuiltInDefaultsStore) {
    const kelvard::HostConfig defaults = test::default_config();
    // s.word names the setting's stored slot, so this ties every default in the table to the
    // record that default_config builds.
    for (const kelvard::Setting& s : kelvard::settings()) EXPECT_EQ(defaults.get(s.word), s.default_value) << s.name;
}

// setting_label takes the game directory because per-race labels use the race names stored there;
// with the sample names, element 3 of tax_rate reads "Orrin".
TEST(Settings, LabelsAreThePageLabelsTrimmedWithRaceNames) {
    test::KelvardRun k;
    k.write_names(test::sample_race_names());
    const auto dir = k.dir.game_directory();
    EXPECT_EQ(kelvard::setting_label(*kelvard::find_setting("mine_hit_odds"), dir), "Odds of hitting a mine per L/Y");
    EXPECT_EQ(kelvard::setting_label(*kelvard::find_setting("tax_rate.3"), dir), "Orrin taxes collected");
}

TEST(Report, EverySettingIsReportedByExactlyOneLine) {
    test::TempDir dir;
    // There are 167 report lines for 146 settings, so 21 lines carry no word.
    const auto report = kelvard::settings_report(test::default_config(), dir.game_directory()).lines;
    ASSERT_EQ(report.size(), 167u);
    std::map<std::uint16_t, int> reported;  // word offset -> report lines
    for (const kelvard::ReportLine& line : report) {
        // Lines without a word are skipped, so only lines that report a setting are counted.
        if (line.word) ++reported[line.word->offset];
    }
    // This size check must come before the loop below, because operator[] there inserts a zero
    // entry for any setting that is missing.
    EXPECT_EQ(reported.size(), kelvard::settings().size()) << "the report shows no word the pages do not";
    // Each setting must be counted exactly once: 0 means the report leaves it out, and 2 means two
    // lines show it.
    for (const kelvard::Setting& s : kelvard::settings()) EXPECT_EQ(reported[s.word.offset], 1) << s.name;
}

}  // namespace
