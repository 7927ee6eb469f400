// kelvard's options without the screen: settings listed, read, compared
// with their defaults and changed by name; every change checked first.

#include "kelvard/script.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "files/file_failure.hpp"
#include "files/io.hpp"
#include "kelvard/report.hpp"
#include "kelvard/settings.hpp"
#include "kelvard_fixture.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/ordinary_user.hpp"
#include "tests/support/script_run.hpp"

namespace {

using kelvard::HostConfig;
using kelvard::Script;
using kelvard::word;
namespace fs = std::filesystem;

using test::Outcome;

// Input is given as standard input, which a script reads when it applies "-".
Outcome run(const Script& script, const test::TempDir& dir, const std::string& input = "") {
    return test::run_script(kelvard::run_script, script, dir, input);
}
// Builds a script of --set assignments. applying below makes one --apply, where "-" means standard
// input.
Script setting(std::initializer_list<std::string> assignments) { return test::setting<Script>(assignments); }
Script applying(const std::string& file) { return test::applying<Script>(file); }

Script listing() {
    Script s;
    s.list = true;
    return s;
}

/// A game with its own house rules: values within their limits that are
/// not the defaults, on every kind of line.
HostConfig house_rules() {
    HostConfig c = test::default_config();
    c.set(word("mine_hit_odds"), 7);
    c.set(word("tax_rate", 3), 250);
    c.set(word("small_meteor_min", 1), 500);  // Duranium: small_meteor_min.2
    c.set(word("max_planet_income"), 30000);
    c.set(word("mine_fields"), 0);
    c.set(word("cloaked_mine_hit_odds"), 15);
    c.set(word("hull_tech_mine_hit_limit"), 10);
    return c;
}

void write_game(const test::TempDir& dir, const HostConfig& c) {
    // The record file holds exactly the record's bytes with no tail, and RACE.NM holds the sample
    // names.
    test::write_file(dir / "KELVARD.HST", test::Bytes(c.bytes.begin(), c.bytes.end()));
    test::write_file(dir / "RACE.NM", test::bytes_of(test::sample_race_names()));
}

HostConfig record_of(const test::TempDir& dir) {
    HostConfig c;
    // Loads KELVARD.HST through the library, so tests compare the saved record rather than raw
    // file bytes.
    kelvard::load_host_config(c, dir.game_directory());
    return c;
}

/// CONFIG.TXT as the report of the record reads, line ends 10 then 13.
std::string report_text(const HostConfig& c, const test::TempDir& dir) {
    std::string text;
    // Each line, the last included, gets 10 then 13: the endings CONFIG.TXT is written with.
    for (const auto& line : kelvard::settings_report(c, dir.game_directory()).lines) text += line.text + "\n\r";
    return text;
}

TEST(KelvardScript, ListedSettingsApplyToAnotherGameAsTheScreenWouldSaveThem) {
    test::KelvardRun a;
    write_game(a.dir, house_rules());
    ASSERT_EQ(a.run("S"), 0) << "the screen's save, to compare with";

    // B: other values, element-0 words of its own and bytes after the record.
    test::TempDir b;
    HostConfig other;
    other.set(word("mine_hit_odds"), 99);
    // Element-0 words are not settings and are never listed, so --apply cannot reach them; B must
    // keep its own.
    other.bytes[12] = 9;   // ground_combat_ratio, element 0
    other.bytes[108] = 4;  // tax_rate, element 0
    test::Bytes file(other.bytes.begin(), other.bytes.end());
    // Grows the file to 400 bytes: the 336-byte record plus a 64-byte tail of 0xAB.
    file.resize(400, 0xAB);
    test::write_file(b / "KELVARD.HST", file);
    test::write_file(b / "RACE.NM", test::bytes_of(test::sample_race_names()));

    const Outcome listed = run(listing(), a.dir);
    ASSERT_EQ(listed.status, 0) << listed.err;
    // One line per setting: 146.
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 146);
    EXPECT_NE(listed.out.find("\nmine_hit_odds=7\n"), std::string::npos);
    EXPECT_NE(listed.out.find("\nmine_fields=0\n"), std::string::npos);
    // An rfind at position 0 is a starts-with test.
    EXPECT_EQ(listed.out.rfind("colonizer_recycle_rate=75\n", 0), 0U) << "page 1, line 1 first";

    // The listing itself is fed to --apply through standard input.
    const Outcome applied = run(applying("-"), b, listed.out);
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.out + applied.err, "") << "a change prints nothing";
    EXPECT_EQ(run(listing(), b).out, listed.out);

    const test::Bytes saved = test::read_file(b / "KELVARD.HST");
    ASSERT_EQ(saved.size(), 400U) << "the tail is kept";
    EXPECT_EQ(test::Bytes(saved.begin() + 336, saved.end()), test::Bytes(64, 0xAB));
    EXPECT_EQ(saved[12], 9);
    EXPECT_EQ(saved[108], 4);
    // What B should hold: every listed value from A, and B's own element-0 words.
    HostConfig expected = house_rules();
    expected.bytes[12] = 9;
    expected.bytes[108] = 4;
    EXPECT_EQ(test::Bytes(saved.begin(), saved.begin() + 336),
              test::Bytes(expected.bytes.begin(), expected.bytes.end()));
    // The report depends only on the listed values and the names, which both games now share.
    EXPECT_EQ(test::read_file(b / "CONFIG.TXT"), test::read_file(a.dir / "CONFIG.TXT"));
}

