// quorvine's options without the screen: the names listed as UTF-8 and
// changed by race and field, every change checked first; code page 437
// both ways.

#include "quorvine/script.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "files/file_failure.hpp"
#include "quorvine_fixture.hpp"
#include "tests/support/script_run.hpp"
#include "text/cp437.hpp"

namespace {

using quorvine::Script;
using race_names::NameForm;
using race_names::NameTable;

using test::Outcome;

// Runs quorvine::run_script on dir with input as standard input; the Outcome carries status, out
// and err.
Outcome run(const Script& script, const test::TempDir& dir, const std::string& input = "") {
    return test::run_script(quorvine::run_script, script, dir, input);
}
// Builds a Script from R.FIELD=TEXT assignments; applying names the file to read, where "-" is fed
// from the input text.
Script setting(std::initializer_list<std::string> assignments) { return test::setting<Script>(assignments); }
Script applying(const std::string& file) { return test::applying<Script>(file); }

// Reads RACE.NM back through the library loader so that stored field bytes can be checked.
NameTable names_of(const test::TempDir& dir) {
    NameTable t;
    race_names::load_race_names(t, dir.game_directory());
    return t;
}

TEST(QuorvineScript, ListedNamesApplyToAnotherGameByteForByte) {
    // Every byte value somewhere in A's names; byte 0 inside a name and at
    // the end of fields.
    NameTable a_names = test::sample_names();
    // Bytes 1 to 255 fill the first 255 table bytes: long names 1 to 8 (240 bytes) and the first
    // 15 bytes of race 9's.
    for (int b = 1; b < 256; ++b) a_names.bytes()[static_cast<std::size_t>(b - 1)] = static_cast<std::uint8_t>(b);
    std::fill(a_names.bytes().begin() + 255, a_names.bytes().begin() + 270, 0);  // the rest of race 9's long name
    // Puts a NUL in the middle of race 10's plural.
    a_names.set_field(10, NameForm::plural, std::string("Drift\0Folk", 10));
    test::TempDir a;
    test::write_file(a / "RACE.NM", test::bytes_of(a_names));

    test::TempDir b;
    test::Bytes b_file = test::bytes_of(test::sample_names());
    // B's file is 700 bytes, so its 18-byte tail of 0xEE must outlive the apply.
    b_file.resize(700, 0xEE);
    test::write_file(b / "RACE.NM", b_file);

    const Outcome listed = run(Script{.list = true}, a);
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The listing has one line per race.
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 11);
    // The NUL lists as a blank, and trailing padding is not listed.
    EXPECT_NE(listed.out.find("\n10\tThe Hollow Crown\tDrift Folk\tHollow\n"), std::string::npos) << listed.out;
    // The listing starts at race 1, whose long name begins with the code page 437 glyphs of bytes
    // 1, 2 and 3.
    EXPECT_EQ(listed.out.rfind("1\t\u263A\u263B\u2665", 0), 0U) << "bytes 1, 2, 3 as their glyphs";

    // Feeds A's listing to "--apply -" in B, which must print nothing on either stream.
    const Outcome applied = run(applying("-"), b, listed.out);
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.out + applied.err, "");
    // Listing B afterwards gives exactly A's listing.
    EXPECT_EQ(run(Script{.list = true}, b).out, listed.out);

    // Byte 0 shows as a blank, as on the screen, and comes back as one: to
    // every reader of RACE.NM the two are the same.
    test::Bytes expected = test::bytes_of(a_names);
    // Byte 0 in A's names becomes a blank in B; every other byte comes across unchanged.
    std::replace(expected.begin(), expected.end(), std::uint8_t{0}, std::uint8_t{' '});
    expected.resize(700, 0xEE);  // the tail is kept
    EXPECT_EQ(test::read_file(b / "RACE.NM"), expected);
}

