// The scripting options of kelvard: --list, --get and --diff read the
// record on disk and never write (as lines, JSON or the rules page); --set,
// --apply, --reset and --defaults check every assignment first and then
// save as S does, or with --dry-run tell what they would change; --report
// writes CONFIG.TXT alone; --restore puts KELVARD.BAK back.

#include "kelvard/script.hpp"

#include <cerrno>
#include <charconv>
#include <nlohmann/json.hpp>
#include <ostream>
#include <variant>

#include "files/byte_file.hpp"
#include "files/directory_lock.hpp"
#include "files/file_failure.hpp"
#include "kelvard/name_hint.hpp"
#include "kelvard/report.hpp"
#include "kelvard/rules_page.hpp"
#include "kelvard/settings.hpp"
#include "script/failure_line.hpp"
#include "script/lock_wait.hpp"
#include "text/blanks.hpp"
#include "text/cp437.hpp"
#include "text/letter_case.hpp"

namespace kelvard {

namespace {

constexpr std::string_view program_name = "kelvard";

/// What a yes/no setting accepts, in any letter case.
constexpr std::pair<std::string_view, std::int32_t> yes_no_words[] = {
    {"yes", 1}, {"no", 0}, {"y", 1}, {"n", 0}, {"true", 1}, {"false", 0}, {"on", 1}, {"off", 0}, {"1", 1}, {"0", 0},
};

/// The value a text gives a setting, or why it is refused. Values beyond
/// the line's limits are refused, never set to the nearer limit as Enter
/// does: a script says exactly what it wants.
std::variant<std::int32_t, std::string> value_of(const Setting& setting, std::string_view text) {
    if (text.empty()) return std::string("no value");
    if (setting.is_yes_no()) {
        for (const auto& [word, value] : yes_no_words) {
            if (text::same_ignoring_case(text, word)) return value;
        }
        return script::echoed(text) + " is not yes or no";
    }
    std::string_view digits = text;
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return script::echoed(text) + " is not an integer";
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    long long value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc() && value >= setting.lower && value <= setting.upper)
        return static_cast<std::int32_t>(value);
    return script::echoed(text) + " is outside " + std::to_string(setting.lower) + ".." + std::to_string(setting.upper);
}

/// A report saved with blank race names is told, although the save stands.
void warn_of_blank_names(const std::optional<base::Failure>& names_unread, std::ostream& err) {
    if (names_unread) err << blank_names_warning(*names_unread).shell_line(program_name) << '\n';
}

struct Assignment {
    const Setting* setting;
    std::int32_t value;
};

/// The record as KELVARD.HST holds it. Reading a game that has none is a
/// failure: a script would otherwise read the zeros the screen starts from.
HostConfig stored_record(const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, record_file_name);
    files::require_regular_file(path, "read");
    HostConfig config;
    load_host_config(config, directory);
    return config;
}

/// The label as the page shows it, its bytes as their glyphs in UTF-8.
/// Race names come from RACE.NM; a game without one is not given an empty
/// file for being read, and its races show without names, as on the page.
std::string label_text(const Setting& setting, const files::GameDirectory& directory, bool has_names) {
    if (has_names || setting.race == 0) return text::cp437_text(setting_label(setting, directory));
    return text::cp437_text(text::trim_blanks(setting.label));
}

/// Each setting as an object; with `other`, the other game's value beside this one's.
void write_json(const std::vector<const Setting*>& chosen, const HostConfig& config, const HostConfig* other,
                const files::GameDirectory& directory, std::ostream& out) {
    const bool has_names = files::regular_file_exists(files::locate_file(directory, race_names::file_name), "read");
    auto document = nlohmann::ordered_json::array();
    for (const Setting* s : chosen) {
        nlohmann::ordered_json entry = {
            {"name", s->name},
            {"page", s->page},
            {"line", s->line},
            {"label", label_text(*s, directory, has_names)},
            {"kind", kind_name(s->kind)},
            {"value", config.get(s->word)},
        };
        if (other != nullptr) entry["other"] = other->get(s->word);
        entry["default"] = s->default_value;
        entry["min"] = s->lower;
        entry["max"] = s->upper;
        document.push_back(std::move(entry));
    }
    out << document.dump(2) << '\n';
}