TEST(KelvardScript, HouseRulesKeptByDiffMakeANewGameTheSame) {
    test::TempDir a;
    write_game(a, house_rules());
    const Outcome diff = run(Script{.diff = true}, a);
    ASSERT_EQ(diff.status, 0) << diff.err;
    // Only the seven values that differ from the defaults, in page order rather than the order
    // house_rules set them.
    EXPECT_EQ(diff.out,
              "mine_fields=0\n"
              "tax_rate.3=250\n"
              "mine_hit_odds=7\n"
              "cloaked_mine_hit_odds=15\n"
              "small_meteor_min.2=500\n"
              "max_planet_income=30000\n"
              "hull_tech_mine_hit_limit=10\n");
    // A comment line and a blank line precede the assignments; --apply skips both.
    test::write_file(a / "house.cfg", "# house rules\n\n" + diff.out);

    // In two steps on a default game, and in one on a game with no record yet.
    test::TempDir b;
    write_game(b, test::default_config());
    // Two steps: a default record first, then --apply.
    EXPECT_EQ(run(applying((a / "house.cfg").string()), b).status, 0);
    test::TempDir c;
    Script both = applying((a / "house.cfg").string());
    // One step in an empty folder. The result equals the house rules, so --defaults takes effect
    // before the file's assignments.
    both.defaults = true;
    EXPECT_EQ(run(both, c).status, 0);

    const HostConfig rules = house_rules();
    for (const test::TempDir* game : {&b, &c}) {
        EXPECT_EQ(record_of(*game).bytes, rules.bytes);
        // Both games now give the same seven --diff lines.
        EXPECT_EQ(run(Script{.diff = true}, *game).out, diff.out);
    }
}

TEST(KelvardScript, SetValuesReadBackWithGet) {
    test::TempDir dir;
    write_game(dir, test::default_config());
    // OFF, no, 0 and n read as no, and Yes and TRUE as yes. Blanks around name and value, a plus
    // sign and leading zeros are accepted. mine_hit_odds is assigned twice, 100 then 42.
    const Outcome set =
        run(setting({"mine_fields=OFF", "gravity_wells=no", "bioscanners=Yes", "glory_device=0", "ship_cloning=TRUE",
                     "hyperdrive_ships=n", "cloaked_mine_hit_odds=1000", "large_meteor_max.4=32000", "tax_rate.11=+50",
                     " mine_hit_odds = 100 ", "mining_rate.1=0070", "mine_hit_odds=42"}),
            dir);
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out + set.err, "");

    Script get;
    get.get = {"mine_hit_odds",      "mine_fields",  "gravity_wells",    "bioscanners",
               "glory_device",       "ship_cloning", "hyperdrive_ships", "cloaked_mine_hit_odds",
               "large_meteor_max.4", "tax_rate.11",  "mining_rate.1",    "mine_fields"};
    const Outcome got = run(get, dir);
    EXPECT_EQ(got.status, 0);
    // cloaked_mine_hit_odds is in tenths: 1000 is stored and read back as 1000, which the report
    // shows as 100 %.
    EXPECT_EQ(got.out, "42\n0\n0\n1\n0\n1\n0\n1000\n32000\n50\n70\n0\n")
        << "in the order asked; the last of two assignments wins";
    // The set also rewrote CONFIG.TXT from the saved record.
    EXPECT_EQ(test::read_text(dir / "CONFIG.TXT"), report_text(record_of(dir), dir)) << "written from the new record";
}

// Values the limits forbid, such as mine_hit_odds 500 (limit 1..100) and mine_fields 2. Read
// commands show them as stored, neither clamped nor refused.
TEST(KelvardScript, StoredValuesOutsideTheLimitsAreListedAsStoredAndKept) {
    test::TempDir dir;
    HostConfig c = test::default_config();
    c.set(word("mine_hit_odds"), 500);
    c.set(word("mine_fields"), 2);
    c.set(word("large_meteor_max", 0), 2000000000);
    c.set(word("dark_sense_range"), -32768);
    write_game(dir, c);
    const auto before = test::folder_contents(dir.path());

    const Outcome diff = run(Script{.diff = true}, dir);
    // Listed in page order. The meteor table's element 0 is named large_meteor_max.1, since its
    // names count from 1 over every word; a race table's element 0 has no name.
    EXPECT_EQ(diff.out,
              "mine_fields=2\n"
              "dark_sense_range=-32768\n"
              "mine_hit_odds=500\n"
              "large_meteor_max.1=2000000000\n");
    Script get;
    get.get = {"mine_hit_odds"};
    EXPECT_EQ(run(get, dir).out, "500\n");
    // Reading writes nothing, not even CONFIG.TXT.
    EXPECT_EQ(test::folder_contents(dir.path()), before) << "reading never writes";
}