TEST(QuorvineScript, SetNamesAsTheScreenStoresThem) {
    test::TempDir dir;
    test::write_file(dir / "RACE.NM", test::bytes_of(test::sample_names()));
    // Each assignment is turned into code page 437 and padded with blanks to its field width;
    // "short" addresses the plural field.
    const Outcome set =
        run(setting({"3.adjective=Tholian", "3.short=Tholians", "3.long=  Tholiän Reach",
                     "5.short=Twenty characters ok", "5.adjective=Twelve chars      ", "6.long=", "7.short=Ω",
                     "8.adjective=a=b", "11.adjective=X", "11.adjective=Meridian"}),
            dir);
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out + set.err, "");

    const NameTable t = names_of(dir);
    // Tholian is 7 characters, padded with 5 blanks to 12.
    EXPECT_EQ(t.field(3, NameForm::adjective), "Tholian     ");
    EXPECT_EQ(t.field(3, NameForm::plural), test::padded("Tholians", 20));
    // ä is stored as byte 0x84, and the leading blanks are kept.
    EXPECT_EQ(t.field(3, NameForm::long_name), test::padded("  Tholi\x84n Reach", 30));
    EXPECT_EQ(t.field(5, NameForm::plural), "Twenty characters ok");
    // Blanks after "Twelve chars" are dropped, so 18 typed characters still fit the 12-character
    // field.
    EXPECT_EQ(t.field(5, NameForm::adjective), "Twelve chars");
    // An empty value sets 30 blanks.
    EXPECT_EQ(t.field(6, NameForm::long_name), std::string(30, ' '));
    EXPECT_EQ(t.field(7, NameForm::plural), test::padded("\xEA", 20));
    // Only the first = separates R.FIELD from the text.
    EXPECT_EQ(t.field(8, NameForm::adjective), test::padded("a=b", 12));
    EXPECT_EQ(t.field(11, NameForm::adjective), test::padded("Meridian", 12)) << "the last change wins";
    EXPECT_EQ(t.field(4, NameForm::long_name), test::padded("The Ninefold Hive", 30)) << "unchanged";

    const std::string listed = run(Script{.list = true}, dir).out;
    // Listing trims trailing blanks but keeps leading ones, and it turns 0x84 back into ä.
    EXPECT_NE(listed.find("\n3\t  Tholiän Reach\tTholians\tTholian\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\n6\t\tTidefolk\tTidal\n"), std::string::npos) << listed;
}

TEST(QuorvineScript, RefusedChangesWriteNothing) {
    // Each refusal pairs assignments and names.txt text with the exact stderr. Races must be
    // decimal 1 to 11, so the screen key b is refused. Limits count characters, and characters
    // that cannot be shown are written in shell $'...' octal form. An apply file is checked line
    // by line: the comment line and the blank line pass, and so does an R.FIELD=TEXT line. Each
    // faulty line is reported with its number.
    const std::vector<test::Refusal> refusals = {
        {{"12.long=Twelfth"}, "", "quorvine: 12.long: no such race (1-11)\n"},
        {{"0.long=None"}, "", "quorvine: 0.long: no such race (1-11)\n"},
        {{"b.long=Eleventh"}, "", "quorvine: b.long: no such race (1-11)\n"},
        {{"3.plural=Orrin"}, "", "quorvine: 3.plural: no such field (long, short or adjective)\n"},
        {{"3=Orrin"}, "", "quorvine: 3=Orrin: not R.FIELD=TEXT\n"},
        {{"3.long"}, "", "quorvine: 3.long: not R.FIELD=TEXT\n"},
        {{"3.adjective=Thessalonians"}, "", "quorvine: 3.adjective: Thessalonians is longer than 12 characters\n"},
        {{"3.short=The Twenty-One Tribes"},
         "",
         "quorvine: 3.short: The Twenty-One Tribes is longer than 20 characters\n"},
        {{"3.long=" + std::string(31, 'L')},
         "",
         "quorvine: 3.long: " + std::string(31, 'L') + " is longer than 30 characters\n"},
        {{"3.long=Ørsted"}, "", "quorvine: 3.long: Ø has no code page 437 form\n"},
        {{"3.long=5 €"}, "", "quorvine: 3.long: € has no code page 437 form\n"},
        {{"3.long=Ab\u202Ec"}, "", "quorvine: 3.long: $'\\342\\200\\256' has no code page 437 form\n"},
        {{"3.long=a\tb"}, "", "quorvine: 3.long: contains a control character ($'\\t')\n"},
        {{"3.long=\x1b[2J"}, "", "quorvine: 3.long: contains a control character ($'\\033')\n"},
        {{"3.long=a\u0085b"}, "", "quorvine: 3.long: contains a control character ($'\\302\\205')\n"},
        {{"3.long=Caf\xe9"}, "", "quorvine: 3.long: not UTF-8 text\n"},
        // Every fault of a command is told, and the good changes are not written.
        {{"1.long=The First", "2.adjective=Ostrethian Far", "3.short=Orrin"},
         "",
         "quorvine: 2.adjective: Ostrethian Far is longer than 12 characters\n"},
        {{"1.long=The First"},
         "# renames\n3.adjective=Fine\n\n3\tOnly two\tfields\n4\tThe Kethra Dominion\tKethrans\tKethranianese\n"
         "13\ta\tb\tc\n",
         "quorvine: names.txt:4: 3: not R<TAB>LONG<TAB>SHORT<TAB>ADJECTIVE\n"
         "quorvine: names.txt:5: 4.adjective: Kethranianese is longer than 12 characters\n"
         "quorvine: names.txt:6: 13: no such race (1-11)\n"},
    };
    // The lambda seeds the directory with the sample RACE.NM for the refusals.
    test::expect_refused(quorvine::run_script, refusals, "names.txt", [](const test::TempDir& dir) {
        test::write_file(dir / "RACE.NM", test::bytes_of(test::sample_names()));
    });
}

