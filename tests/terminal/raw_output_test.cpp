// No byte of a data file ever reaches the terminal or standard output as a
// control. The terminal backend and the programs run on a pseudo-terminal;
// their output is read as a terminal reads it (terminal_stream.hpp), and
// the screen it builds must equal the cell screen model, glyph and colour
// of every cell, on terminals of sixteen, eight and no colours: a data byte
// that slipped out as a control would leave its glyph missing or move what
// follows. The score board is read in a pipe and on a terminal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <tuple>

#include "console/console.hpp"
#include "console/plain_backend.hpp"
#include "console/terminal_backend.hpp"
#include "race_names/race_names.hpp"
#include "tests/support/screen_sequences.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/terminal_type.hpp"
#include "tests/support/tmux.hpp"
#include "tests/terminal/pty_session.hpp"
#include "text/cp437.hpp"

namespace {

namespace fs = std::filesystem;
using console::Screen;
using test::PtySession;
using test::VtScreen;

// ---------------------------------------------------------------- helpers

/// How a terminal type shows the PC palette: sixteen colours, eight with
/// bold for the bright foregrounds, or no colour at all (reverse video for
/// any background but the screen's most common one, bold for the bright
/// foregrounds).
enum class Palette { sixteen, eight, none };

struct TerminalKind {
    const char* term;
    const char* lang;
    Palette palette;
    bool alternate_screen = true;  // whether full-screen programs get a screen of their own
    const char* no_color = "";     // NO_COLOR for the program
};

void PrintTo(const TerminalKind& kind, std::ostream* out) {
    *out << "TERM=" << kind.term << " LANG=" << kind.lang << " NO_COLOR=" << kind.no_color;
}

std::string describe(const std::vector<std::string>& problems) {
    std::string out;
    for (std::size_t i = 0; i < problems.size() && i < 10; ++i) out += "\n  " + problems[i];
    if (problems.size() > 10) out += "\n  ... " + std::to_string(problems.size() - 10) + " more";
    return out;
}

/// Where the terminal's screen differs from the model: glyph and background
/// of every cell, foreground, brightness and blink of every cell that is not
/// blank. Empty when they agree.
std::string first_difference(const VtScreen& vt, const Screen& model, Palette palette) {
    std::array<int, 8> backgrounds{};
    for (int r = 1; r <= console::screen_rows; ++r) {
        for (int c = 1; c <= console::screen_columns; ++c) ++backgrounds[model.cell(r, c).colours.background];
    }
    const auto plain = std::max_element(backgrounds.begin(), backgrounds.end()) - backgrounds.begin();
    for (int r = 1; r <= console::screen_rows; ++r) {
        for (int c = 1; c <= console::screen_columns; ++c) {
            const auto& m = model.cell(r, c);
            const auto& v = vt.cell(r, c);
            const bool blank = v.glyph == " ";
            bool same = v.glyph == text::cp437_utf8(m.byte);
            if (palette == Palette::none) {
                same = same && v.foreground == 39 && v.background == 49 && v.reverse == (m.colours.background != plain);
            } else {
                const int fg = v.reverse ? v.background - 10 : v.foreground;
                const int bg = v.reverse ? v.foreground + 10 : v.background;
                const int pc = palette == Palette::sixteen ? m.colours.foreground : m.colours.foreground & 7;
                same = same && bg == test::terminal_background(m.colours.background) &&
                       (blank || fg == test::terminal_foreground(pc));
            }
            const bool bold = palette != Palette::sixteen && m.colours.foreground >= 8;
            if (!blank) same = same && v.bold == bold && v.blink == m.colours.blink;
            if (!same) {
                std::ostringstream out;
                out << "row " << r << " column " << c << " shows '" << v.glyph << "' " << v.foreground << "/"
                    << v.background << (v.reverse ? " reverse" : "") << (v.bold ? " bold" : "")
                    << (v.blink ? " blink" : "") << ", the model holds byte " << int(m.byte) << " in "
                    << int(m.colours.foreground) << " on " << int(m.colours.background)
                    << (m.colours.blink ? " blinking" : "");
                return out.str();
            }
        }
    }
    return {};
}

/// RACE.NM with each of its three tables holding the byte values in order
/// from 0: every value stands in the long names, and the low ones, which
/// the lookups keep, in every form.
test::Bytes every_byte_value() {
    test::Bytes bytes;
    for (std::size_t n : {330, 220, 132}) {
        for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(i % 256));
    }
    return bytes;
}