TEST(KelvardScript, RefusedCommandsWriteNothing) {
    // Each case gives the --set assignments, the text of house.cfg (empty except in the last case)
    // and the exact standard error. A number too big for any integer is told as out of range;
    // hexadecimal and a lone minus are not integers. The escape byte is quoted as a shell would
    // quote it.
    const std::vector<test::Refusal> refusals = {
        {{"mine_hit_odds=500"}, "", "kelvard: mine_hit_odds: 500 is outside 1..100\n"},
        {{"mine_hit_odds=0"}, "", "kelvard: mine_hit_odds: 0 is outside 1..100\n"},
        {{"mine_hit_odds=-1"}, "", "kelvard: mine_hit_odds: -1 is outside 1..100\n"},
        {{"max_planet_income=999"}, "", "kelvard: max_planet_income: 999 is outside 1000..30000\n"},
        {{"large_meteor_min.1=32001"}, "", "kelvard: large_meteor_min.1: 32001 is outside 0..32000\n"},
        {{"mine_hit_odds=99999999999999999999"},
         "",
         "kelvard: mine_hit_odds: 99999999999999999999 is outside 1..100\n"},
        {{"mine_hit_odds=5.5"}, "", "kelvard: mine_hit_odds: 5.5 is not an integer\n"},
        {{"mine_hit_odds=0x10"}, "", "kelvard: mine_hit_odds: 0x10 is not an integer\n"},
        {{"mine_hit_odds=-"}, "", "kelvard: mine_hit_odds: - is not an integer\n"},
        {{"mine_hit_odds="}, "", "kelvard: mine_hit_odds: no value\n"},
        {{"mine_fields=2"}, "", "kelvard: mine_fields: 2 is not yes or no\n"},
        {{"mine_fields=maybe"}, "", "kelvard: mine_fields: maybe is not yes or no\n"},
        {{"nosuch=1"}, "", "kelvard: nosuch: no such setting\n"},
        {{"tax_rat.3=100"}, "", "kelvard: tax_rat.3: no such setting; did you mean tax_rate.3?\n"},
        {{"tax_rate.12=100"},
         "",
         "kelvard: tax_rate.12: no such setting; tax_rate is a table: tax_rate.1 \u2026 tax_rate.11\n"},
        {{"mine_hit_odds"}, "", "kelvard: mine_hit_odds: not NAME=VALUE\n"},
        {{"=5"}, "", "kelvard: =5: not NAME=VALUE\n"},
        {{"mine\x1b[2Jhit=1"}, "", "kelvard: 'mine'$'\\033''[2Jhit': no such setting\n"},
        // Good assignments are not written when another is refused.
        {{"mine_hit_odds=5", "ship_visible_range=3001", "web_hit_odds=9", "tax_rate.2=49"},
         "",
         "kelvard: ship_visible_range: 3001 is outside 0..3000\n"
         "kelvard: tax_rate.2: 49 is outside 50..500\n"},
        {{"mine_hit_odds=5"},
         "# house rules\n\nweb_hit_odds=5\r\nweb_hit_odds=500\r\n  # a comment\nbogus\nmine_fields = sometimes\n",
         "kelvard: house.cfg:4: web_hit_odds: 500 is outside 1..100\n"
         "kelvard: house.cfg:6: bogus: not NAME=VALUE\n"
         "kelvard: house.cfg:7: mine_fields: sometimes is not yes or no\n"},
    };
    // Each case starts from the house-rules game with names.
    test::expect_refused(kelvard::run_script, refusals, "house.cfg",
                         [](const test::TempDir& dir) { write_game(dir, house_rules()); });
}

/// A command of one --reset.
Script resetting(const std::string& name) {
    Script s;
    // A single reset change for the named setting.
    s.changes.push_back({script::Change::Source::reset, name});
    return s;
}

// A name that names no setting is told with what it may have meant, alike
// for --get, --set and --reset: the closest names, or the table a name
// without its element belongs to.
TEST(KelvardScript, UnknownNamesAreToldWithTheClosestNamesOrTheirTable) {
    // Hints ignore letter case and allow two neighbours swapped or two characters changed. A tie
    // gives every closest name. A table name with no element, or with element 0 or a non-number,
    // gives the table's range.
    const std::pair<std::string, std::string> cases[] = {
        {"tax_rat.3", "did you mean tax_rate.3?"},
        {"TAX_RATE.3", "did you mean tax_rate.3?"},        // letter case counts, but not for the hint
        {"mine_hti_odds", "did you mean mine_hit_odds?"},  // two neighbours swapped
        {"mine-hit-odds", "did you mean mine_hit_odds?"},  // two changed
        {"mine_sweep_rage", "did you mean mine_sweep_rate or mine_sweep_range?"},
        {"smal_meteor_min.5", "did you mean small_meteor_min.1, small_meteor_min.2 or small_meteor_min.3?"},
        {"tax_rate", "tax_rate is a table: tax_rate.1 \u2026 tax_rate.11"},
        {"Tax_Rate.0", "tax_rate is a table: tax_rate.1 \u2026 tax_rate.11"},
        {"small_meteor_min.x", "small_meteor_min is a table: small_meteor_min.1 \u2026 small_meteor_min.4"},
        {"nosuch", ""},
        {"mine_detect", ""},  // six edits from mine_detect_range: too far to be a slip
    };
    test::TempDir dir;
    write_game(dir, house_rules());
    const auto before = test::folder_contents(dir.path());
    // Each name fails alike through --get, --set and --reset with status 2. Standard output stays
    // empty even for the valid mine_hit_odds asked first, so every name is checked before any
    // value is printed.
    for (const auto& [name, hint] : cases) {
        const std::string told = "kelvard: " + name + ": no such setting" + (hint.empty() ? "" : "; " + hint) + "\n";
        Script get;
        get.get = {"mine_hit_odds", name};
        for (const Script& s : {get, setting({name + "=1"}), resetting(name)}) {
            const Outcome o = run(s, dir);
            EXPECT_EQ(o.status, 2) << name;
            EXPECT_EQ(o.err, told);
            EXPECT_EQ(o.out, "");
        }
    }
    EXPECT_EQ(test::folder_contents(dir.path()), before);
}