/// The setting a name of the command names, or nullptr after adding the
/// fault, with what the name may have meant.
const Setting* named_setting(std::string_view where, std::string_view name, script::Faults& faults) {
    const Setting* setting = find_setting(name);
    if (setting == nullptr) faults.add(where, name, no_such_setting(name));
    return setting;
}

int read_settings(const Script& script, const files::GameDirectory& directory, std::ostream& out, std::ostream& err) {
    std::vector<const Setting*> chosen;
    script::Faults faults;
    for (const std::string& name : script.get) {
        if (const Setting* s = named_setting("", name, faults)) chosen.push_back(s);
    }
    if (!faults.empty()) return faults.tell(program_name, err);

    const HostConfig config = stored_record(directory);
    std::optional<HostConfig> other;
    if (script.diff_with) other = stored_record(files::GameDirectory::from_operand(*script.diff_with));
    if (script.list || script.diff) {
        for (const Setting& s : settings()) {
            const std::int32_t compared = other ? other->get(s.word) : s.default_value;
            if (script.list || config.get(s.word) != compared) chosen.push_back(&s);
        }
    }
    if (script.format == Format::json) {
        write_json(chosen, config, other ? &*other : nullptr, directory, out);
    } else if (script.format == Format::html) {
        // Race names as RACE.NM holds them; a game without one is not given one.
        out << rules_page(config, race_names::read_race_names(directory), directory,
                          script.diff ? RulesShown::house_rules : RulesShown::every_setting);
    } else {
        for (const Setting* s : chosen) {
            if (script.get.empty()) out << s->name << '=';
            out << config.get(s->word) << '\n';
        }
    }
    return script::output_status(program_name, out, err);
}

/// KELVARD.HST missing where a change needs it. Where the game folder is
/// there, the reason says how a new game is started.
base::Failure missing_record(const files::GameDirectory& directory, const std::filesystem::path& path) {
    base::Failure missing = files::file_failure(ENOENT, "read", path);
    if (!files::find_folder(directory)) return missing;
    return {missing.what(), missing.path(), missing.reason() + " (--defaults starts a new game)"};
}

/// The record a change starts from: KELVARD.HST as stored (its element-0
/// words kept), or zeros, as the screen starts, where --defaults starts a
/// new game. Without --defaults a folder without KELVARD.HST is refused: a
/// script run in the wrong folder would leave a game of zeros there.
HostConfig record_to_change(const Script& script, const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, record_file_name);
    if (!script.defaults && !files::regular_file_exists(path, "read")) throw missing_record(directory, path);
    HostConfig config;
    load_host_config(config, directory);
    return config;
}

/// The assignments of --set, --apply and --reset, in the order given, each
/// checked; a fault is added for every one refused.
std::vector<Assignment> checked_assignments(const std::vector<script::Change>& changes, int in,
                                            script::Faults& faults) {
    std::vector<Assignment> assignments;
    for (const script::Change& change : changes) {
        if (change.source == script::Change::Source::reset) {
            const std::string_view name = text::trim_blanks_and_tabs(change.text);
            if (name.empty())
                faults.add("", "--reset names no setting");
            else if (const Setting* setting = named_setting("", name, faults))
                assignments.push_back({setting, setting->default_value});
            continue;
        }
        for (const script::ScriptLine& line : script::script_lines({change}, in, faults)) {
            const auto parts = script::split_assignment(line.text);
            const std::string_view name = parts ? text::trim_blanks_and_tabs(parts->first) : std::string_view();
            if (name.empty()) {
                faults.add(line.where, text::trim_blanks_and_tabs(line.text), "not NAME=VALUE");
                continue;
            }
            const Setting* setting = named_setting(line.where, name, faults);
            if (setting == nullptr) continue;
            const auto value = value_of(*setting, text::trim_blanks_and_tabs(parts->second));
            if (const auto* reason = std::get_if<std::string>(&value))
                faults.add(line.where, name, *reason);
            else
                assignments.push_back({setting, std::get<std::int32_t>(value)});
        }
    }
    return assignments;
}