std::string glyphs(std::string_view bytes) {
    std::string out;
    for (char b : bytes) out += text::cp437_utf8(static_cast<unsigned char>(b));
    return out;
}

/// A field as the lookups of kelvard and tons give it: bytes below 12 and
/// above 127 blank.
std::string cleaned(std::string field) {
    for (char& b : field) {
        const auto v = static_cast<unsigned char>(b);
        if (v < 12 || v > 127) b = ' ';
    }
    return field;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

/// Why plain output is no plain text: anything but UTF-8 glyphs and line
/// feeds.
std::vector<std::string> plain_text_problems(const std::string& out) {
    std::vector<std::string> problems;
    VtScreen reader(1000, 200);
    // The reader finds invalid UTF-8 and C1 controls; every other control
    // but the line feed is wrong here, even those a terminal layer may send.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if ((b < 0x20 && b != '\n') || b == 0x7F)
            problems.push_back("control byte " + std::to_string(b) + " at " + std::to_string(i));
    }
    std::string text_only;
    for (char c : out) {
        if (c != '\n') text_only += c;
    }
    reader.feed(text_only);
    problems.insert(problems.end(), reader.problems().begin(), reader.problems().end());
    return problems;
}

/// The sample game directory.
struct SampleGame {
    test::TempDir dir;
    SampleGame() {
        for (const auto& f : fs::directory_iterator(fs::path(VOSTREL_SOURCE_DIR) / "examples" / "game"))
            fs::copy_file(f.path(), dir / f.path().filename().string());
    }
};

// ---------------------------------------------------------------- the backend

class BackendOnTerminal : public testing::TestWithParam<TerminalKind> {};