/// "NAME: OLD -> NEW" for each setting whose value differs between two
/// --list outputs, in their order.
std::string changed_lines(const std::string& listed_before, const std::string& listed_after) {
    // Lines are paired by position, which works because every listing holds the same names in the
    // same order; the name is taken from the old line. "mine_hit_odds=7" against "mine_hit_odds=1"
    // gives "mine_hit_odds: 7 -> 1".
    std::istringstream a(listed_before), b(listed_after);
    std::string changes;
    for (std::string old_line, new_line; std::getline(a, old_line) && std::getline(b, new_line);) {
        const auto equals = old_line.find('=');
        if (old_line != new_line)
            changes += old_line.substr(0, equals) + ": " + old_line.substr(equals + 1) + " -> " +
                       new_line.substr(equals + 1) + "\n";
    }
    return changes;
}

// --dry-run tells each change the command would make, in page order, and
// writes nothing; the command then makes exactly those changes. --set,
// --apply and --reset take effect in the order given.
TEST(KelvardScript, DryRunTellsTheChangesThatTheCommandThenMakes) {
    test::TempDir dir;
    write_game(dir, house_rules());
    test::write_file(dir / "house.cfg", "tax_rate.3=250\nweb_hit_odds=9\n");
    Script s = setting({"mine_fields=on", "gravity_wells=off", "mine_hit_odds=9", "tax_rate.4=300"});
    for (const char* name : {"mine_hit_odds", "tax_rate.3", "max_planet_income", "colonizer_recycle_rate"})
        s.changes.push_back({script::Change::Source::reset, name});
    s.changes.push_back({script::Change::Source::apply, (dir / "house.cfg").string()});
    s.dry_run = true;
    const std::string listed = run(listing(), dir).out;
    const auto before = test::folder_contents(dir.path());

    // From the house rules: mine_hit_odds is set to 9, then reset to 1, told as 7 -> 1. tax_rate.3
    // is reset to 100, then set back to 250 by house.cfg, so it is not told; nor is
    // colonizer_recycle_rate, reset to the 75 it held. Page order puts gravity_wells after
    // web_hit_odds.
    const Outcome dry = run(s, dir);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.err, "");
    EXPECT_EQ(dry.out,
              "mine_fields: 0 -> 1\n"
              "tax_rate.4: 100 -> 300\n"
              "mine_hit_odds: 7 -> 1\n"
              "web_hit_odds: 5 -> 9\n"
              "gravity_wells: 1 -> 0\n"
              "max_planet_income: 30000 -> 5000\n")
        << "a reset after a set wins, and a set after a reset; an unchanged value is not told";
    EXPECT_EQ(test::folder_contents(dir.path()), before) << "a dry run writes nothing";

    s.dry_run = false;
    ASSERT_EQ(run(s, dir).status, 0);
    // Comparing the listings before and after the real run gives the dry-run text, so the command
    // made exactly the told changes.
    EXPECT_EQ(changed_lines(listed, run(listing(), dir).out), dry.out);

    // Nothing to change: nothing told.
    Script same = setting({"mine_hit_odds=1"});
    same.dry_run = true;
    const Outcome unchanged = run(same, dir);
    EXPECT_EQ(unchanged.status, 0);
    EXPECT_EQ(unchanged.out + unchanged.err, "");
}

