// kelvard and quorvine under every terminal type they claim, in tmux, which
// reads their output by its own rules (after a write into the last column
// its cursor stands past it; it repeats nothing but ASCII). One walk per
// program, the same for every type: after each step the pane shows the
// cell screen model of that moment cell for cell (text, colours, the
// highlight's attributes), with the cursor where the model has it. After
// the program ends, nothing it drew stays. A type the terminal database
// here does not know is skipped.
//
// The pane is read as a client attached to it shows it: capture-pane leaves
// out the cells a row was erased to in a colour, and with them a wrong
// background or a cell never drawn.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

#include "console/console.hpp"
#include "console/frame_writer.hpp"
#include "console/keys.hpp"
#include "console/mouse.hpp"
#include "console/run_program.hpp"
#include "kelvard/editor.hpp"
#include "quorvine/name_editor.hpp"
#include "tests/support/mouse_reports.hpp"
#include "tests/support/screen_dump.hpp"
#include "tests/support/screen_per_key.hpp"
#include "tests/support/shown_cells.hpp"
#include "tests/support/terminal_type.hpp"
#include "tests/support/tmux.hpp"
#include "tests/terminal/pty_session.hpp"
#include "tests/terminal/waiting_states.hpp"

namespace {

using console::Palette;

struct TerminalType {
    const char* name;  // of the test
    const char* term;
    bool no_color;
    Palette palette;  // as the backend must choose it
};

// clang-format off
const TerminalType terminal_types[] = {
    {"xterm",                 "xterm",                 false, Palette::eight},
    {"xterm_256color",        "xterm-256color",        false, Palette::sixteen},
    {"screen",                "screen",                false, Palette::eight},
    {"screen_256color",       "screen-256color",       false, Palette::sixteen},
    {"tmux_256color",         "tmux-256color",         false, Palette::sixteen},
    {"linux",                 "linux",                 false, Palette::eight},
    {"vt100",                 "vt100",                 false, Palette::none},
    {"vt220",                 "vt220",                 false, Palette::none},
    {"rxvt_unicode_256color", "rxvt-unicode-256color", false, Palette::sixteen},
    {"ansi",                  "ansi",                  false, Palette::eight},
    {"xterm_256color_NO_COLOR", "xterm-256color",      true,  Palette::none},
};
// clang-format on

/// A walk: steps of keys as parse_keys text; the pane is held against the
/// model after the last key of each step.
using Walk = std::vector<std::string>;

Walk kelvard_walk() {
    Walk w;
    auto add = [&](std::initializer_list<std::string> steps, int times = 1) {
        for (int i = 0; i < times; ++i) w.insert(w.end(), steps.begin(), steps.end());
    };
    // Page 1, Down on every line, then the panel of the last.
    add({"<Down>"}, 6);
    add({"<F1>", "x"});
    // Pages 2 and 3 likewise, the panel on the last line of page 3.
    add({"<PgDn>"});
    add({"<Down>"}, 10);
    add({"<PgDn>"});
    add({"<Down>"}, 10);
    add({"<F1>", "x"});
    // Round every page to page 1, still on line 7: its panel after the
    // walk; then page 11's.
    add({"<PgDn>"}, 9);
    add({"<F1>", "x", "<PgUp>", "<F1>", "x", "<PgDn>"});
    // The search twice, typed, taken back and left with Escape; then a
    // match chosen, and its setting changed.
    add({"/", "m", "i", "<Esc>", "/", "ion", "<Bs>", "<Down>", "<Esc>", "/", "tax", "<Down>", "<Enter>"});
    add({"<Enter>", "4", "2", "<Enter>", "<Up>"});
    // The mouse, where the type has one (a walk without it skips these
    // steps and stays whole): a click amid a number, which types nothing; a
    // line clicked, the wheel, <Page Down> on the help bar; the panel closed
    // by a click; a match of the search chosen and gone to by clicks.
    add({"<Enter>", test::click(5, 5), "7", "<Enter>"});
    add({test::click(8, 10), test::wheel_down(1, 1), test::click(25, 50)});
    add({"<F1>", test::click(10, 10), "x", "/", test::click(10, 10), test::click(10, 10), "<Esc>"});
    return w;
}

Walk quorvine_walk() {
    // clang-format off
    return {
        " ",                                      // past the welcome screen
        "3", "Nova", " Ring", "<Enter>",          // race 3's long name, typed in two goes
        "Nov,ans", "<Enter>",                     // a comma: asked again below
        "\"Nov,ans\"", "<Enter>",                 // in quotes it is taken
        "<Enter>",                                // the adjective kept
        "b", "<Enter>", "<Enter>", "<Enter>",     // race 11, every name kept
        test::click(8, 20), "<Enter>", "<Enter>", "<Enter>",  // race 5 by a click, where the type has a mouse
    };
    // clang-format on
}

struct Program {
    const char* name;
    Walk (*walk)();
    void (*run)(console::Console&, const files::GameDirectory&);
    const char* first_screen;  // a text that shows it
    const char* end_keys;      // parse_keys text that ends it without a save
};

const Program programs[] = {
    {"kelvard", kelvard_walk, kelvard::run_kelvard, "Host 3.20b", "cx"},
    {"quorvine", quorvine_walk, quorvine::run_quorvine, "favorite key", "Q"},
};

/// A key as the terminal type's keyboard sends it, and as the program then
/// takes it; nothing where the type has no such key (vt100 and ansi have
/// no Page keys). F1 is ? where the type has no F1.
struct Typed {
    std::string bytes;
    std::string key;
};

std::optional<Typed> typed(const char* term, const std::string& key) {
    const std::pair<std::string, const char*> named[] = {
        {console::key::up, "kcuu1"},      {console::key::down, "kcud1"},      {console::key::page_up, "kpp"},
        {console::key::page_down, "knp"}, {console::key::function(1), "kf1"}, {console::key::backspace, "kbs"},
    };
    for (const auto& [text, capability] : named) {
        if (key != text) continue;
        const std::string sequence = test::key_sequence(term, capability);
        if (!sequence.empty()) return Typed{sequence, key};
        if (key == console::key::function(1)) return Typed{"?", "?"};
        return std::nullopt;
    }
    return Typed{key, key};
}

std::string cursor_text(int row, int column) { return std::to_string(row) + "," + std::to_string(column); }

/// Where the view of the pane differs from the model: a cell, or the
/// cursor; empty where it shows the model.
std::string difference(const test::VtScreen& view, const console::Screen& model, Palette palette,
                       const console::FrameWriter& writer) {
    console::TerminalFrame frame = console::terminal_frame(model, palette);
    for (auto& cell : frame) cell.pen = writer.sendable(cell.pen);
    std::string d = test::frame_difference([&](int r, int c) -> const test::VtCell& { return view.cell(r, c); }, frame);
    const int column = std::min(model.cursor_column(), 80);
    if (d.empty() && (view.cursor_row() != model.cursor_row() || view.cursor_column() != column))
        d = "the cursor at " + cursor_text(view.cursor_row(), view.cursor_column()) + " against " +
            cursor_text(model.cursor_row(), column);
    return d;
}

std::string rows_of(const std::function<std::string(int)>& row) {
    std::string out;
    for (int r = 1; r <= 25; ++r) out += "\n|" + row(r);
    return out;
}

void PrintTo(const Program& p, std::ostream* out) { *out << p.name; }
void PrintTo(const TerminalType& t, std::ostream* out) { *out << t.name; }

class OnTerminalType : public testing::TestWithParam<std::tuple<Program, TerminalType>> {};

TEST_P(OnTerminalType, EveryStepShowsTheModelAndNothingStaysAfterTheEnd) {
    const Program& program = std::get<0>(GetParam());
    const TerminalType& type = std::get<1>(GetParam());
    const auto caps = test::capabilities_of(type.term);
    if (!caps) GTEST_SKIP() << "no description of " << type.term << " here";
    const console::FrameWriter writer(*caps);

    // The steps as this type types them; a step with a key it lacks is left out.
    std::vector<std::string> keys;
    std::vector<std::pair<std::string, std::size_t>> steps;  // bytes, and the keys typed after it
    const bool mouse = !test::string_of(type.term, "kmous").empty();
    for (const std::string& step : program.walk()) {
        if (step.starts_with(console::sgr_report_start)) {
            if (!mouse) continue;
            console::ScriptedBackend report;
            report.add_script(step);
            keys.push_back(*report.next_key(std::nullopt));
            steps.emplace_back(step, keys.size());
            continue;
        }
        std::string bytes;
        std::vector<std::string> step_keys;
        for (const std::string& key : console::parse_keys(step)) {
            const auto t = typed(type.term, key);
            if (!t) break;
            bytes += t->bytes;
            step_keys.push_back(t->key);
        }
        if (step_keys.size() != console::parse_keys(step).size()) continue;
        keys.insert(keys.end(), step_keys.begin(), step_keys.end());
        steps.emplace_back(bytes, keys.size());
    }

    // The model of every moment, from the same keys on a game of its own.
    test::Game model_game;
    test::ScreenPerKey model(keys);
    console::Console con(model);
    try {
        console::run_program(con, program.name, [&] { program.run(con, model_game.dir.game_directory()); });
    } catch (const console::ScriptExhausted&) {
    }
    ASSERT_EQ(model.screens().size(), keys.size() + 1) << "the program asked for every key";

    test::Game game;
    test::Tmux tmux(std::string("TERM=") + type.term + " NO_COLOR=" + (type.no_color ? "1" : "") + " '" +
                        test::built_program(program.name).string() + "' '" + game.dir.path().string() + "'",
                    game.dir.path());
    test::PtySession view({"/bin/sh", "-c", "exec " + tmux.tmux_command() + " attach"}, game.dir.path());
    auto view_rows = [&](int r) { return view.screen().row_text(r); };
    auto shows = [&](std::size_t moment, const std::string& after) {
        const console::Screen& want = model.screens()[moment];
        const bool came =
            view.wait_for([&](const test::VtScreen& v) { return difference(v, want, type.palette, writer).empty(); });
        // A client shows the cursor on the last column where tmux keeps it
        // past: there tmux is asked.
        const std::string model_cursor = cursor_text(want.cursor_row() - 1, std::min(want.cursor_column(), 80) - 1);
        const std::string pane_cursor =
            came && view.screen().cursor_column() < 80 ? model_cursor : tmux.display("#{cursor_y},#{cursor_x}");
        if (came && pane_cursor == model_cursor) return true;
        const auto glyphs = test::glyph_rows(want);
        ADD_FAILURE() << type.term << ", " << after << ": "
                      << (came ? "the pane's cursor (from 0) at " + pane_cursor + " against " + model_cursor
                               : difference(view.screen(), want, type.palette, writer))
                      << "\nthe pane:" << rows_of(view_rows)
                      << "\nthe model:" << rows_of([&](int r) { return glyphs[static_cast<std::size_t>(r - 1)]; });
        return false;
    };
    ASSERT_TRUE(tmux.wait_for_text(program.first_screen));
    if (!shows(0, "the first screen")) return;
    // Mouse reports are asked for where the description has a mouse, in the SGR encoding.
    EXPECT_EQ(tmux.display("#{mouse_any_flag} #{mouse_sgr_flag}"), mouse ? "1 1" : "0 0") << type.term;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        tmux.bytes(steps[i].first);
        const std::size_t moment = steps[i].second;
        if (!shows(moment, "step " + std::to_string(i + 1) + " (" + console::key_name(keys[moment - 1]) + ")")) return;
    }