TEST(QuorvineScript, CodePage437BothWays) {
    // Every byte but 0 comes back from its glyph; 0 and 32 share the blank.
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string glyph = text::cp437_text(byte);
        // field_bytes gives the stored bytes or a Refusal. Framing each glyph in x keeps
        // blank-looking glyphs off the trailing end, where blanks are dropped.
        const auto back = quorvine::field_bytes("x" + glyph + "x", 12);
        ASSERT_TRUE(std::holds_alternative<std::string>(back)) << b << " " << glyph;
        EXPECT_EQ(std::get<std::string>(back), "x" + byte + "x") << b;
    }
    // Byte 0xFF shows as a no-break space and 0x7F as ⌂.
    EXPECT_EQ(text::cp437_text(std::string("\0 \x84\x01\x7F\xFF", 6)), "  ä☺⌂\u00A0");

    const std::pair<const char*, const char*> refused[] = {
        {"\xC3", "not UTF-8 text"},              // cut off
        {"\xC0\xAF", "not UTF-8 text"},          // an overlong "/"
        {"\xED\xA0\x80", "not UTF-8 text"},      // a surrogate
        {"\xF4\x90\x80\x80", "not UTF-8 text"},  // beyond U+10FFFF
        {"\x7F", "contains a control character ($'\\177')"},
        {"\u00F8", "ø has no code page 437 form"},
        {"\U0001F680", "\U0001F680 has no code page 437 form"},
    };
    // Each refusal names its reason. A raw 0x7F is refused as a control character, although its
    // glyph ⌂ maps back to 0x7F above.
    for (const auto& [text, reason] : refused) {
        const auto result = quorvine::field_bytes(text, 12);
        ASSERT_TRUE(std::holds_alternative<quorvine::Refusal>(result)) << text;
        EXPECT_EQ(std::get<quorvine::Refusal>(result).reason, reason);
    }
    // Width counts characters: 16 characters of two UTF-8 bytes each fill a 16-wide field and give
    // bytes 0x80 to 0x8F.
    EXPECT_EQ(std::get<std::string>(quorvine::field_bytes("ÇüéâäàåçêëèïîìÄÅ", 16)),
              "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F");
    EXPECT_TRUE(std::holds_alternative<quorvine::Refusal>(quorvine::field_bytes("äääääääääääää", 12)))
        << "13 characters, 26 bytes of UTF-8";
}