// A change needs the game's KELVARD.HST: a script run in the wrong folder
// (a cron line without its game directory) is refused, dry run or not, and
// leaves nothing there. --defaults starts a new game from the defaults.
TEST(KelvardScript, AChangeNeedsTheRecordOrDefaultsToStartANewGame) {
    test::TempDir dir;
    for (const bool dry_run : {false, true}) {
        // Each kind of change, even --apply of a valid line from standard input.
        for (Script s : {setting({"mine_hit_odds=5"}), applying("-"), resetting("mine_hit_odds")}) {
            s.dry_run = dry_run;
            const Outcome o = run(s, dir, "mine_hit_odds=5\n");
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.err, "kelvard: " + (dir / "KELVARD.HST").string() +
                                 ": No such file or directory (--defaults starts a new game)\n");
            EXPECT_EQ(o.out, "");
            // Refused before anything is made: the folder stays empty.
            EXPECT_TRUE(test::folder_entries(dir.path()).empty());
        }
    }

    // A dry run of a new game tells every setting whose default is not the
    // zero the record starts from, and still writes nothing.
    Script start = setting({"mine_hit_odds=5"});
    start.defaults = true;
    start.dry_run = true;
    const Outcome dry = run(start, dir);
    EXPECT_EQ(dry.status, 0) << dry.err;
    const auto told = static_cast<std::size_t>(std::count(dry.out.begin(), dry.out.end(), '\n'));
    const auto non_zero = std::count_if(kelvard::settings().begin(), kelvard::settings().end(),
                                        [](const kelvard::Setting& x) { return x.default_value != 0; });
    // mine_hit_odds has default 1, not zero, so the set changes its line to 0 -> 5 without adding
    // one. A set of a setting whose default is 0 would add a line.
    EXPECT_EQ(told, static_cast<std::size_t>(non_zero));
    EXPECT_EQ(dry.out.rfind("colonizer_recycle_rate: 0 -> 75\n", 0), 0U) << dry.out;
    EXPECT_NE(dry.out.find("\nmine_hit_odds: 0 -> 5\n"), std::string::npos);
    EXPECT_TRUE(test::folder_entries(dir.path()).empty());

    start.dry_run = false;
    ASSERT_EQ(run(start, dir).status, 0);
    // The defaults plus the one change made on top of them.
    HostConfig expected = test::default_config();
    expected.set(word("mine_hit_odds"), 5);
    EXPECT_EQ(record_of(dir).bytes, expected.bytes);
}

// --diff=OTHER compares with another game instead of the defaults: this
// game's values where the two differ, or in JSON both values.
TEST(KelvardScript, DiffWithAnotherGame) {
    test::TempDir a, b, none;
    write_game(a, house_rules());
    HostConfig other = house_rules();
    other.set(word("mine_hit_odds"), 1);
    other.set(word("tax_rate", 3), 100);
    other.set(word("gravity_wells"), 0);
    write_game(b, other);

    Script diff{.diff = true, .diff_with = b.path().string()};
    const Outcome lines = run(diff, a);
    EXPECT_EQ(lines.status, 0) << lines.err;
    // Only where a and b differ, with a's values, in page order.
    EXPECT_EQ(lines.out, "tax_rate.3=250\nmine_hit_odds=7\ngravity_wells=1\n");
    // Applied to the other game, they make it the same.
    test::write_file(b / "a.cfg", lines.out);
    // Applying a's values to b makes the two equal, so the diff becomes empty.
    ASSERT_EQ(run(applying((b / "a.cfg").string()), b).status, 0);
    EXPECT_EQ(run(diff, a).out, "");

    // Goes up to the parent and back into the same folder: the same game, typed another way.
    diff.diff_with = none.path().string() + "/../" + none.path().filename().string();  // as a path may be typed
    diff.format = kelvard::Format::json;
    // none holds other's record and no names file.
    test::write_file(none / "KELVARD.HST", test::Bytes(other.bytes.begin(), other.bytes.end()));
    const auto document = nlohmann::json::parse(run(diff, a).out);
    // Three differing settings. Entry 1, mine_hit_odds in page order, carries both games' values,
    // the default and the limits.
    ASSERT_EQ(document.size(), 3U);
    EXPECT_EQ(document[1], nlohmann::json::parse(R"({"name": "mine_hit_odds", "page": 8, "line": 13,
        "label": "Odds of hitting a mine per L/Y", "kind": "percent", "value": 7, "other": 1, "default": 1,
        "min": 1, "max": 100})"));

    // Either game without a record: refused as --list refuses it.
    test::TempDir empty;
    diff.format = kelvard::Format::text;
    diff.diff_with = empty.path().string();
    const Outcome missing_other = run(diff, a);
    EXPECT_EQ(missing_other.status, 1);
    // Both refusals name the missing record. Unlike a change, no --defaults hint is added, since a
    // comparison has nothing to start.
    EXPECT_EQ(missing_other.err, "kelvard: " + (empty / "KELVARD.HST").string() + ": No such file or directory\n");
    diff.diff_with = a.path().string();
    const Outcome missing_this = run(diff, empty);
    EXPECT_EQ(missing_this.status, 1);
    EXPECT_EQ(missing_this.err, "kelvard: " + (empty / "KELVARD.HST").string() + ": No such file or directory\n");
    EXPECT_EQ(missing_this.out + missing_other.out, "");
    EXPECT_TRUE(test::folder_entries(empty.path()).empty());
}

TEST(KelvardScript, FaultsOnStandardInputNameIt) {
    test::TempDir dir;
    write_game(dir, house_rules());
    // The fault is on the third line, the blank line counted. The valid first line is not saved
    // either.
    const Outcome o = run(applying("-"), dir, "mine_hit_odds=1\n\nweb_hit_odds=0");
    // Status 2 for a bad value, where file failures give 1.
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "kelvard: standard input:3: web_hit_odds: 0 is outside 1..100\n");
    EXPECT_EQ(record_of(dir).bytes, house_rules().bytes);
}

