// CONFIG.TXT: every setting as a line of text, 167 lines, each ended by the
// bytes 10 then 13. The report words its lines in its own way (other widths,
// spacing and units than the pages), so each row below carries its text and
// its unit in full; what it reports, and how the value is written, comes
// from the setting that holds the row's word.

#include "kelvard/report.hpp"

#include <stdexcept>

#include "files/directory_lock.hpp"
#include "files/game_directory.hpp"
#include "files/safe_save.hpp"
#include "kelvard/settings.hpp"
#include "kelvard/value_text.hpp"
#include "text/number_text.hpp"

namespace kelvard {

namespace {

/// A line of the report: a heading or a spacer (text alone), or the label
/// and unit of the setting holding `word`.
struct ReportRow {
    // Heading, spacer or label text, written as is; a label's trailing blanks set the column its
    // value starts in, which is why labels in different sections differ in width.
    std::string_view text = {};
    // Empty for headings and spacers; settings_report then writes only the text and records no
    // word.
    std::optional<Word> word = {};
    // Written straight after the value, as " %" or " LY"; an empty suffix adds nothing.
    std::string_view suffix = {};
    bool each_race = false;  ///< a line for each race of the page race 1's `word` stands on
};

/// The race lines of a race table, race 1's word given.
constexpr ReportRow each_race(Word race_1, std::string_view suffix = {}) {
    // Text is left empty because each race line is labelled with a race name built in
    // settings_report; race 1's word only picks the page whose lines are listed.
    return {.word = race_1, .suffix = suffix, .each_race = true};
}

// clang-format off
constexpr ReportRow report_rows[] = {
    {"     GENERAL SETUP"},
    {" Recycle rate of colonizing ships ", word("colonizer_recycle_rate"), " %"},
    {" Odds of a large meteor impact    ", word("large_meteor_odds"), " %"},
    {" Mine fields                      ", word("mine_fields")},
    {" Web Mine Fields                  ", word("web_mine_fields")},
    {" Alchemy Ships                    ", word("alchemy_ships")},
    {" Delete old messages              ", word("delete_old_messages")},
    {" Disable all passwords            ", word("disable_all_passwords")},
    {" "},
    {"     Ground Combat Attack Ratios"},
    each_race(word("ground_combat_ratio", 1)),
    {" "},
    {"    Ground Combat Defense Ratios"},
    each_race(word("ground_defense_ratio", 1)),
    {" "},
    {"    Free Starbase Fighters"},
    each_race(word("free_starbase_fighters", 1)),
    {" "},
    {"    Mineral Mining Rates"},
    each_race(word("mining_rate", 1), " %"),
    {" "},
    {"    Tax Collection Rates"},
    each_race(word("tax_rate", 1), " %"),
    {" "},
    {"    Race Advantages"},
    {" Rebels build fighters in space    ", word("rebels_build_fighters")},
    {" Colonies build fighters in space  ", word("colonies_build_fighters")},
    {" Robots build fighters in space    ", word("robots_build_fighters")},
    {" Cloaked ships may be Robbed       ", word("cloaked_ships_robbable")},
    {" Empire's Dark Sense range         ", word("dark_sense_range"), " LY"},
    {" Lizards can use hiss mission      ", word("lizards_hiss_mission")},
    {" Rebels can use ground attack      ", word("rebels_ground_attack")},
    {" The Feds can super refit          ", word("feds_super_refit")},
    {" Cyborg assimulation rate          ", word("cyborg_assimilation_rate"), " %"},
    {" Colonial fighter mine sweep rate  ", word("colonial_fighter_sweep_rate")},
    {" Colonial fighter can sweep webs   ", word("colonial_fighters_sweep_webs")},
    {" Effect of HISSS mission           ", word("hiss_effect")},
    {" Rob mission failure rate          ", word("rob_failure_rate"), " %"},
    {" Planets can attack Rebel ships    ", word("planets_attack_rebels")},
    {" Planets can attack Fascist ships  ", word("planets_attack_fascists")},
    {" Science ship bonus                ", word("science_ship_bonus")},
    {" Fed crew bonus                    ", word("fed_crew_bonus")},
    {" "},
    {"    Ranges and Rates I"},
    {" Odds that a cloak will fail       ", word("cloak_failure_odds"), " %"},
    {" Fuel used to cloak                ", word("cloak_fuel_use")},
    {" Ships without fuel can move       ", word("fuelless_ships_move")},
    {" Ship visible range (StarCharts)   ", word("ship_visible_range"), " LY"},
    {" Sensor mission range              ", word("sensor_mission_range"), " LY"},
    {" New natives will appear           ", word("new_natives")},
    {" Planetary 'NUK' friendly codes    ", word("nuk_friendly_codes")},
    {" Overpopulations eat supplies      ", word("overpopulation_eats_supplies")},
    {" Isotope Trans-uranium Mutation rate  ", word("isotope_mutation_rate")},
    {" Planetary structures decay rate    ", word("structure_decay_rate")},
    {" Web mine decay rate                ", word("web_mine_decay_rate"), " %"},
    {" Mine field decay rate              ", word("mine_field_decay_rate"), " %"},
    {" Odds of hitting a mine per L/Y     ", word("mine_hit_odds"), " %"},
    {" Odds of hitting a web per L/Y      ", word("web_hit_odds"), " %"},
    {" Maximum mine field radius          ", word("max_mine_field_radius"), " LY"},
    {" Mine detect range                  ", word("mine_detect_range"), " LY"},
    {" Mines destroy enemy mines          ", word("mines_destroy_mines")},
    {" "},
    {"    Ranges and Rate II"},
    {" Engine tech boosts shield power    ", word("engine_shield_bonus")},
    {" Engine tech boosts shield power %  ", word("engine_shield_bonus_rate")},
    {" Mine field sweep rate                ", word("mine_sweep_rate")},
    {" Web mine field sweep rate            ", word("web_sweep_rate")},
    {" Mine field sweep range  (LY's)       ", word("mine_sweep_range")},
    {" Web mine field sweep range (LY's)    ", word("web_sweep_range")},
    {" Cloaked ship will hit mine odds      ", word("cloaked_mine_hit_odds")},
    {" Amount of damage that prevents cloak ", word("cloak_damage_limit")},
    {" Ships with one engine can tow        ", word("one_engine_towing")},
    {" Hyperdrive ships                     ", word("hyperdrive_ships")},
    {" Climate death rate                   ", word("climate_death_rate"), " %"},
    {" Planets have gravity wells           ", word("gravity_wells")},
    {" Crystal people like desert worlds    ", word("crystal_desert_advantage")},
    {" Normal mines destroy web mines       ", word("mines_destroy_webs")},
    {" Climate limits population            ", word("climate_limits_population")},
    {" "},
    {"   Meteor Impacts"},
    {" Odds of small meteor impact on all   ", word("small_meteor_odds"), " %"},
    {"    Minimum Neutronium                ", word("small_meteor_min", 0), " KT"},
    {"    Minimum Duranium                  ", word("small_meteor_min", 1)},
    {"    Minimum Tritanium                 ", word("small_meteor_min", 2)},
    {"    Minimum Molybdenum                ", word("small_meteor_min", 3)},
    {"    Maximum Neutronium                ", word("small_meteor_max", 0)},
    {"    Maximum Duranium                  ", word("small_meteor_max", 1)},
    {"    Maximum Tritanium                 ", word("small_meteor_max", 2)},
    {"    Maximum Molybdenum                ", word("small_meteor_max", 3)},
    {" Number of LARGE meteors impacting    ", word("large_meteor_count")},
    {"    Minimum Neutronium                ", word("large_meteor_min", 0)},
    {"    Minimum Duranium                  ", word("large_meteor_min", 1)},
    {"    Minimum Tritanium                 ", word("large_meteor_min", 2)},
    {"    Minimum Molybdenum                ", word("large_meteor_min", 3)},
    {"    Maximum Neutronium                ", word("large_meteor_max", 0)},
    {"    Maximum Duranium                  ", word("large_meteor_max", 1)},
    {"    Maximum Tritanium                 ", word("large_meteor_max", 2)},
    {"    Maximum Molybdenum                ", word("large_meteor_max", 3)},
    {"    Send Meteor Messages              ", word("send_meteor_messages")},
    {" "},
    {"     Cloning and Other"},
    {"   Maximum income per planet          ", word("max_planet_income"), "MC"},
    {"   Ion Storm activity                 ", word("ion_storm_activity"), " Storms"},
    {"   Firecloud Warp Chunnel             ", word("firecloud_chunnel")},
    {"   Advanced Birdmen Super Spi         ", word("super_spy_advanced")},
    {"   Ion storms hide minefields         ", word("storms_hide_mines")},
    {"   Glory device (D19, Saber)          ", word("glory_device")},
    {"   Loki Class Anti-cloaker function   ", word("anticloak_ship")},
    {"   Lady Royale Gambling Ship          ", word("gambling_ship")},
    {"   Cloaked ships can attack           ", word("cloaked_ships_attack")},
    {"   Ship Cloning                       ", word("ship_cloning")},
    {"   Crystal/Privateer Boarding Party   ", word("boarding_party")},
    {"   Star Destroyer Imperial Assult     ", word("imperial_assault")},
    {"   Cobol class free fuel per LY       ", word("cobol_fuel_per_ly"), " KT"},
    {"   Aries can convert minerals to fuel ", word("aries_refinery")},
    {"   Bioscanners                        ", word("bioscanners")},
    {"   Hull Tech not slowed by mine hits  ", word("hull_tech_mine_hit_limit")},
};
// clang-format on

/// The value as the report writes it: number text without the blank the
/// screen puts after it, flags and tenths as on the page.
std::string value_text(const Setting& s, std::int32_t v) {
    // The kind decides the wording: flags through flag_text, tenths through tenths_percent_text
    // with false, ratios as the number followed by ratio_suffix of the same value, any other kind
    // as the bare number.
    switch (s.kind) {
        case ValueKind::flag: return flag_text(v);
        case ValueKind::tenths: return tenths_percent_text(v, false);
        case ValueKind::ratio: return text::number_text(v) + ratio_suffix(v);
        default: return text::number_text(v);
    }
}

// The report rows are a fixed table, so a word with no setting is a mismatch between that table
// and the settings list, raised as a logic_error instead of written as a line.
const Setting& reported(Word word) {
    const Setting* s = setting_of(word);
    if (s == nullptr) throw std::logic_error("a report row's word is no setting");
    return *s;
}

}  // namespace

// Walks report_rows in order and gives each row one line, except a race row, which gives one line
// per line of its page; the report's line order is therefore the table's order.
SettingsReport settings_report(const HostConfig& config, const files::GameDirectory& directory) {
    SettingsReport report;
    for (const ReportRow& row : report_rows) {
        if (!row.word) {
            // Headings and spacers carry no word, so a reader of the lines can tell them from
            // setting lines.
            report.lines.push_back({std::string(row.text), std::nullopt});
        } else if (!row.each_race) {
            // The value is read through the setting's own word, so the line and the record agree
            // on which field is shown.
            const Setting& s = reported(*row.word);
            report.lines.push_back(
                {std::string(row.text) + value_text(s, config.get(s.word)) + std::string(row.suffix), s.word});
        } else {
            // " name  " filled out with blanks to 60 characters, then the value.
            for (const Setting& s : page(reported(*row.word).page).lines) {
                // The setting's race and form pick the name; names_unread is passed along so that
                // a failure to read RACE.NM is kept for the caller while the name is left blank.
                std::string start = " " + race_name_or_blank(directory, s.race, s.form, &report.names_unread) + "  ";
                // Padding to 60 lines up the values of a race table: a 7-character name makes a
                // start of 10, padded with 50 blanks; a start already 60 or longer is left as it
                // is, and the value follows it directly.
                if (start.size() < 60) start.resize(60, ' ');
                // Each race line records its own setting's word, not race 1's, so every line maps
                // to the field it shows.
                report.lines.push_back({start + value_text(s, config.get(s.word)) + std::string(row.suffix), s.word});
            }
        }
    }
    return report;
}

// Appends each line's text and then byte 10 followed by byte 13, the last line included, so the
// content ends with that pair; an empty report gives no bytes.
files::Bytes report_bytes(const SettingsReport& report) {
    files::Bytes content;
    for (const ReportLine& line : report.lines) {
        content.insert(content.end(), line.text.begin(), line.text.end());
        content.push_back(10);
        content.push_back(13);
    }
    return content;
}

// Locates CONFIG.TXT in the game directory, then builds and writes the report while lock is in
// scope, so race names are read and the file replaced under one hold of the directory's lock.
std::optional<base::Failure> write_settings_report(const HostConfig& config, const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, report_file_name);
    const files::DirectoryLock lock(files::folder_of(path));
    const SettingsReport report = settings_report(config, directory);
    // The report is built in full before anything is written, and its whole content is passed in
    // one call.
    files::replace_file(path, report_bytes(report));
    // The failure recorded while reading race names, if any; the report is written whether or not
    // names were left blank.
    return report.names_unread;
}

}  // namespace kelvard