TEST_P(BackendOnTerminal, ShowsEveryCellAsItsGlyphInItsColoursAndNothingElse) {
    const TerminalKind kind = GetParam();
    const std::vector<Screen> screens = test::screens_to_show(7, 20240611);
    PtySession pty(
        [&] {
            console::TerminalBackend terminal;
            for (const auto& s : screens) {
                terminal.present(s);
                if (!terminal.next_key(std::nullopt)) return 3;
            }
            terminal.restore();
            return 0;
        },
        {.term = kind.term, .lang = kind.lang, .no_color = kind.no_color});

    for (std::size_t i = 0; i < screens.size(); ++i) {
        const bool shown =
            pty.wait_for([&](const VtScreen& vt) { return first_difference(vt, screens[i], kind.palette).empty(); });
        ASSERT_TRUE(shown) << "screen " << i << ": " << first_difference(pty.screen(), screens[i], kind.palette)
                           << describe(pty.screen().problems());
        EXPECT_EQ(pty.screen().alternate(), kind.alternate_screen);
        pty.send("n");
    }
    EXPECT_EQ(pty.wait_for_exit(), 0);
    EXPECT_TRUE(pty.screen().problems().empty()) << describe(pty.screen().problems());
    EXPECT_EQ(pty.screen().bells(), 0);
    EXPECT_FALSE(pty.screen().alternate()) << "the terminal's own screen is back";
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(pty.screen().row_text(r), std::string(80, ' ')) << "row " << r;
    if (kind.palette == Palette::none) {
        EXPECT_EQ(pty.screen().colour_sequences(), 0) << "no colour is ever sent";
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, BackendOnTerminal,
                         testing::Values(TerminalKind{"xterm-256color", "C.UTF-8", Palette::sixteen},
                                         // No locale at all: glyphs still go out as UTF-8.
                                         TerminalKind{"xterm-256color", "", Palette::sixteen},
                                         TerminalKind{"xterm", "C.UTF-8", Palette::eight},
                                         TerminalKind{"tmux-256color", "POSIX", Palette::sixteen},
                                         TerminalKind{"vt220", "C.UTF-8", Palette::none, false},
                                         // Colours the terminal has, but the user asked for none.
                                         TerminalKind{"xterm-256color", "C.UTF-8", Palette::none, true, "1"}),
                         [](const testing::TestParamInfo<TerminalKind>& kind) {
                             std::string name = std::string(kind.param.term) + "_" +
                                                (*kind.param.lang ? kind.param.lang : "nolocale") +
                                                (*kind.param.no_color ? "_NO_COLOR" : "");
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// A terminal type the programs cannot draw on is refused with one clear
// line, before anything is drawn: one the terminal database does not know,
// and one that cannot place the cursor.
TEST(UnusableTerminal, IsRefusedWithOneLineAndStatusOne) {
    const std::pair<const char*, const char*> refused[] = {
        {"no-such-terminal", "kelvard: Unknown terminal type: no-such-terminal\r\n"},
        {"dumb", "kelvard: Terminal type cannot place the cursor: dumb\r\n"},
    };
    for (const auto& [term, line] : refused) {
        SampleGame game;
        PtySession pty({test::built_program("kelvard").string(), game.dir.path().string()}, game.dir.path(),
                       {.term = term});
        EXPECT_EQ(pty.wait_for_exit(), 1) << term;
        EXPECT_NE(pty.output().find(line), std::string::npos) << term << ": " << pty.output();
        EXPECT_EQ(pty.screen().row_text(1).find_first_not_of(' '), 0u) << term << ": nothing drawn before it";
        EXPECT_EQ(pty.settings().c_lflag, pty.settings_at_start().c_lflag) << term;
    }
}

TEST(PlainBackend, PrintsEveryByteValueAsItsGlyph) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string expected;
    {
        console::PlainBackend backend(out, -1);
        console::Console con(backend);
        // Rows of 64: a byte past column 80 would make a line end first.
        for (std::size_t first = 0; first < all.size(); first += 64) {
            con.write_glyphs(all.substr(first, 64));
            con.write_line("");
            expected += glyphs(all.substr(first, 64)) + "\n";
        }
        backend.restore();
    }
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(plain_text_problems(text).empty()) << describe(plain_text_problems(text));
}

// ---------------------------------------------------------------- the programs

/// A game directory: the sample one with RACE.NM holding every byte value.
struct HostileGame {
    test::TempDir dir;
    test::Bytes race_file = every_byte_value();
    race_names::NameTable names;
    HostileGame() {
        for (const auto& f : fs::directory_iterator(fs::path(VOSTREL_SOURCE_DIR) / "examples" / "game"))
            fs::copy_file(f.path(), dir / f.path().filename().string());
        test::write_file(dir / "RACE.NM", race_file);
        std::copy(race_file.begin(), race_file.end(), names.bytes().begin());
    }
};

bool row_starts_with(const VtScreen& vt, int row, const std::string& prefix) {
    return vt.row_text(row).rfind(prefix, 0) == 0;
}

TEST(ProgramsOnTerminal, QuorvineListsEveryByteOfRaceNmAsItsGlyph) {
    HostileGame game;
    PtySession pty({test::built_program("quorvine").string()}, game.dir.path());
    ASSERT_TRUE(pty.wait_for([](const VtScreen& vt) { return vt.contains("Please press your favorite key..."); }));
    pty.send("\x1b");
    ASSERT_TRUE(pty.wait_for([](const VtScreen& vt) { return vt.contains("Choose race to change:"); }))
        << describe(pty.screen().problems());

    const std::string keys = "123456789ab";
    for (int race = 1; race <= 11; ++race) {
        using race_names::NameForm;
        const std::string expected = std::string(1, keys[static_cast<std::size_t>(race - 1)]) + " :  " +
                                     glyphs(game.names.field(race, NameForm::long_name)) + " " +
                                     glyphs(game.names.field(race, NameForm::plural)) + " " +
                                     glyphs(game.names.field(race, NameForm::adjective)) + std::string(11, ' ');
        EXPECT_EQ(pty.screen().row_text(race + 3), expected) << "race " << race;
        // Key 15, long name 10, plural 14, adjective 12, all on black.
        for (const auto& [first, last, pc] : {std::tuple{1, 4, 15}, {6, 35, 10}, {37, 56, 14}, {58, 69, 12}}) {
            for (int c = first; c <= last; ++c) {
                const auto& cell = pty.screen().cell(race + 3, c);
                if (cell.glyph == " ") continue;
                EXPECT_EQ(cell.foreground, test::terminal_foreground(pc)) << "race " << race << " column " << c;
                EXPECT_EQ(cell.background, test::terminal_background(0)) << "race " << race << " column " << c;
            }
        }
    }

    // The three entries, each left with Enter alone, keep the names.
    pty.send("1");
    for (const char* label : {"Enter New Long form", "Enter Plural form", "Enter Adjective form"}) {
        ASSERT_TRUE(pty.wait_for([&](const VtScreen& vt) { return vt.row_text(21).find(label) != std::string::npos; }))
            << label;
        pty.send("\r");
    }
    ASSERT_TRUE(pty.wait_for([](const VtScreen& vt) { return vt.contains("Choose race to change:"); }));
    pty.send("Q");
    EXPECT_EQ(pty.wait_for_exit(), 0);
    EXPECT_TRUE(pty.screen().problems().empty()) << describe(pty.screen().problems());
    EXPECT_EQ(pty.screen().bells(), 0);
    EXPECT_FALSE(pty.screen().alternate());
    EXPECT_EQ(test::read_file(game.dir / "RACE.NM"), game.race_file);
}

TEST(ProgramsOnTerminal, KelvardShowsRaceNamesOnItsPagesAndPromptsOnlyAsGlyphs) {
    HostileGame game;
    PtySession pty({test::built_program("kelvard").string(), game.dir.path().string()}, game.dir.path());
    const std::string help_bar = " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel         ";
    ASSERT_TRUE(pty.wait_for([&](const VtScreen& vt) { return vt.row_text(25) == help_bar; }));

    struct RacePage {
        const char* title;
        race_names::NameForm form;
        const char* phrase;
    };
    const RacePage pages[] = {
        {"Ground Combat Attack Ratios", race_names::NameForm::long_name, " ground combat ratio "},
        {"Ground Combat Defense Ratios", race_names::NameForm::long_name, " ground defense ratio "},
        {"Free fighters made on starbases", race_names::NameForm::plural, " free starbase fighters "},
        {"Mineral mining rates", race_names::NameForm::plural, " mineral mining rate "},
        {"Tax collection rates", race_names::NameForm::plural, " taxes collected "},
    };
    std::string label_of_race_2;
    for (const auto& page : pages) {
        // The rows to expect: a byte 13 left in a name is a line end, as
        // written text has it, so those rows are left out.
        std::vector<std::pair<int, std::string>> labels;
        for (int race = 1; race <= 11; ++race) {
            const std::string name = trimmed(cleaned(game.names.field(race, page.form)));
            if (name.find('\r') == std::string::npos) labels.emplace_back(race + 3, glyphs(" " + name + page.phrase));
        }
        ASSERT_GE(labels.size(), 9u);
        ASSERT_EQ(labels[0].first, 5) << "race 2 is shown whole";
        label_of_race_2 = labels[0].second;
        auto shown = [&](const VtScreen& vt) {
            if (vt.row_text(3).find(page.title) != 19) return false;
            for (const auto& [row, label] : labels) {
                if (!row_starts_with(vt, row, label)) return false;
            }
            return true;
        };
        pty.send("\x1b[6~");  // Page Down
        EXPECT_TRUE(pty.wait_for(shown)) << page.title << describe(pty.screen().problems());
        for (const auto& [row, label] : labels) {
            EXPECT_TRUE(row_starts_with(pty.screen(), row, label)) << page.title << ": " << pty.screen().row_text(row);
        }
        EXPECT_EQ(pty.screen().row_text(1),
                  std::string(24, ' ') + "Host 3.20b Configure Program" + std::string(28, ' '));
        EXPECT_EQ(pty.screen().row_text(25), help_bar);
    }

    // The prompt of race 2 on the last of those pages carries its name.
    pty.send("\x1bOB");  // Down
    pty.send("\r");
    ASSERT_TRUE(pty.wait_for([&](const VtScreen& vt) { return row_starts_with(vt, 23, label_of_race_2); }))
        << pty.screen().row_text(23) << describe(pty.screen().problems());
    EXPECT_EQ(pty.screen().cell(23, 2).background, test::terminal_background(0));
    // A number above 32000 rings the bell: the one control a program sends
    // on its own.
    pty.send("35000");
    EXPECT_TRUE(pty.wait_for([](const VtScreen& vt) { return vt.bells() == 1; }));
    pty.send("77\r");
    ASSERT_TRUE(pty.wait_for([&](const VtScreen& vt) { return vt.row_text(23) == std::string(80, ' '); }));
    pty.send("c");
    ASSERT_TRUE(pty.wait_for([](const VtScreen& vt) { return vt.contains("Changes NOT saved"); }));
    pty.send("x");
    EXPECT_EQ(pty.wait_for_exit(), 0);
    EXPECT_TRUE(pty.screen().problems().empty()) << describe(pty.screen().problems());
    EXPECT_EQ(pty.screen().bells(), 1);
    EXPECT_FALSE(pty.screen().alternate());
}

// ---------------------------------------------------------------- without colour

/// Whether the cells of `row` from first to last are in reverse video.
bool reversed(const VtScreen& vt, int row, int first, int last, bool reverse) {
    for (int c = first; c <= last; ++c) {
        if (vt.cell(row, c).reverse != reverse) return false;
    }
    return true;
}

// Without colour the screens read as their colours meant: the highlighted
// line and the bars stand out in reverse video from the plain lines around
// them, bright text is bold, blinking text blinks, and no colour sequence
// ever reaches the terminal.
class WithoutColour : public testing::TestWithParam<TerminalKind> {};

TEST_P(WithoutColour, KelvardShowsTheHighlightedLineInReverseAmongPlainLines) {
    const TerminalKind kind = GetParam();
    SampleGame game;
    PtySession pty({test::built_program("kelvard").string(), game.dir.path().string()}, game.dir.path(),
                   {.term = kind.term, .lang = kind.lang, .no_color = kind.no_color});
    auto line_highlighted = [](int line) {
        return [line](const VtScreen& vt) {
            const int row = line + 3;
            // The bar reaches column 79; column 80 and the lines around are plain.
            return reversed(vt, row, 1, 79, true) && reversed(vt, row, 80, 80, false) &&
                   reversed(vt, row - 1, 1, 80, false) && reversed(vt, row + 1, 1, 80, false);
        };
    };
    ASSERT_TRUE(pty.wait_for([&](const VtScreen& vt) { return vt.contains("<C>ancel") && line_highlighted(1)(vt); }))
        << describe(pty.screen().problems());
    EXPECT_TRUE(reversed(pty.screen(), 25, 1, 80, true)) << "the help bar";
    EXPECT_TRUE(pty.screen().cell(1, 25).bold && !pty.screen().cell(1, 25).reverse) << "the header, bright on plain";
    EXPECT_FALSE(pty.screen().cell(5, 2).bold) << "a line, grey on plain";

    pty.send(test::key_sequence(kind.term, "kcud1"));
    EXPECT_TRUE(pty.wait_for(line_highlighted(2))) << "Down highlights the second line";
    pty.send(test::key_sequence(kind.term, "kcud1"));
    EXPECT_TRUE(pty.wait_for(line_highlighted(3))) << "and the third";
    pty.send("\r");
    ASSERT_TRUE(
        pty.wait_for([](const VtScreen& vt) { return vt.row_text(23).find("(Yes or No)?") != std::string::npos; }));
    EXPECT_TRUE(reversed(pty.screen(), 23, 1, 80, true)) << "the question stands out from the page";
    pty.send("n");
    ASSERT_TRUE(pty.wait_for(
        [](const VtScreen& vt) { return vt.row_text(6).rfind(" Mine fields                       NO", 0) == 0; }));
    pty.send("c");
    ASSERT_TRUE(pty.wait_for([](const VtScreen& vt) { return vt.contains("Changes NOT saved"); }));
    pty.send("x");
    EXPECT_EQ(pty.wait_for_exit(), 0);
    EXPECT_EQ(pty.screen().colour_sequences(), 0) << "no colour is ever sent";
    EXPECT_TRUE(pty.screen().problems().empty()) << describe(pty.screen().problems());
}

TEST_P(WithoutColour, QuorvineShowsBrightTextBoldAndTheBlinkingLineBlinking) {
    const TerminalKind kind = GetParam();
    SampleGame game;
    PtySession pty({test::built_program("quorvine").string()}, game.dir.path(),
                   {.term = kind.term, .lang = kind.lang, .no_color = kind.no_color});
    ASSERT_TRUE(pty.wait_for([](const VtScreen& vt) { return vt.contains("Please press your favorite key..."); }));
    pty.send(" ");
    ASSERT_TRUE(pty.wait_for([](const VtScreen& vt) { return vt.contains("Choose race to change:"); }));
    const VtScreen& vt = pty.screen();
    EXPECT_TRUE(vt.cell(4, 1).bold) << "the race key, white";
    EXPECT_TRUE(vt.cell(21, 3).blink && !vt.cell(21, 3).bold) << "the prompt, grey and blinking";
    EXPECT_TRUE(reversed(vt, 4, 1, 80, false) && reversed(vt, 21, 1, 80, false)) << "all on the plain background";
    pty.send("Q");
    EXPECT_EQ(pty.wait_for_exit(), 0);
    EXPECT_EQ(pty.screen().colour_sequences(), 0) << "no colour is ever sent";
    EXPECT_TRUE(pty.screen().problems().empty()) << describe(pty.screen().problems());
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, WithoutColour,
                         testing::Values(TerminalKind{"vt220", "C.UTF-8", Palette::none, false},
                                         TerminalKind{"xterm-256color", "C.UTF-8", Palette::none, true, "1"}),
                         [](const testing::TestParamInfo<TerminalKind>& kind) {
                             return std::string(*kind.param.no_color ? "NO_COLOR" : kind.param.term);
                         });

TEST(ProgramsOnTerminal, TonsPrintsAdjectivesOnlyAsGlyphsInAPipeAndOnATerminal) {
    HostileGame game;
    const std::string tons = test::built_program("tons").string();
    // Segments of each adjective as printed: a byte 13 ends a row.
    std::vector<std::string> segments;
    for (int race = 1; race <= 11; ++race) {
        std::istringstream parts(cleaned(game.names.field(race, race_names::NameForm::adjective)));
        for (std::string part; std::getline(parts, part, '\r');) {
            if (!trimmed(part).empty()) segments.push_back(glyphs(part));
        }
    }
    ASSERT_FALSE(segments.empty());
    ASSERT_TRUE(std::any_of(segments.begin(), segments.end(), [](const std::string& g) {
        return g.find("\u2190") != std::string::npos;
    })) << "an escape byte is printed as its arrow";

    std::string piped;
    std::FILE* pipe = popen(("cd '" + game.dir.path().string() + "' && '" + tons + "' </dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) piped.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(plain_text_problems(piped).empty()) << describe(plain_text_problems(piped));
    for (const auto& s : segments) EXPECT_NE(piped.find(s), std::string::npos) << s;

    PtySession pty({tons}, game.dir.path());
    EXPECT_EQ(pty.wait_for_exit(), 0);
    EXPECT_TRUE(pty.screen().problems().empty()) << describe(pty.screen().problems());
    EXPECT_EQ(pty.screen().bells(), 0);
    for (const auto& s : segments) EXPECT_TRUE(pty.screen().contains(s)) << s;
}

}  // namespace