TEST(KelvardScript, DefaultsAreWrittenAsDThenS) {
    test::TempDir dir;
    HostConfig c = house_rules();
    // --defaults resets every setting, but this element-0 word is not one.
    c.bytes[36] = 3;  // ground_defense_ratio, element 0: never reset
    write_game(dir, c);
    EXPECT_EQ(run(Script{.defaults = true}, dir).status, 0);
    HostConfig expected = test::default_config();
    expected.bytes[36] = 3;
    EXPECT_EQ(record_of(dir).bytes, expected.bytes);
    // The same golden file as the screen's D then S with names, so the command's defaults report
    // matches the screen's byte for byte.
    EXPECT_TRUE(test::matches_golden("kelvard/config_defaults.txt", test::read_text(dir / "CONFIG.TXT")));
}

TEST(KelvardScript, ReportRewritesConfigTxtAlone) {
    test::TempDir dir;
    write_game(dir, house_rules());
    test::write_file(dir / "CONFIG.TXT", "stale");
    const test::Bytes record = test::read_file(dir / "KELVARD.HST");
    // --report writes CONFIG.TXT alone; the record's bytes stay as they were.
    EXPECT_EQ(run(Script{.report = true}, dir).status, 0);
    EXPECT_EQ(test::read_file(dir / "KELVARD.HST"), record);
    EXPECT_EQ(test::read_text(dir / "CONFIG.TXT"), report_text(house_rules(), dir));
}

TEST(KelvardScript, FileFailuresEndWithOneLineAndStatusOne) {
    // Reading a game that has no record: nothing to read, and nothing made.
    test::TempDir empty;
    // Every read command on a folder without a record.
    for (Script s : {listing(), Script{.diff = true}, Script{.report = true}, Script{.get = {"mine_hit_odds"}}}) {
        const Outcome o = run(s, empty);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        // No --defaults hint: these commands only read.
        EXPECT_EQ(o.err, "kelvard: " + (empty / "KELVARD.HST").string() + ": No such file or directory\n");
        EXPECT_TRUE(test::folder_entries(empty.path()).empty());
    }

    test::TempDir dir;
    write_game(dir, house_rules());
    const Outcome missing = run(applying((dir / "nothere.cfg").string()), dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "kelvard: " + (dir / "nothere.cfg").string() + ": No such file or directory\n");

    // The record may be read but not written.
    fs::permissions(dir / "KELVARD.HST", fs::perms::owner_read);
    const auto before = test::folder_contents(dir.path());
    test::as_ordinary_user(dir.path(), [&] {
        const Outcome refused = run(setting({"mine_hit_odds=5"}), dir);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "kelvard: " + (dir / "KELVARD.HST").string() + ": Permission denied\n");
        EXPECT_EQ(test::folder_contents(dir.path()), before);

        // A game folder that may not be entered hides its record: refused, not missing.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_write);
        const Outcome hidden = run(listing(), dir);
        // The bits are restored before the checks, so the folder can be removed whatever they
        // find.
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(hidden.status, 1);
        EXPECT_EQ(hidden.err, "kelvard: " + (dir / "KELVARD.HST").string() + ": Permission denied\n");
    });
}

/// The record of `c` with bytes past it, as KELVARD.HST may hold them.
test::Bytes record_file(const HostConfig& c, std::size_t tail) {
    test::Bytes bytes(c.bytes.begin(), c.bytes.end());
    // Tail bytes count up from 0xA0, so a tail of 20 runs from 0xA0 to 0xB3.
    for (std::size_t i = 0; i < tail; ++i) bytes.push_back(static_cast<std::uint8_t>(0xA0 + i));
    return bytes;
}

