// KELVARD.HST of any bytes (and RACE.NM of any bytes): the record loaded,
// every line of the eleven pages drawn, the settings report made and
// written, the record saved and found whole on disk.
//
// Input: RACE.NM first, as many bytes as the last two bytes of the input
// say (little-endian, at most 1023); everything between is KELVARD.HST.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "fuzz_support.hpp"
#include "kelvard/editor.hpp"
#include "kelvard/report.hpp"

namespace {

constexpr std::size_t report_lines = 167;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& game = fuzz::game_folder();
    FuzzedDataProvider input(data, size);
    const auto names_size = input.ConsumeIntegralInRange<std::size_t>(0, 1023);
    const fuzz::Bytes names = input.ConsumeBytes<std::uint8_t>(names_size);
    const fuzz::Bytes record = input.ConsumeRemainingBytes<std::uint8_t>();
    game.put("RACE.NM", names);
    game.put("KELVARD.HST", record);
    game.remove("CONFIG.TXT");
    game.remove("KELVARD.BAK");
    const fuzz::GameFolder::Inside inside(game);

    console::ScriptedBackend backend;
    backend.set_keyboard(false);
    console::Console con(backend);
    kelvard::Editor e{con, game.directory(), {}};
    e.remembered_line.fill(1);
    kelvard::load_host_config(e.config, e.directory);
    // The record is the file's first 336 bytes, zeros past a short file's end.
    for (std::size_t i = 0; i < kelvard::record_size; ++i)
        fuzz::check(e.config.bytes[i] == (i < record.size() ? record[i] : 0), "record differs from KELVARD.HST");

    // All 146 lines of the eleven pages, each on its own row as the page view puts it.
    for (int p = 1; p <= kelvard::page_count; ++p) {
        e.current_page = p;
        for (int line = 1; line <= e.line_count(); ++line) kelvard::draw_line(e, line, line == 1);
    }
    // Row 25, the help bar's, is never written by a line of a page.
    fuzz::check(con.screen().row_text(25) == std::string(80, ' '), "a page line wrote on row 25");

    fuzz::check(!kelvard::write_settings_report(e.config, e.directory), "a readable RACE.NM gave blank names");
    // Race names are cleaned of bytes below 12, so only the line ends hold a 10.
    const auto report = game.read("CONFIG.TXT");
    fuzz::check(report && fuzz::count_byte(*report, 10) == report_lines, "CONFIG.TXT does not hold 167 lines");

    // Saving writes the 336 bytes and keeps a longer file's tail.
    kelvard::save_host_config(e.config, e.directory);
    const auto saved = game.read("KELVARD.HST");
    fuzz::check(saved && saved->size() == std::max(record.size(), kelvard::record_size),
                "KELVARD.HST has a wrong size");
    fuzz::check(std::equal(e.config.bytes.begin(), e.config.bytes.end(), saved->begin()),
                "KELVARD.HST lost the record");
    fuzz::check(std::equal(saved->begin() + kelvard::record_size, saved->end(),
                           record.begin() + static_cast<std::ptrdiff_t>(std::min(record.size(), kelvard::record_size))),
                "KELVARD.HST lost its tail");
    fuzz::check(game.read("KELVARD.BAK") == record, "KELVARD.BAK is not the record the save replaced");
    fuzz::check(game.other_files({"RACE.NM", "KELVARD.HST", "CONFIG.TXT", "KELVARD.BAK"}).empty(),
                "a save left a file behind");
    return 0;
}
