// An --apply file of any bytes, given to kelvard or quorvine on the sample
// game: a refused file changes no file and tells only printable lines; an
// accepted one stores values within their limits (kelvard) or names that
// --list shows back as they were given (quorvine).
//
// Input: the first byte chooses the program (even kelvard, odd quorvine);
// the rest is the file, read as standard input ("--apply -").

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "base/shell_quote.hpp"
#include "fuzz_support.hpp"
#include "kelvard/script.hpp"
#include "kelvard/settings.hpp"
#include "quorvine/script.hpp"
#include "race_names/race_names.hpp"
#include "script/utf8.hpp"

namespace {

const std::vector<std::string_view> game_files = {"KELVARD.HST", "RACE.NM", "CONFIG.TXT", "KELVARD.BAK", "RACE.BAK"};

/// Fault lines name the program and carry no byte a terminal acts on,
/// nor a character that reorders the line.
void check_fault_lines(const std::string& err, std::string_view program) {
    fuzz::check(!err.empty() && err.back() == '\n', "a refusal told nothing");
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        fuzz::check(line.rfind(std::string(program) + ": ", 0) == 0, "a fault line does not name the program");
        fuzz::check(base::is_safe_to_show(line), "a fault line holds a control or is not UTF-8");
    }
}

/// Standard input holding `text`: a descriptor on a file in memory,
/// closed at the end of its scope.
class Input {
public:
    explicit Input(const std::string& text) : fd_(::memfd_create("input", MFD_CLOEXEC)) {
        fuzz::check(fd_ >= 0 && ::write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                        ::lseek(fd_, 0, SEEK_SET) == 0,
                    "no input in memory");
    }
    ~Input() { ::close(fd_); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    [[nodiscard]] int fd() const { return fd_; }

private:
    int fd_;
};

std::map<std::string_view, fuzz::Bytes> snapshot(const fuzz::GameFolder& game) {
    std::map<std::string_view, fuzz::Bytes> files;
    for (auto name : game_files) files[name] = game.read(name).value_or(fuzz::Bytes{});
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const fuzz::Bytes record = fuzz::sample_file("KELVARD.HST");
    static const fuzz::Bytes names = fuzz::sample_file("RACE.NM");
    const auto& game = fuzz::game_folder();
    game.put("KELVARD.HST", record);
    game.put("RACE.NM", names);
    game.remove("CONFIG.TXT");
    game.remove("KELVARD.BAK");
    game.remove("RACE.BAK");
    const fuzz::GameFolder::Inside inside(game);
    const bool for_kelvard = data[0] % 2 == 0;
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto before = snapshot(game);

    const Input in(file);
    std::ostringstream out, err;
    const script::Change apply{script::Change::Source::apply, "-"};
    const int status = for_kelvard ? kelvard::run_script({.changes = {apply}}, game.directory(), in.fd(), out, err)
                                   : quorvine::run_script({.changes = {apply}}, game.directory(), in.fd(), out, err);
    fuzz::check(status == 0 || status == 2, "an apply file ended otherwise than accepted or refused");
    fuzz::check(out.str().empty(), "a change printed something");
    fuzz::check(game.other_files(game_files).empty(), "a change left a file behind");
    if (status == 2) {
        check_fault_lines(err.str(), for_kelvard ? "kelvard" : "quorvine");
        fuzz::check(snapshot(game) == before, "a refused change wrote a file");
        return 0;
    }
    fuzz::check(err.str().empty(), "an accepted change told a fault");

    if (for_kelvard) {
        kelvard::HostConfig old_record, saved;
        std::copy_n(record.begin(), kelvard::record_size, old_record.bytes.begin());
        kelvard::load_host_config(saved, game.directory());
        for (const kelvard::Setting& s : kelvard::settings()) {
            const auto value = saved.get(s.word);
            fuzz::check(value == old_record.get(s.word) || (value >= s.lower && value <= s.upper),
                        "a setting was stored outside its limits");
        }
        fuzz::check(game.exists("CONFIG.TXT"), "an accepted change wrote no CONFIG.TXT");
        return 0;
    }

    // Every name stored lists back as UTF-8 that a second apply accepts.
    std::ostringstream listed, list_err;
    fuzz::check(quorvine::run_script({.list = true}, game.directory(), in.fd(), listed, list_err) == 0, "no list");
    fuzz::check(script::decode_utf8(listed.str()).has_value(), "the list is not UTF-8");
    const auto saved = game.read("RACE.NM");
    fuzz::check(saved && saved->size() == std::max(names.size(), race_names::file_size), "RACE.NM has a wrong size");
    const Input again(listed.str());
    std::ostringstream none, again_err;
    fuzz::check(quorvine::run_script({.changes = {apply}}, game.directory(), again.fd(), none, again_err) == 0,
                "the list of accepted names is refused");
    fuzz::check(game.read("RACE.NM") == saved, "applying the list changed RACE.NM");
    return 0;
}
