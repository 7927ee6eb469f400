// Mouse reports as terminals send them, read into the events the screens
// act on; the events as key texts that no key table takes.

#include "console/mouse.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/key_table.hpp"
#include "console/keys.hpp"
#include "console/scripted_backend.hpp"
#include "tests/support/mouse_reports.hpp"

namespace {

using console::MouseAction;
using console::MouseEncoding;
using console::MouseEvent;
using console::MouseReport;

/// A whole report read a character at a time; nothing when it is cut short.
std::optional<MouseEvent> read_report(MouseEncoding encoding, std::string_view rest) {
    // Each byte is passed as unsigned char, so bytes above 127, as in older reports with large
    // coordinates, do not become negative.
    MouseReport report(encoding);
    for (const char c : rest) {
        // take returns false for a byte the report cannot hold, which counts as the report being
        // cut short.
        if (!report.take(static_cast<unsigned char>(c))) return std::nullopt;
    }
    // Once every byte has been taken, the report must say it is complete. Its event may still be
    // empty.
    EXPECT_TRUE(report.complete()) << rest;
    return report.event();
}

TEST(MouseReport, SgrReportsGiveClicksAndTheWheelOnTheScreenAlone) {
    // The rest of a report is button;column;row, ended by M for a press or m for a release. The
    // event lists the row before the column. Only a left press, also with Control's bit 16, and
    // the wheel codes 64 and 65 give events. Coordinates count from 1 on an 80 by 25 screen, so 0,
    // 81 and 26 are all off it.
    const std::pair<const char*, std::optional<MouseEvent>> cases[] = {
        {"0;12;5M", MouseEvent{MouseAction::click, 5, 12}},
        {"0;1;1M", MouseEvent{MouseAction::click, 1, 1}},
        {"64;3;4M", MouseEvent{MouseAction::wheel_up, 4, 3}},
        {"65;80;25M", MouseEvent{MouseAction::wheel_down, 25, 80}},
        {"16;3;4M", MouseEvent{MouseAction::click, 4, 3}},  // with Control held
        {"0;12;5m", std::nullopt},                          // the release
        {"32;3;4M", std::nullopt},                          // a drag
        {"1;3;4M", std::nullopt},                           // the middle button
        {"2;3;4M", std::nullopt},                           // the right button
        {"0;81;5M", std::nullopt},                          // beside the screen
        {"0;5;26M", std::nullopt},                          // below it
        {"0;0;5M", std::nullopt},
        {"0;12M", std::nullopt},  // two numbers
        {"0;;5M", std::nullopt},
    };
    for (const auto& [rest, event] : cases) EXPECT_EQ(read_report(MouseEncoding::sgr, rest), event) << rest;
}

TEST(MouseReport, OlderReportsAreReadAsWell) {
    // Each of button, column and row is sent as one byte of 32 plus its value.
    auto bytes = [](int button, int column, int row) {
        return std::string{static_cast<char>(32 + button), static_cast<char>(32 + column), static_cast<char>(32 + row)};
    };
    EXPECT_EQ(read_report(MouseEncoding::x10, bytes(0, 12, 5)), (MouseEvent{MouseAction::click, 5, 12}));
    // In this encoding, button code 3 is the release.
    EXPECT_EQ(read_report(MouseEncoding::x10, bytes(3, 12, 5)), std::nullopt) << "a release names no button";
    EXPECT_EQ(read_report(MouseEncoding::x10, bytes(64, 1, 2)), (MouseEvent{MouseAction::wheel_up, 2, 1}));
    EXPECT_EQ(read_report(MouseEncoding::x10, bytes(65, 1, 2)), (MouseEvent{MouseAction::wheel_down, 2, 1}));
}

TEST(MouseReport, ACharacterThatCannotBePartOfItEndsItUntaken) {
    MouseReport report(MouseEncoding::sgr);
    // The first two bytes fit the start of an SGR report; the letter x cannot belong to one.
    EXPECT_TRUE(report.take('0'));
    EXPECT_TRUE(report.take(';'));
    EXPECT_FALSE(report.take('x'));
    EXPECT_FALSE(report.complete());
    EXPECT_EQ(report.event(), std::nullopt);
    // Endless digits must at some point stop being taken, so a report has a bounded length.
    MouseReport endless(MouseEncoding::sgr);
    int taken = 0;
    while (endless.take('9') && taken < 100) ++taken;
    EXPECT_LT(taken, 100) << "a report has an end";
}

TEST(MouseKeys, EventsTravelAsKeyTextsThatNoKeyTableTakes) {
    for (const MouseEvent event : {MouseEvent{MouseAction::click, 4, 1}, MouseEvent{MouseAction::wheel_up, 25, 80},
                                   MouseEvent{MouseAction::wheel_down, 13, 40}}) {
        // The event is carried as key text through paths built for keys, and mouse_event must turn
        // it back into the same event.
        const std::string key = console::mouse_key(event);
        EXPECT_EQ(console::mouse_event(key), event);
        // Whatever class a row takes and whatever keys it lists, no row takes a mouse key. Clicks
        // therefore never reach a row's action, not even that of an any row.
        for (const auto takes : {console::KeyClass::named, console::KeyClass::printable, console::KeyClass::any})
            EXPECT_FALSE(console::takes_key(takes, "<Enter><Up><Down>xy", key));
    }
    // Keys that are not mouse keys, including an extended key, give no event.
    for (const std::string& key : {console::key::down, std::string("a"), std::string(), console::extended_key(255)})
        EXPECT_EQ(console::mouse_event(key), std::nullopt) << console::key_name(key);
    // Names show the row, then the column, as in <Click 4,1>.
    EXPECT_EQ(console::key_name(console::mouse_key({MouseAction::click, 4, 1})), "<Click 4,1>");
    EXPECT_EQ(console::key_name(console::mouse_key({MouseAction::wheel_down, 9, 2})), "<Wheel down 9,2>");
}

TEST(MouseKeys, AScriptTakesReportsAmongItsKeysInTheirOrder) {
    console::ScriptedBackend script;
    // sgr_report(1, 3, 3) is a middle-button press.
    script.add_script("a" + test::click(4, 1) + "<Down>" + test::wheel_down(6, 2) + test::sgr_report(1, 3, 3) + "b");
    std::vector<std::string> keys;
    while (script.keys_left() > 0) keys.push_back(console::key_name(*script.next_key(std::nullopt)));
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "<Click 4,1>", "<Down>", "<Wheel down 6,2>", "b"}))
        << "the release and the middle button come to nothing";
    // A report cut short is refused by add_script itself, before any key is read.
    EXPECT_THROW(script.add_script("\x1b[<0;1"), std::invalid_argument);
}

}  // namespace
