// TONS.HST and RACE.NM of any bytes through the score board: the table
// written to TONS.LOG and printed as plain lines, each line checked
// against the bytes it comes from.
//
// Input: RACE.NM first, as many bytes as the last two bytes of the input
// say (little-endian, at most 1023); the byte before them is odd when
// TONS.HST is missing; everything between is TONS.HST.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>

#include "console/plain_backend.hpp"
#include "fuzz_support.hpp"
#include "text/number_text.hpp"
#include "tons/score_board.hpp"

namespace {

/// A signed 32-bit little-endian value at a 0-based offset, zeros past the end.
std::int32_t stored_value(const fuzz::Bytes& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint32_t b = offset + i < bytes.size() ? bytes[offset + i] : 0;
        v |= b << (8 * i);
    }
    return static_cast<std::int32_t>(v);
}

/// The lines of TONS.LOG, split at its line ends (13, 10); a stored
/// adjective may hold a 13 but never a 10, which lookups clean away.
std::vector<std::string> log_lines(const fuzz::Bytes& log) {
    const std::string text(log.begin(), log.end());
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    fuzz::check(start == text.size(), "TONS.LOG does not end in a line end");
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::FILE* const nowhere = std::fopen("/dev/null", "w");
    const auto& game = fuzz::game_folder();
    FuzzedDataProvider input(data, size);
    const auto names_size = input.ConsumeIntegralInRange<std::size_t>(0, 1023);
    const bool tonnage_missing = (input.ConsumeIntegral<std::uint8_t>() & 1) != 0;
    const fuzz::Bytes names = input.ConsumeBytes<std::uint8_t>(names_size);
    const fuzz::Bytes tonnage = input.ConsumeRemainingBytes<std::uint8_t>();
    game.put("RACE.NM", names);
    if (tonnage_missing) {
        game.remove("TONS.HST");
    } else {
        game.put("TONS.HST", tonnage);
    }
    game.remove("TONS.LOG");
    const fuzz::GameFolder::Inside inside(game);

    // No keyboard on /dev/null, so a failure would end at once with status 1.
    console::PlainBackend backend(nowhere, -1);
    console::Console con(backend);
    const auto status = fuzz::run(con, [&] { tons::run_tons(con, game.directory()); });

    if (tonnage_missing) {
        fuzz::check(status == 1, "a missing TONS.HST did not end with status 1");
        fuzz::check(!game.exists("TONS.LOG"), "TONS.LOG was written without TONS.HST");
        return 0;
    }
    fuzz::check(status == 0, "the score board did not end with status 0");
    const auto log = game.read("TONS.LOG");
    fuzz::check(log.has_value(), "TONS.LOG was not written");
    const auto lines = log_lines(*log);
    fuzz::check(lines.size() == 12 && lines[0] == tons::table_header, "TONS.LOG is no table of twelve lines");
    for (std::size_t race = 1; race <= 11; ++race) {
        const std::string& line = lines[race];
        std::string adjective;
        for (std::size_t i = 0; i < 12; ++i) {
            const std::size_t at = 550 + (race - 1) * 12 + i;
            const std::uint8_t b = at < names.size() ? names[at] : 0;
            adjective += (b < 12 || b > 127) ? ' ' : static_cast<char>(b);
        }
        std::string total = text::number_text(stored_value(tonnage, (race - 1) * 4));
        if (total.front() == ' ') total.erase(0, 1);
        total.resize(9, ' ');
        const std::string expected =
            adjective + " : " + total + "    :    " + text::number_text(stored_value(tonnage, 44 + (race - 1) * 4));
        fuzz::check(line == expected, "a race line does not show its stored adjective and tons");
    }
    fuzz::check(game.other_files({"RACE.NM", "TONS.HST", "TONS.LOG"}).empty(), "a save left a file behind");
    return 0;
}
