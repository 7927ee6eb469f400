// Blanks and letter case: what names, labels and script lines are trimmed
// of, and what file names, option values and searches ignore; and a path
// cut to the room a row leaves it.

#include <gtest/gtest.h>

#include <tuple>

#include "text/blanks.hpp"
#include "text/fitting.hpp"
#include "text/letter_case.hpp"

namespace {

// Each case gives the text and its three expected results. trim_blanks and trim_trailing_blanks
// take off spaces only, so a tab stops them: "\tname = 5 \t" comes back unchanged from both, and
// only trim_blanks_and_tabs cuts it to "name = 5".
TEST(Blanks, TrimmedAtEitherEndOrAtTheEnd) {
    struct Case {
        const char* text;
        const char* blanks;    // trim_blanks
        const char* and_tabs;  // trim_blanks_and_tabs
        const char* trailing;  // trim_trailing_blanks
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  Orrin  ", "Orrin", "Orrin", "  Orrin"},
        {"The Iron Choir", "The Iron Choir", "The Iron Choir", "The Iron Choir"},
        {" two  words ", "two  words", "two  words", " two  words"},
        {"\tname = 5 \t", "\tname = 5 \t", "name = 5", "\tname = 5 \t"},
        {" \t x\t ", "\t x\t", "x", " \t x\t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::trim_blanks(c.text), c.blanks) << '"' << c.text << '"';
        EXPECT_EQ(text::trim_blanks_and_tabs(c.text), c.and_tabs) << '"' << c.text << '"';
        EXPECT_EQ(text::trim_trailing_blanks(c.text), c.trailing) << '"' << c.text << '"';
    }
    // The explicit length of 3 keeps the zero byte, where a plain C string would end at it;
    // trim_blanks must count it as text and return that one byte.
    const std::string_view zero_byte("\0  ", 3);
    EXPECT_EQ(text::trim_blanks(zero_byte), std::string_view("\0", 1)) << "only blanks are trimmed";
}

// The path is 17 bytes, so it fits whole at width 17 or 20. Below that, the cut mark "..." takes
// three places and the end fills the rest: at 16 the last 13 bytes follow it. At 3 or less only
// the mark is left, itself cut to the width.
TEST(Fitting, ALongTextKeepsItsEndAfterTheCutMark) {
    const std::tuple<std::size_t, const char*> cases[] = {
        {20, "/SRV/GAMES/ALPHA\\"},
        {17, "/SRV/GAMES/ALPHA\\"},
        {16, ".../GAMES/ALPHA\\"},
        {15, "...GAMES/ALPHA\\"},
        {4, "...\\"},
        {3, "..."},
        {1, "."},
        {0, ""},
    };
    for (const auto& [width, shown] : cases)
        EXPECT_EQ(text::end_that_fits("/SRV/GAMES/ALPHA\\", width), shown) << width;
}

// Only 'a'-'z' and 'A'-'Z' change. The neighbours of those ranges ('@', '[', '`', '{') and the
// bytes above 127 pass through as they are.
TEST(LetterCase, OnlyAsciiLettersChange) {
    EXPECT_EQ(text::to_upper("kelvard.hst 1-z@[`{"), "KELVARD.HST 1-Z@[`{");
    EXPECT_EQ(text::to_lower("Mine_Hit_Odds @[`{"), "mine_hit_odds @[`{");
    EXPECT_EQ(text::to_upper("Stra\xdf"
                             "e \xe9"),
              "STRA\xdf"
              "E \xe9")
        << "bytes beyond ASCII stand for themselves";
    EXPECT_EQ(text::to_lower("\xc9T\xc9"), "\xc9t\xc9");
}

// Texts of different length never match, whichever is the shorter. Bytes above 127 are not folded.
// '@'/'`' and '['/'{' differ by the same bit as a letter pair but stay unequal.
TEST(LetterCase, SameIgnoringCase) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"", "", true},       {"race.nm", "RACE.NM", true}, {"Yes", "yEs", true},    {"yes", "ye", false},
        {"ye", "yes", false}, {"off", "of f", false},       {"\xe9", "\xc9", false}, {"@", "`", false},
        {"[", "{", false},
    };
    for (const auto& [a, b, same] : cases) EXPECT_EQ(text::same_ignoring_case(a, b), same) << a << " / " << b;
}

}  // namespace