    for (const std::string& key : console::parse_keys(program.end_keys)) tmux.bytes(key);
    ASSERT_EQ(tmux.wait_for_exit(), 0);
    EXPECT_EQ(tmux.display("#{mouse_any_flag}"), "0") << type.term << ": the mouse is the terminal's again";
    // Without a screen of its own, a colour terminal keeps the program's
    // last screen, blanks in grey on black, down to its first cell.
    const bool keeps_black = test::string_of(type.term, "smcup").empty() && type.palette != Palette::none;
    const std::string blank_row(80, ' ');
    EXPECT_TRUE(view.wait_for([&](const test::VtScreen& v) {
        for (int r = 1; r <= 25; ++r) {
            if (v.row_text(r) != blank_row) return false;
        }
        return !keeps_black || v.cell(1, 1).background == test::terminal_background(0);
    })) << type.term
        << ": after the end" << rows_of(view_rows) << "\nthe first cell's background "
        << view.screen().cell(1, 1).background;
    game.expect_untouched(type.term);
}

INSTANTIATE_TEST_SUITE_P(Walks, OnTerminalType,
                         testing::Combine(testing::ValuesIn(programs), testing::ValuesIn(terminal_types)),
                         [](const auto& walk) {
                             return std::string(std::get<0>(walk.param).name) + "_" + std::get<1>(walk.param).name;
                         });

