/*
 * Checks how numbers become text: a blank or a minus sign before the digits, tenths shown with one
 * decimal only when it is not zero and with no zero before the point, and write_number adding one
 * blank after.
 */
#include "text/number_text.hpp"

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"

namespace {

TEST(NumberText, SignOrBlankThenDigits) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, " 0"},
        {7, " 7"},
        {-1, "-1"},
        {32767, " 32767"},
        {-32768, "-32768"},
        {2147483647, " 2147483647"},
        {-2147483648LL, "-2147483648"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(text::number_text(n), text) << n;
}

TEST(NumberText, TenthsAsSinglePrecision) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {5, " .5"}, {15, " 1.5"},  {20, " 2"},     {10, " 1"},         {-5, "-.5"},
        {0, " 0"},  {-15, "-1.5"}, {1000, " 100"}, {32767, " 3276.7"}, {-32768, "-3276.8"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(text::tenths_number_text(n), text) << n;
}

TEST(NumberText, WriteNumberAddsOneBlank) {
    console::ScriptedBackend backend;
    console::Console con(backend);
    con.write_number(-42);
    con.write_number(0);
    // "-42 " and " 0 " fill columns 1 to 7, so the cursor stands at column 8. The eighth cell is
    // still blank.
    EXPECT_EQ(con.screen().row_text(1).substr(0, 8), "-42  0  ");
    EXPECT_EQ(con.cursor_column(), 8);
}

}  // namespace
