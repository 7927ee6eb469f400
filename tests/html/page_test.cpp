// Text into a page, and the document both pages share.

#include "html/page.hpp"

#include <gtest/gtest.h>

#include "html/escape.hpp"

namespace {

TEST(Html, EscapeLeavesNothingHtmlWouldRead) {
    // The expected output replaces < > " ' and & with entities, so an entity that is already
    // present is escaped again. It puts U+FFFD for NUL, ESC and DEL, keeps tab and newline, and
    // leaves non-ASCII UTF-8 unchanged.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Orrin", "Orrin"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"onmouseover=alert(1) '", "&quot;onmouseover=alert(1) &#39;"},
        {"&amp; &#60;", "&amp;amp; &amp;#60;"},
        {"Thässid ☺♪⌂", "Thässid ☺♪⌂"},
        {std::string_view("a\0b\x1B\x7F\tc\nd", 9), "a\uFFFDb\uFFFD\uFFFD\tc\nd"},
    };
    // The last case is built with an explicit length of 9 so that its embedded NUL byte stays part
    // of the view.
    for (const auto& [text, escaped] : cases) EXPECT_EQ(html::escape(text), escaped) << text;
}

TEST(Html, DocumentAllowsNeitherScriptNorLoads) {
    // The title must arrive escaped, while style and body are expected in the page exactly as
    // given.
    const std::string page = html::document({.title = "<b>Score</b>", .style = ".own{}\n", .body = "<p>x</p>\n"});
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n", 0), 0U);
    // The page's content security policy must forbid every load and every script and allow only
    // inline styles.
    EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'\""), std::string::npos);
    EXPECT_NE(page.find("<title>&lt;b&gt;Score&lt;/b&gt;</title>"), std::string::npos);
    // The print rule comes after the dark-scheme rule, so on paper the later light colours
    // override the dark ones.
    EXPECT_LT(page.find("@media (prefers-color-scheme:dark)"), page.find("@media print{:root{color-scheme:light;"))
        << "print keeps the light colours whatever the screen prefers";
    // The caller's own style follows the built-in rules, so it can override them.
    EXPECT_LT(page.find("@media print{:root"), page.find(".own{}"));
    EXPECT_NE(page.find("<body>\n<p>x</p>\n</body>\n</html>\n"), std::string::npos);
    // Each colour role from html::colours() must appear as a custom property carrying its dark
    // value.
    for (const html::Colour& c : html::colours())
        EXPECT_NE(page.find("--" + std::string(c.role) + ":" + std::string(c.dark) + ";"), std::string::npos) << c.role;
}

}  // namespace