/// All kelvard writes to a terminal of the type from its start to its end
/// by C, with the mouse or with --no-mouse.
std::string whole_output(const TerminalType& type, bool mouse) {
    test::Game game;
    std::vector<std::string> argv{test::built_program("kelvard").string(), game.dir.path().string()};
    if (!mouse) argv.insert(argv.begin() + 1, "--no-mouse");
    test::PtySession pty(argv, game.dir.path(), {.term = type.term, .no_color = type.no_color ? "1" : ""});
    EXPECT_TRUE(pty.wait_for([](const test::VtScreen& v) { return v.contains("<S>ave <C>ancel"); })) << type.term;
    pty.send("c");
    EXPECT_TRUE(pty.wait_for([](const test::VtScreen& v) { return v.contains("Changes NOT saved"); })) << type.term;
    pty.send("x");
    EXPECT_EQ(pty.wait_for_exit(), 0) << type.term;
    EXPECT_FALSE(pty.screen().mouse_reports()) << type.term;
    return pty.output();
}

class MouseModes : public testing::TestWithParam<TerminalType> {};

// The screens stay as they are to the byte: the mouse adds its modes, on
// before the first frame and off at the end, and nothing else, and only
// where the type's description has a mouse.
TEST_P(MouseModes, AreAllTheMouseAddsToWhatTheProgramWrites) {
    const TerminalType& type = GetParam();
    if (!test::capabilities_of(type.term)) GTEST_SKIP() << "no description of " << type.term << " here";
    const std::string with = whole_output(type, true);
    const std::string without = whole_output(type, false);
    if (test::string_of(type.term, "kmous").empty()) {
        EXPECT_EQ(with, without) << type.term << " has no mouse";
        return;
    }
    std::string rest = with;
    for (const std::string_view modes : {console::mouse_reports_on, console::mouse_reports_off}) {
        const auto at = rest.find(modes);
        ASSERT_NE(at, std::string::npos) << type.term;
        rest.erase(at, modes.size());
        EXPECT_EQ(rest.find(modes), std::string::npos) << type.term << ": once";
    }
    EXPECT_LT(with.find(console::mouse_reports_on), with.find("Host 3.20b")) << type.term;
    EXPECT_EQ(rest, without) << type.term;
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, MouseModes, testing::ValuesIn(terminal_types),
                         [](const auto& type) { return std::string(type.param.name); });

