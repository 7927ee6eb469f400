// quorvine fed any keys, from the sample RACE.NM or none: the welcome
// screen, the race list, the three line entries of a rename, save and quit.
// RACE.NM changes only by S or s, and then holds 682 bytes.
//
// Input: the first byte says whether RACE.NM is there at the start (bit 0
// set: missing); the rest are keys as fuzz::decode_keys reads them.

#include "fuzz_support.hpp"
#include "quorvine/name_editor.hpp"

namespace {

// Room for a few entries beyond the 255-character limit, no more.
constexpr std::size_t longest_script = 1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Bytes sample_names = fuzz::sample_file("RACE.NM");
    if (size == 0) return 0;
    const auto& game = fuzz::game_folder();
    const bool names_missing = (data[0] & 1) != 0;
    if (names_missing) {
        game.remove("RACE.NM");
    } else {
        game.put("RACE.NM", sample_names);
    }
    const fuzz::GameFolder::Inside inside(game);

    const auto keys = fuzz::decode_keys(data + 1, size - 1, longest_script);
    console::ScriptedBackend backend(keys);
    backend.set_keyboard(false);
    console::Console con(backend);
    const auto status = fuzz::run(con, [&] { quorvine::run_quorvine(con, game.directory()); });
    fuzz::check(!status || *status == 0, "quorvine ended with a failure");

    // Nothing follows the key that ends the program, so it is the last one taken.
    const std::size_t taken = keys.size() - backend.keys_left();
    const bool saved = status && taken > 0 && (keys[taken - 1] == "S" || keys[taken - 1] == "s");
    const auto names = game.read("RACE.NM");
    fuzz::check(names.has_value(), "RACE.NM is missing after a run");
    if (saved) {
        fuzz::check(names->size() == race_names::file_size, "the saved RACE.NM has a wrong size");
    } else {
        // A missing file is created empty at the start and stays so.
        fuzz::check(*names == (names_missing ? fuzz::Bytes{} : sample_names), "RACE.NM changed without S");
    }
    fuzz::check(game.other_files({"RACE.NM"}).empty(), "a save left a file behind");
    return 0;
}
