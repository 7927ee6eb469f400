// The key loop of kelvard fed any keys, from the sample game directory:
// pages, lines, the yes/no and number entries, defaults, save and cancel.
// Nothing may be written before S; after S, KELVARD.HST holds the record
// and CONFIG.TXT reports exactly that record.
//
// Input: the first byte says what the game directory starts with (bit 0
// set: no KELVARD.HST, bit 1 set: no RACE.NM); the rest are keys as
// fuzz::decode_keys reads them.

#include "fuzz_support.hpp"
#include "kelvard/editor.hpp"

namespace {

// Every state is a few dozen keys away; a longer script would only redraw
// pages again and slow the run.
constexpr std::size_t longest_script = 300;

/// CONFIG.TXT as write_settings_report makes it from the record now in KELVARD.HST.
fuzz::Bytes report_of_saved_record(const files::GameDirectory& directory) {
    console::ScriptedBackend backend;
    console::Console con(backend);
    kelvard::Editor e{con, directory, {}};
    kelvard::load_host_config(e.config, directory);
    fuzz::Bytes report;
    for (const std::string& line : kelvard::settings_report_lines(e)) {
        report.insert(report.end(), line.begin(), line.end());
        report.push_back(10);
        report.push_back(13);
    }
    return report;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Bytes sample_record = fuzz::sample_file("KELVARD.HST");
    static const fuzz::Bytes sample_names = fuzz::sample_file("RACE.NM");
    if (size == 0) return 0;
    const auto& game = fuzz::game_folder();
    const bool record_missing = (data[0] & 1) != 0;
    const bool names_missing = (data[0] & 2) != 0;
    if (record_missing) {
        game.remove("KELVARD.HST");
    } else {
        game.put("KELVARD.HST", sample_record);
    }
    if (names_missing) {
        game.remove("RACE.NM");
    } else {
        game.put("RACE.NM", sample_names);
    }
    game.remove("CONFIG.TXT");
    const fuzz::GameFolder::Inside inside(game);

    console::ScriptedBackend backend(fuzz::decode_keys(data + 1, size - 1, longest_script));
    backend.set_keyboard(false);
    console::Console con(backend);
    const auto status = fuzz::run(con, [&] { kelvard::run_kelvard(con, game.directory()); });
    fuzz::check(!status || *status == 0, "kelvard ended with a failure");

    const auto record = game.read("KELVARD.HST");
    if (!game.exists("CONFIG.TXT")) {
        // Cancelled, or still in the page view: KELVARD.HST as it was.
        fuzz::check(record_missing ? !record : record == sample_record, "KELVARD.HST changed without S");
    } else {
        fuzz::check(status == 0, "CONFIG.TXT was written by a program still running");
        fuzz::check(record && record->size() == kelvard::record_size, "the saved KELVARD.HST has a wrong size");
        fuzz::check(game.read("CONFIG.TXT") == report_of_saved_record(game.directory()),
                    "CONFIG.TXT does not report the saved record");
    }
    fuzz::check(game.other_files({"KELVARD.HST", "RACE.NM", "CONFIG.TXT"}).empty(), "a save left a file behind");
    return 0;
}
