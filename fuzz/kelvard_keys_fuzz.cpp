// The key loop of kelvard fed any keys, from the sample game directory:
// pages, lines, the yes/no and number entries, the help panel and the
// search, defaults, save and cancel.
// Nothing may be written before S; after S, KELVARD.HST holds only values
// that D or Enter can store, and CONFIG.TXT reports exactly that record.
//
// Input: the first byte says what the game directory starts with (bit 0
// set: no KELVARD.HST, bit 1 set: no RACE.NM); the rest are keys as
// fuzz::decode_keys reads them.

#include <algorithm>
#include <array>

#include "fuzz_support.hpp"
#include "kelvard/editor.hpp"
#include "kelvard/report.hpp"

namespace {

// Every state is a few dozen keys away; a longer script would only redraw
// pages again and slow the run.
constexpr std::size_t longest_script = 300;

constexpr std::string_view help_bar =
    " <D>efaults  <Arrow keys> <Enter> <Page Up> <Page Down> <S>ave <C>ancel         ";

/// What a save may leave in a word that a line of the pages shows: its
/// default (D), or what Enter stores on that line.
struct Editable {
    kelvard::Word word;
    std::int32_t fallback;
    bool yes_no;
    std::int32_t lower;
    std::int32_t upper;
};

/// The default of every word of the record, by offset.
std::array<std::int32_t, kelvard::record_size> defaults_by_offset() {
    using kelvard::FieldType;
    std::array<std::int32_t, kelvard::record_size> d{};
    for (const kelvard::Field& f : kelvard::fields) {
        if (f.type == FieldType::per_race) {
            for (int race = 1; race <= 11; ++race) d[kelvard::word(f.name, race).offset] = f.defaults[race];
        } else if (f.type == FieldType::minerals) {
            for (int m = 0; m < 4; ++m) d[kelvard::word(f.name, m).offset] = f.defaults[m];
        } else {
            d[f.offset] = f.defaults[0];
        }
    }
    return d;
}

/// Every word the 146 lines show, from the page catalogue.
const std::vector<Editable>& editable_words() {
    static const std::vector<Editable> table = [] {
        const auto defaults = defaults_by_offset();
        std::vector<Editable> t;
        auto add = [&](kelvard::Word w, std::int32_t lower, std::int32_t upper) {
            t.push_back({w, defaults[w.offset], w.type == kelvard::FieldType::flag, lower, upper});
        };
        for (const kelvard::Setting& s : kelvard::settings()) add(s.word, s.lower, s.upper);
        return t;
    }();
    return table;
}

/// Whether a save changed words only to their defaults or to what Enter
/// stores (within the line's limits; 0 or 1 for a yes/no), and left alone
/// the bytes no line shows (element 0 of each per-race table).
bool only_editable_changes(const kelvard::HostConfig& before, const kelvard::HostConfig& after) {
    std::array<bool, kelvard::record_size> shown{};
    for (const Editable& e : editable_words()) {
        const int width = e.word.type == kelvard::FieldType::i32 ? 4 : 2;
        for (int i = 0; i < width; ++i) shown[e.word.offset + static_cast<std::size_t>(i)] = true;
        const std::int32_t v = after.get(e.word);
        if (v == before.get(e.word) || v == e.fallback) continue;
        if (e.yes_no ? (v == 0 || v == 1) : (v >= e.lower && v <= e.upper)) continue;
        return false;
    }
    for (std::size_t i = 0; i < kelvard::record_size; ++i) {
        if (!shown[i] && before.bytes[i] != after.bytes[i]) return false;
    }
    return true;
}

kelvard::HostConfig config_of(const fuzz::Bytes& bytes) {
    kelvard::HostConfig config;
    std::copy_n(bytes.begin(), std::min(bytes.size(), kelvard::record_size), config.bytes.begin());
    return config;
}

/// CONFIG.TXT as write_settings_report makes it from the record now in KELVARD.HST.
fuzz::Bytes report_of_saved_record(const files::GameDirectory& directory) {
    kelvard::HostConfig config;
    kelvard::load_host_config(config, directory);
    fuzz::Bytes report;
    for (const kelvard::ReportLine& line : kelvard::settings_report(config, directory).lines) {
        report.insert(report.end(), line.text.begin(), line.text.end());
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
    game.remove("KELVARD.BAK");
    const fuzz::GameFolder::Inside inside(game);

    console::ScriptedBackend backend(fuzz::decode_keys(data + 1, size - 1, longest_script));
    backend.set_keyboard(false);
    console::Console con(backend);
    const auto status = fuzz::run(con, [&] { kelvard::run_kelvard(con, game.directory()); });
    fuzz::check(!status || *status == 0, "kelvard ended with a failure");
    if (!status) {
        // Whatever the keys did, row 25 never scrolls and holds the help bar.
        fuzz::check(con.screen().row_text(25) == help_bar && con.screen().row_colours(25) == "14/2*80",
                    "the help bar left row 25");
    }

    const auto record = game.read("KELVARD.HST");
    if (!game.exists("CONFIG.TXT")) {
        // Cancelled, or still in the page view: KELVARD.HST as it was.
        fuzz::check(record_missing ? !record : record == sample_record, "KELVARD.HST changed without S");
    } else {
        fuzz::check(status == 0, "CONFIG.TXT was written by a program still running");
        fuzz::check(record && record->size() == kelvard::record_size, "the saved KELVARD.HST has a wrong size");
        fuzz::check(
            only_editable_changes(config_of(record_missing ? fuzz::Bytes{} : sample_record), config_of(*record)),
            "the saved KELVARD.HST holds a value that neither D nor Enter gives");
        fuzz::check(game.read("CONFIG.TXT") == report_of_saved_record(game.directory()),
                    "CONFIG.TXT does not report the saved record");
        fuzz::check(record_missing ? !game.exists("KELVARD.BAK") : game.read("KELVARD.BAK") == sample_record,
                    "KELVARD.BAK is not the record the save replaced");
    }
    fuzz::check(game.other_files({"KELVARD.HST", "RACE.NM", "CONFIG.TXT", "KELVARD.BAK"}).empty(),
                "a save left a file behind");
    return 0;
}
