#pragma once
// The three saves (kelvard S: KELVARD.HST then CONFIG.TXT; quorvine S:
// RACE.NM; tons: TONS.LOG), each run in a fresh game directory with a fault
// plan that starts counting when the save starts, and what they leave.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"
#include "files/io.hpp"
#include "kelvard/report.hpp"
#include "tests/kelvard/kelvard_fixture.hpp"
#include "tests/quorvine/quorvine_fixture.hpp"
#include "tests/support/golden.hpp"
#include "tests/tons/tons_fixture.hpp"

namespace faults {

namespace fs = std::filesystem;
namespace io = files::io;
using test::Bytes;

/// The files of a folder by name, with their bytes.
using Files = std::map<std::string, Bytes>;

inline Files snapshot(const fs::path& folder) {
    Files files;
    for (const auto& name : test::folder_entries(folder)) files[name] = test::read_file(folder / name);
    return files;
}

/// What a run left besides its files.
struct SaveRun {
    std::optional<int> status;  ///< nothing when it still waited for a key
    std::string errors;         ///< standard error
    std::vector<std::string> rows;
    Files before;                 ///< the folder as the save found it
    std::vector<io::Call> calls;  ///< the calls of the save
};

/// Hands out the scripted keys and, with the key that starts the save, takes
/// a snapshot of the folder and sets the fault plan: the plan then counts
/// the calls of the save alone.
class SaveKeyBackend : public console::ScriptedBackend {
public:
    SaveKeyBackend(std::string save_key, std::function<void()> at_save)
        : save_key_(std::move(save_key)), at_save_(std::move(at_save)) {}

    std::optional<std::string> next_key(std::optional<console::Milliseconds> timeout) override {
        auto key = ScriptedBackend::next_key(timeout);
        if (!saving_ && key == save_key_) {
            saving_ = true;
            at_save_();
        }
        return key;
    }
    [[nodiscard]] bool saving() const { return saving_; }

private:
    std::string save_key_;
    std::function<void()> at_save_;
    bool saving_ = false;
};

/// Runs an editor on a scripted console: the keys end with the save key and
/// one more key for the failure stop's "Hit any key".
template <typename Program>
SaveRun run_editor(std::string_view name, const fs::path& folder, const io::FaultPlan& plan, std::string_view keys,
                   Program program) {
    SaveRun run;
    std::optional<io::FaultScope> faults;
    SaveKeyBackend backend("S", [&] {
        run.before = snapshot(folder);
        faults.emplace(plan);
    });
    backend.add_script(keys);
    console::Console con(backend);
    testing::internal::CaptureStderr();
    try {
        run.status = console::run_program(con, name, [&] { program(con); });
    } catch (const console::ScriptExhausted&) {
    }
    run.errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(backend.saving()) << "the save key was never read";
    run.rows = test::screen_rows(con.screen());
    if (faults) run.calls = faults->calls();
    return run;
}

enum class Start { old_files, no_files };

inline void PrintTo(Start start, std::ostream* out) { *out << (start == Start::old_files ? "old files" : "no files"); }

/// A file a save replaces and where the file it replaces is kept.
struct Backup {
    std::string file;
    std::string kept_as;
};

/// One save path: the game directory it starts from, how it runs, and the
/// content each file it writes must have when the save went through.
struct SavePath {
    std::string name;
    std::vector<std::string> written;  ///< in the order the save writes them
    std::vector<Backup> backups;       ///< the files a save keeps when it replaces them
    /// Race name lookups whose failure gives an empty name instead of
    /// ending the program (kelvard's report, so that a save is never lost to
    /// a RACE.NM that cannot be read).
    bool lookups_give_blank_names = false;
    std::function<void(const fs::path&, Start)> set_up;
    std::function<SaveRun(const fs::path&, const io::FaultPlan&)> run;
    /// The new content of a written file; `blank_lookups` are the 0-based
    /// race name lookups that failed.
    std::function<Bytes(const std::string&, Start, const std::set<int>& blank_lookups)> new_content;
};

// kelvard: an old record with its own values and a tail past the 336 bytes,
// which the save keeps; D then S saves the defaults.
inline Bytes old_record() {
    Bytes bytes(356);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 % 251);
    return bytes;
}