// A folder with neither RACE.NM nor KELVARD.HST is no game: a change there
// (a cron line without its game directory) is refused, dry run or not, and
// leaves nothing. A game whose races have no names yet starts from fields
// of zeros, as the screen does.
TEST(QuorvineScript, AGameWithoutRaceNames) {
    // In an empty folder, listing fails with status 1 and the ENOENT message for RACE.NM.
    test::TempDir dir;
    const Outcome listed = run(Script{.list = true}, dir);
    EXPECT_EQ(listed.status, 1);
    EXPECT_EQ(listed.out, "");
    EXPECT_EQ(listed.err, "quorvine: " + (dir / "RACE.NM").string() + ": No such file or directory\n");
    EXPECT_TRUE(test::folder_entries(dir.path()).empty()) << "reading makes no file";

    // Setting and applying fail the same way with and without --dry-run, with a note about
    // KELVARD.HST.
    for (const bool dry_run : {false, true}) {
        for (Script s : {setting({"2.long=Second"}), applying("-")}) {
            s.dry_run = dry_run;
            const Outcome refused = run(s, dir, "2.long=Second\n");
            EXPECT_EQ(refused.status, 1);
            EXPECT_EQ(refused.err, "quorvine: " + (dir / "RACE.NM").string() +
                                       ": No such file or directory (no KELVARD.HST either: not a game directory)\n");
            EXPECT_EQ(refused.out, "");
            EXPECT_TRUE(test::folder_entries(dir.path()).empty());
        }
    }

    // A KELVARD.HST, here 336 zero bytes, makes the folder a game, so the set succeeds and creates
    // RACE.NM.
    test::write_file(dir / "KELVARD.HST", test::Bytes(336, 0));
    ASSERT_EQ(run(setting({"2.long=Second"}), dir).status, 0);
    test::Bytes expected(682, 0);
    const std::string field = test::padded("Second", 30);
    // Race 2's long name goes at offset 30, padded with blanks; the rest stays zero.
    std::copy(field.begin(), field.end(), expected.begin() + 30);
    EXPECT_EQ(test::read_file(dir / "RACE.NM"), expected) << "the other fields are zeros, as the screen saves them";
    // Zero fields list as empty text.
    EXPECT_EQ(run(Script{.list = true}, dir).out.rfind("1\t\t\t\n2\tSecond\t\t\n3\t\t\t\n", 0), 0U);
}

// --dry-run tells each name the command would change, as --list shows it,
// and writes nothing; the command then makes exactly those changes.
TEST(QuorvineScript, DryRunTellsTheChangesThatTheCommandThenMakes) {
    test::TempDir dir;
    test::write_file(dir / "RACE.NM", test::bytes_of(test::sample_names()));
    // 4.long repeats its current value, and 11.short is set twice.
    Script s = setting({"3.adjective=Tholiän", "4.long=The Ninefold Hive", "6.long=", "11.short=Ten", "11.short=It's"});
    s.dry_run = true;
    const auto before = test::folder_contents(dir.path());

    const Outcome dry = run(s, dir);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.err, "");
    // Names are quoted shell-style, so It's is written 'It'\''s'.
    EXPECT_EQ(dry.out,
              "3.adjective: 'Daskari' -> 'Tholiän'\n"
              "6.long: 'The Grey Tide' -> ''\n"
              "11.short: 'Meridians' -> 'It'\\''s'\n")
        << "in race and field order, the last change to a field told; an unchanged name is not told";
    EXPECT_EQ(test::folder_contents(dir.path()), before) << "a dry run writes nothing";

    s.dry_run = false;
    // The real run then makes exactly the changes the dry run reported.
    ASSERT_EQ(run(s, dir).status, 0);
    const std::string after = run(Script{.list = true}, dir).out;
    EXPECT_NE(after.find("\n3\tThe Corsair Union of Dask\tDaskari\tTholiän\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\n6\t\tTidefolk\tTidal\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\n11\tThe Last Meridian\tIt's\tMeridian\n"), std::string::npos) << after;
}