// Every save keeps the record it replaces as KELVARD.BAK: every byte of it,
// the tail past the record included, with its permission bits, on a file
// system with hard links and on one without. --restore swaps the two and
// writes CONFIG.TXT for the record put back, so that a second --restore
// undoes the first; --report saves no record.
TEST(KelvardScript, EachSaveKeepsTheRecordItReplacesAndRestoreSwapsThemBack) {
    // Each round runs once with hard links, and once with neither hard links nor unnamed files,
    // through FaultScope.
    for (const bool hard_links : {true, false}) {
        SCOPED_TRACE(hard_links ? "hard links" : "no hard links");
        const files::io::FaultScope file_system({.no_unnamed_files = !hard_links, .no_hard_links = !hard_links});
        test::TempDir dir;
        write_game(dir, house_rules());
        HostConfig set = house_rules();
        set.set(word("mine_hit_odds"), 9);
        HostConfig defaults = test::default_config();
        const test::Bytes versions[] = {record_file(house_rules(), 20), record_file(set, 20),
                                        record_file(defaults, 20)};
        const HostConfig records[] = {house_rules(), set, defaults};
        // Each version carries a 20-byte tail. After each save the record file keeps the tail, and
        // the backup holds the old file's bytes.
        test::write_file(dir / "KELVARD.HST", versions[0]);
        // replace sets exactly these bits, whatever the umask; the backup must carry them too.
        fs::permissions(dir / "KELVARD.HST", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                        fs::perm_options::replace);

        struct Step {
            const char* what;
            Script script;
            int record;  ///< the version KELVARD.HST holds after it
            int backup;  ///< the version KELVARD.BAK holds after it
        };
        // From HST v0: --set gives HST v1 and BAK v0. Each --restore swaps the two, to v0/v1 and
        // then back to v1/v0. --report saves no record, so neither file changes. --defaults gives
        // HST v2 and BAK v1.
        const Step steps[] = {
            {"--set", setting({"mine_hit_odds=9"}), 1, 0},      {"--restore", Script{.restore = true}, 0, 1},
            {"--restore again", Script{.restore = true}, 1, 0}, {"--report", Script{.report = true}, 1, 0},
            {"--defaults", Script{.defaults = true}, 2, 1},
        };
        for (const Step& step : steps) {
            const Outcome o = run(step.script, dir);
            EXPECT_EQ(o.status, 0) << step.what << ": " << o.err;
            EXPECT_EQ(test::read_file(dir / "KELVARD.HST"), versions[step.record]) << step.what;
            EXPECT_EQ(test::read_file(dir / "KELVARD.BAK"), versions[step.backup]) << step.what;
            EXPECT_EQ(test::read_text(dir / "CONFIG.TXT"), report_text(records[step.record], dir)) << step.what;
            EXPECT_EQ(fs::status(dir / "KELVARD.BAK").permissions(),
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
                << step.what;
        }
        // Exactly four entries: no temporary file is left in either mode.
        EXPECT_EQ(test::folder_entries(dir.path()),
                  (std::vector<std::string>{"CONFIG.TXT", "KELVARD.BAK", "KELVARD.HST", "RACE.NM"}));
    }
}

TEST(KelvardScript, ABackupOfARecordBehindALinkHoldsTheLinkedFileAndNoBackupNoRestore) {
    test::TempDir dir;
    write_game(dir, house_rules());
    fs::create_directory(dir / "shared");
    fs::rename(dir / "KELVARD.HST", dir / "shared" / "KELVARD.HST");
    // The relative link target resolves inside the game folder.
    fs::create_symlink("shared/KELVARD.HST", dir / "KELVARD.HST");

    const Outcome none = run(Script{.restore = true}, dir);
    EXPECT_EQ(none.status, 1);
    // With no backup yet, --restore fails as a read of KELVARD.BAK with status 1.
    EXPECT_EQ(none.err, files::file_failure(ENOENT, "read", dir / "KELVARD.BAK").shell_line("kelvard") + "\n");
    EXPECT_FALSE(fs::exists(dir / "CONFIG.TXT")) << "nothing written";

    ASSERT_EQ(run(setting({"mine_hit_odds=9"}), dir).status, 0);
    // The save writes through the link: the link stays, and shared/KELVARD.HST takes the new
    // record.
    EXPECT_TRUE(fs::is_symlink(dir / "KELVARD.HST")) << "saved through the link";
    // The backup is a regular file holding the old record's bytes, not a copy of the link.
    EXPECT_EQ(fs::symlink_status(dir / "KELVARD.BAK").type(), fs::file_type::regular);
    EXPECT_EQ(test::read_file(dir / "KELVARD.BAK"), record_file(house_rules(), 0)) << "the linked file's bytes";
    EXPECT_EQ(record_of(dir).get(word("mine_hit_odds")), 9);

    ASSERT_EQ(run(Script{.restore = true}, dir).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "KELVARD.HST"));
    // --restore also writes through the link, putting the house rules back into the shared file.
    EXPECT_EQ(test::read_file(dir / "shared" / "KELVARD.HST"), record_file(house_rules(), 0));
}