inline std::vector<std::string> split_report(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\n\r", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

/// CONFIG.TXT of the defaults with the sample race names, and the same
/// report with no name at all: the lines where they differ are the race
/// lines, one per lookup, in the order of the lookups.
struct Reports {
    std::vector<std::string> named;
    std::vector<std::string> unnamed;
    std::vector<std::size_t> race_lines;
};

inline SaveRun run_kelvard(const fs::path& folder, const io::FaultPlan& plan) {
    const auto directory = files::GameDirectory::from_typed(folder.string());
    return run_editor("kelvard", folder, plan, "DS ",
                      [&](console::Console& con) { kelvard::run_kelvard(con, directory); });
}

inline const Reports& kelvard_reports() {
    static const Reports reports = [] {
        Reports r;
        std::ifstream in(test::fixture_path("kelvard/config_defaults.txt"), std::ios::binary);
        r.named = split_report(std::string(std::istreambuf_iterator<char>(in), {}));
        test::TempDir dir;
        test::write_file(dir / "RACE.NM", Bytes(race_names::file_size, ' '));
        EXPECT_EQ(run_kelvard(dir.path(), {}).status, 0);
        r.unnamed = split_report(test::read_text(dir / "CONFIG.TXT"));
        EXPECT_EQ(r.named.size(), r.unnamed.size());
        for (std::size_t i = 0; i < r.named.size() && i < r.unnamed.size(); ++i)
            if (r.named[i] != r.unnamed[i]) r.race_lines.push_back(i);
        EXPECT_EQ(r.race_lines.size(), 55u) << "five blocks of eleven races";
        return r;
    }();
    return reports;
}

inline Bytes kelvard_new(const std::string& file, Start start, const std::set<int>& blank_lookups) {
    if (file == "KELVARD.HST") {
        // The defaults leave the per-race tables' element 0 as loaded, and
        // the save keeps the tail.
        kelvard::HostConfig config;
        const Bytes old = start == Start::old_files ? old_record() : Bytes(config.bytes.size(), 0);
        std::copy_n(old.begin(), config.bytes.size(), config.bytes.begin());
        kelvard::reset_host_config(config);
        Bytes record(config.bytes.begin(), config.bytes.end());
        record.insert(record.end(), old.begin() + static_cast<std::ptrdiff_t>(config.bytes.size()), old.end());
        return record;
    }
    const Reports& reports = kelvard_reports();
    std::string text;
    for (std::size_t i = 0; i < reports.named.size(); ++i) {
        bool blank = false;
        for (int k : blank_lookups) blank = blank || reports.race_lines.at(static_cast<std::size_t>(k)) == i;
        text += (blank ? reports.unnamed[i] : reports.named[i]) + "\n\r";
    }
    return Bytes(text.begin(), text.end());
}

// quorvine: race 1 renamed; an old file has a tail past the 682 bytes.
inline const std::string renamed_race[3] = {"The Amber Remnant", "Remnants", "Remnant"};

inline Bytes old_names() {
    Bytes bytes = test::bytes_of(test::sample_names());
    for (std::uint8_t b = 0; b < 10; ++b) bytes.push_back(static_cast<std::uint8_t>(240 + b));
    return bytes;
}

inline Bytes quorvine_new(const std::string&, Start start, const std::set<int>&) {
    // Without a RACE.NM the editor starts from an empty one: zeros but race 1.
    race_names::NameTable table;
    if (start == Start::old_files) table = test::sample_names();
    table.set_field(1, race_names::NameForm::long_name, renamed_race[0]);
    table.set_field(1, race_names::NameForm::plural, renamed_race[1]);
    table.set_field(1, race_names::NameForm::adjective, renamed_race[2]);
    Bytes bytes = test::bytes_of(table);
    if (start == Start::old_files) {
        const Bytes old = old_names();
        bytes.insert(bytes.end(), old.begin() + 682, old.end());
    }
    return bytes;
}

inline SaveRun run_quorvine(const fs::path& folder, const io::FaultPlan& plan) {
    const auto directory = files::GameDirectory::from_typed(folder.string());
    const std::string keys =
        "x1" + renamed_race[0] + "<Enter>" + renamed_race[1] + "<Enter>" + renamed_race[2] + "<Enter>S ";
    return run_editor("quorvine", folder, plan, keys,
                      [&](console::Console& con) { quorvine::run_quorvine(con, directory); });
}

// tons: the whole run is the save; TONS.HST and RACE.NM are read during it.
inline SaveRun run_tons(const fs::path& folder, const io::FaultPlan& plan) {
    SaveRun run;
    run.before = snapshot(folder);
    const io::FaultScope faults(plan);
    testing::internal::CaptureStderr();
    const tons_test::Outcome outcome = tons_test::run_tons(files::GameDirectory::from_typed(folder.string()));
    run.errors = testing::internal::GetCapturedStderr();
    run.status = outcome.status;
    run.rows = test::screen_rows(outcome.screen);
    run.calls = faults.calls();
    return run;
}

inline const std::vector<SavePath>& save_paths() {
    static const std::vector<SavePath> paths = {
        {"kelvard",
         {"KELVARD.HST", "CONFIG.TXT"},
         {{"KELVARD.HST", "KELVARD.BAK"}},
         true,
         [](const fs::path& folder, Start start) {
             test::write_file(folder / "RACE.NM", test::bytes_of(test::sample_race_names()));
             if (start == Start::no_files) return;
             test::write_file(folder / "KELVARD.HST", old_record());
             test::write_file(folder / "CONFIG.TXT", "an older report\n\r");
         },
         run_kelvard,
         kelvard_new},
        {"quorvine",
         {"RACE.NM"},
         {{"RACE.NM", "RACE.BAK"}},
         false,
         [](const fs::path& folder, Start start) {
             if (start == Start::old_files) test::write_file(folder / "RACE.NM", old_names());
         },
         run_quorvine,
         quorvine_new},
        {"tons",
         {"TONS.LOG"},
         {},
         false,
         [](const fs::path& folder, Start start) {
             tons_test::make_game(folder,
                                  tons_test::tonnage_file(tons_test::sample_totals, tons_test::sample_this_turn));
             if (start == Start::old_files) test::write_file(folder / "TONS.LOG", "an older table\r\n");
         },
         run_tons,
         [](const std::string&, Start, const std::set<int>&) { return tons_test::log_bytes(tons_test::sample_table); }},
    };
    return paths;
}

/// Stands for the calls of the game directory's lock: the save goes on
/// without the lock when they fail.
inline const std::string lock_calls = "(lock)";

/// The data file each call works on: the file itself, its temporary file
/// (".<file>.<number>.tmp"), or the folder flushed right after the rename
/// onto it; lock_calls for the folder opened and locked for the save.
inline std::vector<std::string> files_of(const std::vector<io::Call>& calls, const fs::path& folder) {
    std::vector<std::string> files;
    std::string last_renamed;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const io::Call& call = calls[i];
        std::error_code ec;
        std::string file;
        if (call.kind == io::Kind::lock) {
            file = lock_calls;
        } else if (fs::equivalent(call.path, folder, ec)) {
            const bool after_rename = i > 0 && calls[i - 1].kind == io::Kind::rename && calls[i - 1].error == 0;
            file = call.kind == io::Kind::open && !after_rename ? lock_calls : last_renamed;
        } else {
            file = fs::path(call.path).filename().string();
            if (file.starts_with(".") && file.ends_with(".tmp"))
                file = file.substr(1, file.rfind('.', file.size() - 5) - 1);
        }
        if (call.kind == io::Kind::rename) last_renamed = file;
        files.push_back(file);
    }
    return files;
}

inline bool is_folder_open(const io::Call& call) {
    return call.kind == io::Kind::open && (call.flags & O_DIRECTORY) != 0 && (call.flags & O_TMPFILE) != O_TMPFILE;
}

/// "open", "write", ... for messages.
inline std::string kind_name(io::Kind kind) {
    static const char* names[] = {"open",  "write", "copy",        "seek",   "truncate", "fsync",
                                  "close", "link",  "rename onto", "unlink", "lock"};
    return names[static_cast<int>(kind)];
}

}  // namespace faults
