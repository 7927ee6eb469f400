// The scripting options of quorvine: --list and --json read RACE.NM and
// never write; --set and --apply check every change first and then save
// RACE.NM as S does, or with --dry-run tell what they would change;
// --restore puts RACE.BAK back.

#include "quorvine/script.hpp"

#include <array>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <ostream>

#include "base/shell_quote.hpp"
#include "files/byte_file.hpp"
#include "files/directory_lock.hpp"
#include "files/file_failure.hpp"
#include "race_names/race_names.hpp"
#include "script/failure_line.hpp"
#include "script/lock_wait.hpp"
#include "script/utf8.hpp"
#include "text/blanks.hpp"
#include "text/cp437.hpp"

namespace quorvine {

namespace {

constexpr std::string_view program_name = "quorvine";

/// The host's settings record: a folder that holds it is a game, though
/// its races may have no names yet.
constexpr std::string_view record_file_name = "KELVARD.HST";

using race_names::NameForm;

/// The fields of a race by the names scripts give them, in the order of
/// --list and of the file.
struct NamedField {
    std::string_view name;
    NameForm form;
};
constexpr std::array<NamedField, 3> named_fields = {{
    {"long", NameForm::long_name},
    {"short", NameForm::plural},
    {"adjective", NameForm::adjective},
}};

std::size_t width_of(NameForm form) { return race_names::layouts[static_cast<std::size_t>(form)].width; }

/// One field to store: the race, the field, and its bytes.
struct FieldChange {
    int race;
    NameForm form;
    std::string bytes;
};

/// The race of a text "1" to "11"; 0 for anything else.
int race_of(std::string_view text) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    const int race = std::stoi(std::string(text));
    return race >= 1 && race <= race_names::race_count ? race : 0;
}

/// Checks one field's text and keeps the change, or adds the fault.
void check_field(const script::ScriptLine& line, int race, NameForm form, std::string_view field_name,
                 std::string_view text, std::vector<FieldChange>& changes, script::Faults& faults) {
    const std::string subject = std::to_string(race) + "." + std::string(field_name);
    auto bytes = field_bytes(text, width_of(form));
    if (const auto* refusal = std::get_if<Refusal>(&bytes))
        faults.add(line.where, subject, refusal->reason);
    else
        changes.push_back({race, form, std::get<std::string>(std::move(bytes))});
}

/// A line as --list prints it: R, then the three names, TAB between them.
void check_listed_line(const script::ScriptLine& line, std::vector<FieldChange>& changes, script::Faults& faults) {
    std::vector<std::string_view> parts;
    std::string_view rest = line.text;
    for (auto tab = rest.find('\t'); tab != std::string_view::npos; tab = rest.find('\t')) {
        parts.push_back(rest.substr(0, tab));
        rest.remove_prefix(tab + 1);
    }
    parts.push_back(rest);
    const int race = race_of(parts.front());
    if (parts.size() != 1 + named_fields.size()) {
        faults.add(line.where, parts.front(), "not R<TAB>LONG<TAB>SHORT<TAB>ADJECTIVE");
        return;
    }
    if (race == 0) {
        faults.add(line.where, parts.front(), "no such race (1-11)");
        return;
    }
    for (std::size_t i = 0; i < named_fields.size(); ++i)
        check_field(line, race, named_fields[i].form, named_fields[i].name, parts[i + 1], changes, faults);
}

/// A line R.FIELD=TEXT; the text is everything after the "=", so a name
/// may begin with blanks.
void check_assignment(const script::ScriptLine& line, std::vector<FieldChange>& changes, script::Faults& faults) {
    const auto parts = script::split_assignment(line.text);
    const std::string_view name = parts ? text::trim_blanks_and_tabs(parts->first) : std::string_view();
    const auto dot = name.find('.');
    if (name.empty() || dot == std::string_view::npos) {
        faults.add(line.where, text::trim_blanks_and_tabs(line.text), "not R.FIELD=TEXT");
        return;
    }
    const int race = race_of(name.substr(0, dot));
    if (race == 0) {
        faults.add(line.where, name, "no such race (1-11)");
        return;
    }
    for (const NamedField& f : named_fields) {
        if (f.name == name.substr(dot + 1)) {
            check_field(line, race, f.form, f.name, parts->second, changes, faults);
            return;
        }
    }
    faults.add(line.where, name, "no such field (long, short or adjective)");
}

/// Whether a line is in the form --list prints: the race, then a TAB.
bool is_listed_line(std::string_view text) {
    const auto tab = text.find('\t');
    return tab != std::string_view::npos && tab > 0 &&
           text.substr(0, tab).find_first_not_of("0123456789") == std::string_view::npos;
}

/// RACE.NM as stored. Reading a game that has none is a failure, and never
/// leaves an empty RACE.NM behind.
race_names::NameTable stored_names(const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, race_names::file_name);
    files::require_regular_file(path, "read");
    race_names::NameTable table;
    race_names::load_race_names(table, directory);
    return table;
}

