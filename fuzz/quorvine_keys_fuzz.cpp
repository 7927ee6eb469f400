// quorvine fed any keys, from the sample RACE.NM or none: the welcome
// screen, the race list, the three line entries of a rename, save and quit.
// RACE.NM changes only by S or s, and then holds 682 bytes: the names
// that the race list showed when the key was pressed.
//
// Input: the first byte says whether RACE.NM is there at the start (bit 0
// set: missing); the rest are keys as fuzz::decode_keys reads them.

#include <utility>

#include "fuzz_support.hpp"
#include "quorvine/name_editor.hpp"

namespace {

// Room for an entry beyond the 255-character limit and a few more, no more.
constexpr std::size_t longest_script = 600;

/// Scripted keys that keep the race rows (4 to 14) of the screen as they
/// stood when S or s was taken: the last such key ends the program, so
/// they are the list the operator saw when saving.
class SaveWatchingBackend : public console::ScriptedBackend {
public:
    using ScriptedBackend::ScriptedBackend;

    void watch(const console::Screen& screen) { screen_ = &screen; }
    [[nodiscard]] const std::vector<std::string>& rows_at_save() const { return rows_; }

    std::optional<std::string> next_key(std::optional<console::Milliseconds> timeout) override {
        auto key = ScriptedBackend::next_key(timeout);
        if (key && (*key == "S" || *key == "s")) {
            rows_.clear();
            for (int row = 4; row <= 14; ++row) rows_.push_back(screen_->row_text(row));
        }
        return key;
    }

private:
    const console::Screen* screen_ = nullptr;
    std::vector<std::string> rows_;
};

/// Whether RACE.NM holds the fields as the list rows show them: long name
/// in columns 6-35, plural 37-56, adjective 58-69.
bool matches_list(const fuzz::Bytes& names, const std::vector<std::string>& rows) {
    using race_names::NameForm;
    for (int race = 1; race <= race_names::race_count; ++race) {
        const std::string& row = rows[static_cast<std::size_t>(race - 1)];
        for (auto [form, column] :
             {std::pair{NameForm::long_name, 6}, {NameForm::plural, 37}, {NameForm::adjective, 58}}) {
            const auto& layout = race_names::layouts[static_cast<std::size_t>(form)];
            const auto at = static_cast<std::size_t>(layout.first_position - 1) + (race - 1) * layout.width;
            if (row.compare(static_cast<std::size_t>(column - 1), layout.width,
                            std::string(names.begin() + at, names.begin() + at + layout.width)) != 0)
                return false;
        }
    }
    return true;
}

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
    game.remove("RACE.BAK");
    const fuzz::GameFolder::Inside inside(game);

    const auto keys = fuzz::decode_keys(data + 1, size - 1, longest_script);
    SaveWatchingBackend backend(keys);
    backend.set_keyboard(false);
    console::Console con(backend);
    backend.watch(con.screen());
    const auto status = fuzz::run(con, [&] { quorvine::run_quorvine(con, game.directory()); });
    fuzz::check(!status || *status == 0, "quorvine ended with a failure");

    // Nothing follows the key that ends the program, so it is the last one taken.
    const std::size_t taken = keys.size() - backend.keys_left();
    const bool saved = status && taken > 0 && (keys[taken - 1] == "S" || keys[taken - 1] == "s");
    const auto names = game.read("RACE.NM");
    fuzz::check(names.has_value(), "RACE.NM is missing after a run");
    if (saved) {
        fuzz::check(names->size() == race_names::file_size, "the saved RACE.NM has a wrong size");
        fuzz::check(matches_list(*names, backend.rows_at_save()), "RACE.NM does not hold the names the list showed");
        // The file replaced: the sample, or the empty one made at the start.
        fuzz::check(game.read("RACE.BAK") == (names_missing ? fuzz::Bytes{} : sample_names),
                    "RACE.BAK is not the file the save replaced");
    } else {
        // A missing file is created empty at the start and stays so.
        fuzz::check(*names == (names_missing ? fuzz::Bytes{} : sample_names), "RACE.NM changed without S");
    }
    fuzz::check(game.other_files({"RACE.NM", "RACE.BAK"}).empty(), "a save left a file behind");
    return 0;
}
