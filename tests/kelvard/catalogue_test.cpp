// The page catalogue against the record, and how each kind of value shows.

#include <gtest/gtest.h>

#include <map>

#include "kelvard/settings.hpp"
#include "kelvard/value_text.hpp"
#include "kelvard_fixture.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/ordinary_user.hpp"

namespace {

using kelvard::ValueKind;

/// An editor on a scripted console, to draw or edit single lines.
struct Pages {
    test::TempDir dir;
    test::Session session{"kelvard"};
    // Members are built in declaration order, so dir and session already exist when editor takes
    // the console and the game directory from them.
    kelvard::Editor editor{session.console, dir.game_directory(), {}};

    /// Line `line` of page `page` as render_line writes it, trailing blanks removed.
    std::string line_text(int page, int line) {
        // render_line draws a line of the current page, so the page is set first.
        editor.current_page = page;
        session.console.move_cursor(line + 3, 1);
        kelvard::render_line(editor, line);
        std::string text = session.console.screen().row_text(line + 3);
        // On a row of blanks only, find_last_not_of gives npos and npos + 1 wraps to 0, so the
        // whole row is erased and the result is empty.
        return text.erase(text.find_last_not_of(' ') + 1);
    }
};

TEST(Catalogue, ElevenPagesOf146LinesWithTheirCounts) {
    // 7 + 5 × 11 + 17 + 17 + 15 + 19 + 16 = 146, the total checked below.
    const int counts[] = {7, 11, 11, 11, 11, 11, 17, 17, 15, 19, 16};
    int total = 0;
    for (int p = 1; p <= kelvard::page_count; ++p) {
        EXPECT_EQ(kelvard::page(p).line_count(), counts[p - 1]) << "page " << p;
        EXPECT_EQ(kelvard::page(p).title.size(), 36u) << "page " << p;
        total += kelvard::page(p).line_count();
    }
    EXPECT_EQ(total, 146);
}

// Each line claims the bytes of its word: four for an i32 word, two for any other. emplace fails
// when a byte is already claimed, which reveals a byte shown by two lines.
TEST(Catalogue, EveryWordButTheElementZeroWordsIsShownByExactlyOneLine) {
    test::TempDir dir;
    std::map<int, std::string> shown_by;  // record byte -> "page:line"
    for (int p = 1; p <= kelvard::page_count; ++p) {
        for (int l = 1; l <= kelvard::page(p).line_count(); ++l) {
            const auto line = &kelvard::setting_at(p, l);
            ASSERT_TRUE(line);
            const int width = line->word.type == kelvard::FieldType::i32 ? 4 : 2;
            for (int b = line->word.offset; b < line->word.offset + width; ++b) {
                const std::string at = std::to_string(p) + ":" + std::to_string(l);
                EXPECT_TRUE(shown_by.emplace(b, at).second)
                    << "byte " << b << " shown by " << shown_by[b] << " and " << at;
            }
        }
    }
    // Every byte of the 336-byte record must be claimed exactly once, except the ten listed, which
    // no line may claim.
    for (int b = 0; b < 336; ++b) {
        const bool element_zero = b == 12 || b == 13 || b == 36 || b == 37 || b == 60 || b == 61 || b == 84 ||
                                  b == 85 || b == 108 || b == 109;
        EXPECT_EQ(shown_by.count(b), element_zero ? 0u : 1u) << "byte " << b;
    }
    // Page 1 has 7 lines and there are 11 pages, so both lookups fall outside the catalogue.
    EXPECT_THROW(kelvard::setting_at(1, 8), std::out_of_range);
    EXPECT_THROW(kelvard::setting_at(12, 1), std::out_of_range);
}

TEST(Catalogue, EachLineEditsTheWordItShowsAndNothingElse) {
    for (int p = 1; p <= kelvard::page_count; ++p) {
        for (int l = 1; l <= kelvard::page(p).line_count(); ++l) {
            // A fresh Pages for each line means every edit starts from an untouched record, so any
            // changed byte can only come from that line.
            Pages pages;
            const kelvard::Setting& line = kelvard::setting_at(p, l);
            // A yes on a zero record, or the upper limit (never 0) on a number line.
            if (line.is_yes_no()) {
                pages.session.backend.add_script("y");
            } else {
                // A number line gets its upper limit typed in digits and ended with Enter.
                pages.session.backend.add_script(std::to_string(line.upper) + "<Enter>");
            }
            pages.editor.current_page = p;
            pages.editor.current_line = l;
            kelvard::edit_item(pages.editor, l);
            // The default HostConfig is the reference that every byte outside the edited word must
            // still equal.
            const kelvard::HostConfig zero;
            for (int b = 0; b < 336; ++b) {
                const int width = line.word.type == kelvard::FieldType::i32 ? 4 : 2;
                const bool own = b >= line.word.offset && b < line.word.offset + width;
                if (!own) {
                    EXPECT_EQ(pages.editor.config.bytes[b], zero.bytes[b]) << p << ":" << l << " changed byte " << b;
                }
            }
            // A yes answer must store 1, and a number line must store exactly the limit that was
            // typed.
            EXPECT_EQ(pages.editor.config.get(line.word), line.is_yes_no() ? 1 : line.upper) << p << ":" << l;
        }
    }
}

// Each page's title and every line rendered with the default record and the sample race names are
// compared as one text against a stored golden file.
TEST(Catalogue, AllLinesWithTheDefaults) {
    Pages pages;
    const auto names = test::sample_race_names();
    test::write_file(pages.dir / "RACE.NM", test::bytes_of(names));
    pages.editor.config = test::default_config();
    std::string all;
    for (int p = 1; p <= kelvard::page_count; ++p) {
        all += "page " + std::to_string(p) + ":" + std::string(kelvard::page(p).title) + "\n";
        for (int l = 1; l <= kelvard::page(p).line_count(); ++l) all += pages.line_text(p, l) + "\n";
    }
    EXPECT_TRUE(test::matches_golden("kelvard/default_pages.txt", all));
}

TEST(ValueText, EachKindWithItsBoundaries) {
    struct Case {
        ValueKind kind;
        std::int32_t value;
        const char* text;
    };
    // A non-negative value gets a leading blank, and a minus sign takes that blank's place. A flag
    // other than 0 or 1 shows " Error!". Ratios pad their number: 5 gives " 5   : 1", 10 gives "
    // 10  : 1", 100 gives " 100  : 1". Tenths show a decimal digit only when one is needed: 5
    // gives " 0.5 %", 10 gives " 1  %", and -5 gives "-.5  %" with no leading zero.
    const Case cases[] = {
        {ValueKind::number, 200, " 200 "},     {ValueKind::number, -7, "-7 "},
        {ValueKind::percent, 75, " 75  %"},    {ValueKind::percent, -5, "-5  %"},
        {ValueKind::flag, 1, " YES"},          {ValueKind::flag, 0, " NO"},
        {ValueKind::flag, 2, " Error!"},       {ValueKind::flag, -1, " Error!"},
        {ValueKind::ratio, 5, " 5   : 1"},     {ValueKind::ratio, 9, " 9   : 1"},
        {ValueKind::ratio, 10, " 10  : 1"},    {ValueKind::ratio, 30, " 30  : 1"},
        {ValueKind::ratio, 100, " 100  : 1"},  {ValueKind::ratio, -3, "-3   : 1"},
        {ValueKind::number, 10000, " 10000 "}, {ValueKind::number, 2000000000, " 2000000000 "},
        {ValueKind::money, 5000, " 5000 MC"},  {ValueKind::storms, 5, " 5  Storms"},
        {ValueKind::fuel, 2, " 2  KT"},        {ValueKind::tenths, 5, " 0.5 %"},
        {ValueKind::tenths, 1, " 0.1 %"},      {ValueKind::tenths, 9, " 0.9 %"},
        {ValueKind::tenths, 10, " 1  %"},      {ValueKind::tenths, 15, " 1.5  %"},
        {ValueKind::tenths, 1000, " 100  %"},  {ValueKind::tenths, 0, " 0  %"},
        {ValueKind::tenths, -5, "-.5  %"},     {ValueKind::tenths, -20, "-2  %"},
    };
    for (const auto& c : cases) EXPECT_EQ(kelvard::screen_value_text(c.kind, c.value), c.text) << c.value;
}

TEST(RaceLines, TheValueStandsAtColumn61WhateverTheName) {
    Pages pages;
    race_names::NameTable names;
    names.set_field(1, race_names::NameForm::long_name, std::string(30, 'W'));  // the longest name
    names.set_field(2, race_names::NameForm::long_name, "");                    // an empty one
    names.set_field(3, race_names::NameForm::long_name, "Caf\xe9 Society");     // a byte above 127
    names.set_field(4, race_names::NameForm::plural, "  Spaced   ");
    test::write_file(pages.dir / "RACE.NM", test::bytes_of(names));
    // Race lines on page 3 show the ground defense ratio word with the race's index, so races 1
    // and 2 get 30 and 5.
    pages.editor.config.set(kelvard::word("ground_defense_ratio", 1), 30);
    pages.editor.config.set(kelvard::word("ground_defense_ratio", 2), 5);
    const std::string label = " " + std::string(30, 'W') + " ground defense ratio ";
    // With the longest name the label fills 53 cells, and 7 blanks bring the value to column 61.
    EXPECT_EQ(label.size(), 53u);
    EXPECT_EQ(pages.line_text(3, 1), label + std::string(7, ' ') + " 30  : 1");
    // An empty name leaves a 23-cell label, so 37 blanks again put the value at column 61.
    EXPECT_EQ(pages.line_text(3, 2), "  ground defense ratio " + std::string(37, ' ') + " 5   : 1");
    // The byte 0xE9 is expected to show as a blank in the row text.
    EXPECT_EQ(pages.line_text(3, 3).substr(0, 14), " Caf  Society ");
    // Race 4's plural is shown without its outer blanks, and the 23-cell label is followed by 37
    // blanks.
    EXPECT_EQ(pages.line_text(6, 4), " Spaced taxes collected" + std::string(37, ' ') + " 0  %");
}

TEST(RaceLines, AnUnreadableNameFileGivesEmptyNamesNotAnEnd) {
    Pages pages;
    // The name file has a full 682 bytes, but reading it is made to fail by taking away every
    // permission.
    test::write_file(pages.dir / "RACE.NM", test::Bytes(682, 'x'));
    test::as_ordinary_user(pages.dir.path(), [&] {
        std::filesystem::permissions(pages.dir / "RACE.NM", std::filesystem::perms::none);
        // The line still draws, with an empty name, and keeps its value at column 61 (24 + 36
        // cells).
        EXPECT_EQ(pages.line_text(4, 1), "  free starbase fighters" + std::string(36, ' ') + " 0");
    });
}

TEST(RenderLine, FinishesTheLineToColumn79AndEndsIt) {
    Pages pages;
    // A colour is set before drawing to show that render_line sets its own colours across the line
    // rather than keeping the console's.
    pages.session.console.set_colour(7, 12);
    pages.editor.config.set(kelvard::word("small_meteor_max", 2), 123456);
    EXPECT_EQ(pages.line_text(10, 8), "    Maximum Tritanium                  123456");
    EXPECT_EQ(pages.session.console.screen().row_colours(11), "7/4*79 7/0*1");
    // render_line ends the row, so the cursor stands at column 1 of the next row.
    EXPECT_EQ(pages.session.console.cursor_row(), 12);
    EXPECT_EQ(pages.session.console.cursor_column(), 1);
}

}  // namespace