// Every save keeps the RACE.NM it replaces as RACE.BAK, tail and all;
// --restore swaps the two, so that a second --restore undoes the first.
// Without a backup there is nothing to restore, and nothing is written.
TEST(QuorvineScript, EachSaveKeepsTheNamesItReplacesAndRestoreSwapsThemBack) {
    test::TempDir dir;
    test::Bytes first = test::bytes_of(test::sample_names());
    first.resize(700, 0xEE);
    test::write_file(dir / "RACE.NM", first);

    // With no RACE.BAK, --restore fails with the read error for RACE.BAK and writes nothing.
    const Outcome none = run(Script{.restore = true}, dir);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, files::file_failure(ENOENT, "read", dir / "RACE.BAK").shell_line("quorvine") + "\n");
    EXPECT_EQ(test::folder_entries(dir.path()), std::vector<std::string>{"RACE.NM"});

    // The first set keeps the original file, tail included, as RACE.BAK.
    ASSERT_EQ(run(setting({"2.long=Second"}), dir).status, 0);
    const test::Bytes second = test::read_file(dir / "RACE.NM");
    EXPECT_NE(second, first);
    // Each restore swaps RACE.NM and RACE.BAK: the first gives (first, second), and the second
    // swaps them back.
    const std::pair<test::Bytes, test::Bytes> after[] = {{first, second}, {second, first}};
    EXPECT_EQ(test::read_file(dir / "RACE.BAK"), first);
    for (const auto& [names, backup] : after) {
        ASSERT_EQ(run(Script{.restore = true}, dir).status, 0);
        EXPECT_EQ(test::read_file(dir / "RACE.NM"), names);
        EXPECT_EQ(test::read_file(dir / "RACE.BAK"), backup);
    }
}

TEST(QuorvineScript, JsonListsTheRaces) {
    test::TempDir dir;
    NameTable t = test::sample_names();
    // The adjective holds a double quote and byte 0x84.
    t.set_field(4, NameForm::adjective, "K\"ethr\x84n");
    test::write_file(dir / "RACE.NM", test::bytes_of(t));
    const Outcome o = run(Script{.list = true, .json = true}, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    // The output parses as a JSON array of 11 objects with race, long, short and adjective.
    const auto document = nlohmann::json::parse(o.out);
    ASSERT_EQ(document.size(), 11U);
    EXPECT_EQ(document[0],
              nlohmann::json::parse(
                  R"({"race": 1, "long": "The Amber Conclave", "short": "Amberites", "adjective": "Amberite"})"));
    // The quote survives JSON escaping, and 0x84 comes back as ä.
    EXPECT_EQ(document[3].at("adjective"), "K\"ethrän");
    EXPECT_EQ(document[10].at("race"), 11);
}

// script_usage_fault returns a message for a combination of options that conflict, and nullopt
// when they go together.
TEST(QuorvineScript, OptionsThatCannotGoTogether) {
    Script set_and_list = setting({"1.long=x"});
    set_and_list.list = true;
    Script apply_and_list = applying("-");
    apply_and_list.list = true;
    EXPECT_EQ(quorvine::script_usage_fault(set_and_list), "--list cannot be combined with --set");
    EXPECT_EQ(quorvine::script_usage_fault(apply_and_list), "--list cannot be combined with --apply");
    EXPECT_EQ(quorvine::script_usage_fault(Script{.list = true, .restore = true}),
              "--list cannot be combined with --restore");
    EXPECT_EQ(quorvine::script_usage_fault(Script{.json = true}), "--json goes with --list");
    EXPECT_EQ(quorvine::script_usage_fault(Script{.list = true, .dry_run = true}),
              "--dry-run goes with --set or --apply");
    EXPECT_EQ(quorvine::script_usage_fault(Script{.restore = true, .dry_run = true}),
              "--dry-run goes with --set or --apply");
    // --list with --json is a combination that is accepted.
    EXPECT_EQ(quorvine::script_usage_fault(Script{.list = true, .json = true}), std::nullopt);
}

}  // namespace