// Without a screen of its own, a terminal keeps what a program drew unless
// the program clears it: ended by Ctrl-C too, kelvard leaves nothing.
TEST(WithoutAScreenOfItsOwn, CtrlCLeavesNothingDrawn) {
    for (const char* term : {"linux", "vt220"}) {
        if (!test::capabilities_of(term)) continue;
        test::Game game;
        // The pane's shell ignores Ctrl-C, to note the status and keep the pane.
        test::Tmux tmux(std::string("trap '' INT; TERM=") + term + " '" + test::built_program("kelvard").string() +
                            "' '" + game.dir.path().string() + "'",
                        game.dir.path());
        test::PtySession view({"/bin/sh", "-c", "exec " + tmux.tmux_command() + " attach"}, game.dir.path());
        ASSERT_TRUE(tmux.wait_for_text("Host 3.20b")) << term;
        tmux.keys({"PageDown"});
        ASSERT_TRUE(view.wait_for([](const test::VtScreen& v) { return v.contains("Ground Combat Attack Ratios"); }))
            << term;
        tmux.keys({"C-c"});
        EXPECT_EQ(tmux.wait_for_exit(), 130) << term;
        EXPECT_TRUE(view.wait_for([](const test::VtScreen& v) {
            for (int r = 1; r <= 25; ++r) {
                if (v.row_text(r) != std::string(80, ' ')) return false;
            }
            return true;
        })) << term
            << rows_of([&](int r) { return view.screen().row_text(r); });
        game.expect_untouched(term);
    }
}

}  // namespace