TEST(KelvardScript, JsonHoldsEverySettingWithItsLineAndLimits) {
    test::TempDir dir;
    write_game(dir, house_rules());
    Script s = listing();
    s.format = kelvard::Format::json;
    const Outcome o = run(s, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const auto document = nlohmann::json::parse(o.out);
    ASSERT_TRUE(document.is_array());
    ASSERT_EQ(document.size(), 146U);

    // The same names and values as the lines, in the same order.
    const std::string lines = run(listing(), dir).out;
    std::string from_json;
    // Rebuilds the text listing from each entry's name and value; it must equal --list.
    for (const auto& entry : document)
        from_json += entry.at("name").get<std::string>() + "=" + std::to_string(entry.at("value").get<int>()) + "\n";
    EXPECT_EQ(from_json, lines);

    // Gives a null JSON value when no entry has the name, so the comparisons below fail.
    auto entry_named = [&](const std::string& name) {
        for (const auto& entry : document) {
            if (entry.at("name") == name) return entry;
        }
        return nlohmann::json();
    };
    EXPECT_EQ(entry_named("mine_hit_odds"), nlohmann::json::parse(R"({"name": "mine_hit_odds", "page": 8, "line": 13,
        "label": "Odds of hitting a mine per L/Y", "kind": "percent", "value": 7, "default": 1, "min": 1, "max": 100})"));
    // page and line place the setting on the screen: tax_rate.3 is the third line of page 6. Its
    // label names the race in a different form than the HTML list link does.
    EXPECT_EQ(entry_named("tax_rate.3"), nlohmann::json::parse(R"({"name": "tax_rate.3", "page": 6, "line": 3,
        "label": "Orrin taxes collected", "kind": "percent", "value": 250, "default": 100, "min": 50, "max": 500})"));
    EXPECT_EQ(entry_named("mine_fields"), nlohmann::json::parse(R"({"name": "mine_fields", "page": 1, "line": 3,
        "label": "Mine fields", "kind": "yes/no", "value": 0, "default": 1, "min": 0, "max": 1})"));
    EXPECT_EQ(entry_named("large_meteor_max.1").at("default"), 10000);
    EXPECT_EQ(entry_named("cloaked_mine_hit_odds").at("kind"), "tenths");
    EXPECT_EQ(entry_named("max_planet_income").at("kind"), "money");
    EXPECT_EQ(entry_named("ground_combat_ratio.2").at("label"), "The Vashti Hegemony ground combat ratio");
}

TEST(KelvardScript, JsonOfGetAndDiff) {
    test::TempDir dir;
    write_game(dir, house_rules());
    Script get;
    get.get = {"tax_rate.3", "mine_hit_odds"};
    get.format = kelvard::Format::json;
    // Entries come in the order the names were asked.
    const auto got = nlohmann::json::parse(run(get, dir).out);
    ASSERT_EQ(got.size(), 2U);
    EXPECT_EQ(got[0].at("name"), "tax_rate.3");
    EXPECT_EQ(got[1].at("value"), 7);

    Script diff{.diff = true, .format = kelvard::Format::json};
    const auto differing = nlohmann::json::parse(run(diff, dir).out);
    // Seven, one per house rule, the same set as the text --diff.
    EXPECT_EQ(differing.size(), 7U);
    for (const auto& entry : differing) EXPECT_NE(entry.at("value"), entry.at("default")) << entry.at("name");
}

TEST(KelvardScript, JsonOfAGameWithoutRaceNamesMakesNoRaceFile) {
    test::TempDir dir;
    const HostConfig c = test::default_config();
    test::write_file(dir / "KELVARD.HST", test::Bytes(c.bytes.begin(), c.bytes.end()));
    Script s = listing();
    s.format = kelvard::Format::json;
    const auto document = nlohmann::json::parse(run(s, dir).out);
    // Without RACE.NM a race label has no race name in it.
    EXPECT_EQ(document[7].at("label"), "ground combat ratio");
    // The listing creates no RACE.NM.
    EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"KELVARD.HST"});
}

TEST(KelvardScript, OptionsThatCannotGoTogether) {
    struct Case {
        Script script;
        const char* reason;
    };
    Script set = setting({"mine_hit_odds=5"});
    Script set_and_list = set;
    set_and_list.list = true;
    Script defaults_and_report{.defaults = true, .report = true};
    Script apply_and_get = applying("-");
    apply_and_get.get = {"mine_hit_odds"};
    Script reset_and_list = resetting("mine_hit_odds");
    reset_and_list.list = true;
    const Case cases[] = {
        {Script{.list = true, .diff = true}, "--list cannot be combined with --diff"},
        {set_and_list, "--list cannot be combined with --set"},
        {apply_and_get, "--get cannot be combined with --apply"},
        {defaults_and_report, "--defaults cannot be combined with --report"},
        {Script{.report = true, .restore = true}, "--report cannot be combined with --restore"},
        {Script{.format = kelvard::Format::json}, "--json goes with --list, --get or --diff"},
        {Script{.defaults = true, .format = kelvard::Format::json}, "--json goes with --list, --get or --diff"},
        {Script{.get = {"mine_hit_odds"}, .format = kelvard::Format::html}, "--format=html goes with --list or --diff"},
        {Script{.report = true, .format = kelvard::Format::html}, "--format=html goes with --list or --diff"},
        {Script{.diff = true, .format = kelvard::Format::html, .diff_with = "other"},
         "--format=html compares with the defaults, not with --diff=OTHER"},
        {Script{.diff = true, .diff_with = " "},
         "--diff= names no game directory (--diff alone compares with the defaults)"},
        {Script{.list = true, .dry_run = true}, "--dry-run goes with --set, --apply, --reset or --defaults"},
        {Script{.restore = true, .dry_run = true}, "--dry-run goes with --set, --apply, --reset or --defaults"},
        {reset_and_list, "--list cannot be combined with --reset"},
    };
    // script_usage_fault gives the message for a conflict, or no value when the options go
    // together.
    for (const Case& c : cases) EXPECT_EQ(kelvard::script_usage_fault(c.script), c.reason);
    Script defaults_and_set = set;
    defaults_and_set.defaults = true;
    // --set with --defaults, a JSON --diff against another game, and a dry run of --defaults alone
    // are all accepted.
    for (const Script& fine :
         {set, defaults_and_set, Script{.get = {"a", "b"}, .format = kelvard::Format::json},
          Script{.diff = true, .format = kelvard::Format::html}, listing(), Script{.defaults = true, .dry_run = true},
          Script{.diff = true, .format = kelvard::Format::json, .diff_with = "other"}})
        EXPECT_EQ(kelvard::script_usage_fault(fine), std::nullopt);
}

}  // namespace