int list_names(const Script& script, const files::GameDirectory& directory, std::ostream& out, std::ostream& err) {
    const race_names::NameTable table = stored_names(directory);
    if (script.json) {
        auto document = nlohmann::ordered_json::array();
        for (int race = 1; race <= race_names::race_count; ++race) {
            nlohmann::ordered_json names = {{"race", race}};
            for (const NamedField& f : named_fields)
                names[std::string(f.name)] = listed_text(table.field(race, f.form));
            document.push_back(names);
        }
        out << document.dump(2) << '\n';
    } else {
        for (int race = 1; race <= race_names::race_count; ++race) {
            out << race;
            for (const NamedField& f : named_fields) out << '\t' << listed_text(table.field(race, f.form));
            out << '\n';
        }
    }
    return script::output_status(program_name, out, err);
}

/// The names a change starts from: RACE.NM as stored, or fields of zeros,
/// as the screen starts, in a game whose races have no names yet. A folder
/// with neither RACE.NM nor KELVARD.HST is no game, and is refused: a
/// script run in the wrong folder would leave a RACE.NM there.
race_names::NameTable names_to_change(const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, race_names::file_name);
    race_names::NameTable table;
    if (files::regular_file_exists(path, "read")) {
        race_names::load_race_names(table, directory);
    } else if (!files::is_ordinary_file(files::locate_file(directory, record_file_name))) {
        const base::Failure missing = files::file_failure(ENOENT, "read", path);
        if (!files::find_folder(directory)) throw missing;
        throw base::Failure(
            missing.what(), missing.path(),
            missing.reason() + " (no " + std::string(record_file_name) + " either: not a game directory)");
    }
    return table;
}

/// Each field a change alters, "R.FIELD: 'OLD' -> 'NEW'", as --list shows
/// them, in race and field order.
void tell_changes(const race_names::NameTable& before, const race_names::NameTable& after, std::ostream& out) {
    for (int race = 1; race <= race_names::race_count; ++race) {
        for (const NamedField& f : named_fields) {
            const std::string old_text = listed_text(before.field(race, f.form));
            const std::string new_text = listed_text(after.field(race, f.form));
            if (old_text != new_text)
                out << race << '.' << f.name << ": " << base::quoted(old_text) << " -> " << base::quoted(new_text)
                    << '\n';
        }
    }
}

int change_names(const Script& script, const files::GameDirectory& directory, int in, std::ostream& out,
                 std::ostream& err) {
    script::Faults faults;
    std::vector<FieldChange> changes;
    for (const script::ScriptLine& line : script::script_lines(script.changes, in, faults)) {
        if (is_listed_line(line.text))
            check_listed_line(line, changes, faults);
        else
            check_assignment(line, changes, faults);
    }
    if (!faults.empty()) return faults.tell(program_name, err);

    // The last change to a field wins.
    const auto changed = [&](race_names::NameTable table) {
        for (const FieldChange& c : changes) table.set_field(c.race, c.form, c.bytes);
        return table;
    };
    if (script.dry_run) {
        const race_names::NameTable before = names_to_change(directory);
        tell_changes(before, changed(before), out);
        return script::output_status(program_name, out, err);
    }
    // The lock is held from the read to the save, so that two commands
    // changing one game at once each keep the other's change.
    const files::DirectoryLock lock(files::folder_of(files::locate_file(directory, race_names::file_name)));
    race_names::save_race_names(changed(names_to_change(directory)), directory);
    return 0;
}

}  // namespace

std::string listed_text(std::string_view field) {
    return std::string(text::trim_trailing_blanks(text::cp437_text(field)));
}

std::variant<std::string, Refusal> field_bytes(std::string_view text, std::size_t width) {
    text = text::trim_trailing_blanks(text);
    const auto code_points = script::decode_utf8(text);
    if (!code_points) return Refusal{"not UTF-8 text"};
    std::string bytes;
    for (char32_t c : *code_points) {
        std::string character;
        text::append_utf8(character, c);
        if (script::is_control(c)) return Refusal{"contains a control character (" + script::echoed(character) + ")"};
        const auto byte = text::cp437_byte(c);
        if (!byte) return Refusal{script::echoed(character) + " has no code page 437 form"};
        bytes += static_cast<char>(*byte);
    }
    if (bytes.size() > width)
        return Refusal{script::echoed(text) + " is longer than " + std::to_string(width) + " characters"};
    return bytes;
}

std::optional<std::string> script_usage_fault(const Script& script) {
    std::vector<std::string_view> actions;
    if (script.list) actions.push_back("--list");
    if (!script.changes.empty()) actions.push_back(script::option_of(script.changes.front().source));
    if (script.restore) actions.push_back("--restore");
    if (actions.size() > 1) return std::string(actions[0]) + " cannot be combined with " + std::string(actions[1]);
    if (script.json && !script.list) return std::string("--json goes with --list");
    if (script.dry_run && script.changes.empty()) return std::string("--dry-run goes with --set or --apply");
    return std::nullopt;
}

int run_script(const Script& script, const files::GameDirectory& directory, int in, std::ostream& out,
               std::ostream& err) {
    // A save that waits for another program's says so on standard error.
    const script::LockWaitOnStderr lock_wait(program_name, err);
    try {
        if (script.list) return list_names(script, directory, out, err);
        if (!script.changes.empty()) return change_names(script, directory, in, out, err);
        if (script.restore) {
            race_names::restore_race_names(directory);
            return 0;
        }
        return 0;
    } catch (const base::Failure& failure) {
        return script::tell_failure(program_name, failure, err);
    }
}

}  // namespace quorvine