/// Each setting a change alters, "NAME: OLD -> NEW", in page order.
void tell_changes(const HostConfig& before, const HostConfig& after, std::ostream& out) {
    for (const Setting& s : settings()) {
        if (before.get(s.word) != after.get(s.word))
            out << s.name << ": " << before.get(s.word) << " -> " << after.get(s.word) << '\n';
    }
}

int change_settings(const Script& script, const files::GameDirectory& directory, int in, std::ostream& out,
                    std::ostream& err) {
    script::Faults faults;
    const std::vector<Assignment> assignments = checked_assignments(script.changes, in, faults);
    if (!faults.empty()) return faults.tell(program_name, err);

    // The last assignment to a setting wins.
    const auto changed = [&](HostConfig config) {
        if (script.defaults) reset_host_config(config);
        for (const Assignment& a : assignments) config.set(a.setting->word, a.value);
        return config;
    };
    if (script.dry_run) {
        const HostConfig before = record_to_change(script, directory);
        tell_changes(before, changed(before), out);
        return script::output_status(program_name, out, err);
    }
    // The lock is held from the read to the save, so that two commands
    // changing one game at once each keep the other's change.
    const files::DirectoryLock lock(files::folder_of(files::locate_file(directory, record_file_name)));
    warn_of_blank_names(save_configuration(changed(record_to_change(script, directory)), directory), err);
    return 0;
}

}  // namespace

std::optional<Format> format_named(std::string_view name) {
    if (name == "text") return Format::text;
    if (name == "json") return Format::json;
    if (name == "html") return Format::html;
    return std::nullopt;
}

std::optional<std::string> script_usage_fault(const Script& script) {
    std::vector<std::string_view> actions;
    if (script.list) actions.push_back("--list");
    if (!script.get.empty()) actions.push_back("--get");
    if (script.diff) actions.push_back("--diff");
    const bool changing = !script.changes.empty() || script.defaults;
    if (!script.changes.empty())
        actions.push_back(script::option_of(script.changes.front().source));
    else if (script.defaults)
        actions.push_back("--defaults");
    if (script.report) actions.push_back("--report");
    if (script.restore) actions.push_back("--restore");
    if (actions.size() > 1) return std::string(actions[0]) + " cannot be combined with " + std::string(actions[1]);
    if (script.format == Format::json && !script.list && script.get.empty() && !script.diff)
        return std::string("--json goes with --list, --get or --diff");
    if (script.format == Format::html && !script.list && !script.diff)
        return std::string("--format=html goes with --list or --diff");
    // The rules page marks what differs from the defaults, for the players;
    // two games are compared for the host, in lines or JSON.
    if (script.format == Format::html && script.diff_with)
        return std::string("--format=html compares with the defaults, not with --diff=OTHER");
    if (script.diff_with && text::trim_blanks(*script.diff_with).empty())
        return std::string("--diff= names no game directory (--diff alone compares with the defaults)");
    if (script.dry_run && !changing) return std::string("--dry-run goes with --set, --apply, --reset or --defaults");
    return std::nullopt;
}

int run_script(const Script& script, const files::GameDirectory& directory, int in, std::ostream& out,
               std::ostream& err) {
    // A save that waits for another program's says so on standard error.
    const script::LockWaitOnStderr lock_wait(program_name, err);
    try {
        if (script.list || script.diff || !script.get.empty()) return read_settings(script, directory, out, err);
        if (script.report) {
            warn_of_blank_names(write_settings_report(stored_record(directory), directory), err);
            return 0;
        }
        if (script.restore) {
            warn_of_blank_names(restore_configuration(directory), err);
            return 0;
        }
        if (script.defaults || !script.changes.empty()) return change_settings(script, directory, in, out, err);
        return 0;
    } catch (const base::Failure& failure) {
        return script::tell_failure(program_name, failure, err);
    }
}

}  // namespace kelvard
