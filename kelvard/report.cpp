// CONFIG.TXT: every setting as a line of text, 167 lines, each ended by the
// bytes 10 then 13. The report has labels, widths and units of its own, so
// its rows are written out here in full rather than taken from the pages.

#include "kelvard/report.hpp"

#include "console/number_text.hpp"
#include "files/directory_lock.hpp"
#include "files/game_directory.hpp"
#include "files/safe_save.hpp"
#include "kelvard/catalogue.hpp"
#include "kelvard/value_text.hpp"

namespace kelvard {

namespace {

using console::number_text;
using race_names::NameForm;

enum class ReportValue { none, number, flag, tenths };

struct ReportRow {
    std::string_view text;
    ReportValue value = ReportValue::none;
    Word word = {};
    std::string_view suffix = {};
};

struct RaceBlock {
    std::string_view heading;
    std::string_view field;
    NameForm form;
    std::string_view suffix;
    bool ratio;  ///< " : 1", or "  : 1" for values of 9 or less
};

using enum ReportValue;

// clang-format off
constexpr ReportRow general_setup[] = {
    {"     GENERAL SETUP"},
    {" Recycle rate of colonizing ships ", number, word("colonizer_recycle_rate"), " %"},
    {" Odds of a large meteor impact    ", number, word("large_meteor_odds"),      " %"},
    {" Mine fields                      ", flag,   word("mine_fields")},
    {" Web Mine Fields                  ", flag,   word("web_mine_fields")},
    {" Alchemy Ships                    ", flag,   word("alchemy_ships")},
    {" Delete old messages              ", flag,   word("delete_old_messages")},
    {" Disable all passwords            ", flag,   word("disable_all_passwords")},
};

constexpr RaceBlock race_blocks[] = {
    {"     Ground Combat Attack Ratios", "ground_combat_ratio",    NameForm::long_name, "",   true},
    {"    Ground Combat Defense Ratios", "ground_defense_ratio",   NameForm::long_name, "",   true},
    {"    Free Starbase Fighters",       "free_starbase_fighters", NameForm::plural,    "",   false},
    {"    Mineral Mining Rates",         "mining_rate",            NameForm::plural,    " %", false},
    {"    Tax Collection Rates",         "tax_rate",               NameForm::plural,    " %", false},
};

constexpr ReportRow other_settings[] = {
    {" "},
    {"    Race Advantages"},
    {" Rebels build fighters in space    ", flag,   word("rebels_build_fighters")},
    {" Colonies build fighters in space  ", flag,   word("colonies_build_fighters")},
    {" Robots build fighters in space    ", flag,   word("robots_build_fighters")},
    {" Cloaked ships may be Robbed       ", flag,   word("cloaked_ships_robbable")},
    {" Empire's Dark Sense range         ", number, word("dark_sense_range"), " LY"},
    {" Lizards can use hiss mission      ", flag,   word("lizards_hiss_mission")},
    {" Rebels can use ground attack      ", flag,   word("rebels_ground_attack")},
    {" The Feds can super refit          ", flag,   word("feds_super_refit")},
    {" Cyborg assimulation rate          ", number, word("cyborg_assimilation_rate"), " %"},
    {" Colonial fighter mine sweep rate  ", number, word("colonial_fighter_sweep_rate")},
    {" Colonial fighter can sweep webs   ", flag,   word("colonial_fighters_sweep_webs")},
    {" Effect of HISSS mission           ", number, word("hiss_effect")},
    {" Rob mission failure rate          ", number, word("rob_failure_rate"), " %"},
    {" Planets can attack Rebel ships    ", flag,   word("planets_attack_rebels")},
    {" Planets can attack Fascist ships  ", flag,   word("planets_attack_fascists")},
    {" Science ship bonus                ", flag,   word("science_ship_bonus")},
    {" Fed crew bonus                    ", flag,   word("fed_crew_bonus")},
    {" "},
    {"    Ranges and Rates I"},
    {" Odds that a cloak will fail       ", number, word("cloak_failure_odds"), " %"},
    {" Fuel used to cloak                ", number, word("cloak_fuel_use")},
    {" Ships without fuel can move       ", flag,   word("fuelless_ships_move")},
    {" Ship visible range (StarCharts)   ", number, word("ship_visible_range"), " LY"},
    {" Sensor mission range              ", number, word("sensor_mission_range"), " LY"},
    {" New natives will appear           ", flag,   word("new_natives")},
    {" Planetary 'NUK' friendly codes    ", flag,   word("nuk_friendly_codes")},
    {" Overpopulations eat supplies      ", flag,   word("overpopulation_eats_supplies")},
    {" Isotope Trans-uranium Mutation rate  ", number, word("isotope_mutation_rate")},
    {" Planetary structures decay rate    ", number, word("structure_decay_rate")},
    {" Web mine decay rate                ", number, word("web_mine_decay_rate"), " %"},
    {" Mine field decay rate              ", number, word("mine_field_decay_rate"), " %"},
    {" Odds of hitting a mine per L/Y     ", number, word("mine_hit_odds"), " %"},
    {" Odds of hitting a web per L/Y      ", number, word("web_hit_odds"), " %"},
    {" Maximum mine field radius          ", number, word("max_mine_field_radius"), " LY"},
    {" Mine detect range                  ", number, word("mine_detect_range"), " LY"},
    {" Mines destroy enemy mines          ", flag,   word("mines_destroy_mines")},
    {" "},
    {"    Ranges and Rate II"},
    {" Engine tech boosts shield power    ", flag,   word("engine_shield_bonus")},
    {" Engine tech boosts shield power %  ", number, word("engine_shield_bonus_rate")},
    {" Mine field sweep rate                ", number, word("mine_sweep_rate")},
    {" Web mine field sweep rate            ", number, word("web_sweep_rate")},
    {" Mine field sweep range  (LY's)       ", number, word("mine_sweep_range")},
    {" Web mine field sweep range (LY's)    ", number, word("web_sweep_range")},
    {" Cloaked ship will hit mine odds      ", tenths, word("cloaked_mine_hit_odds")},
    {" Amount of damage that prevents cloak ", number, word("cloak_damage_limit")},
    {" Ships with one engine can tow        ", flag,   word("one_engine_towing")},
    {" Hyperdrive ships                     ", flag,   word("hyperdrive_ships")},
    {" Climate death rate                   ", number, word("climate_death_rate"), " %"},
    {" Planets have gravity wells           ", flag,   word("gravity_wells")},
    {" Crystal people like desert worlds    ", flag,   word("crystal_desert_advantage")},
    {" Normal mines destroy web mines       ", flag,   word("mines_destroy_webs")},
    {" Climate limits population            ", flag,   word("climate_limits_population")},
    {" "},
    {"   Meteor Impacts"},
    {" Odds of small meteor impact on all   ", number,      word("small_meteor_odds"), " %"},
    {"    Minimum Neutronium                ", number,      word("small_meteor_min", 0), " KT"},
    {"    Minimum Duranium                  ", number,      word("small_meteor_min", 1)},
    {"    Minimum Tritanium                 ", number,      word("small_meteor_min", 2)},
    {"    Minimum Molybdenum                ", number,      word("small_meteor_min", 3)},
    {"    Maximum Neutronium                ", number,      word("small_meteor_max", 0)},
    {"    Maximum Duranium                  ", number,      word("small_meteor_max", 1)},
    {"    Maximum Tritanium                 ", number,      word("small_meteor_max", 2)},
    {"    Maximum Molybdenum                ", number,      word("small_meteor_max", 3)},
    {" Number of LARGE meteors impacting    ", number,      word("large_meteor_count")},
    {"    Minimum Neutronium                ", number,      word("large_meteor_min", 0)},
    {"    Minimum Duranium                  ", number,      word("large_meteor_min", 1)},
    {"    Minimum Tritanium                 ", number,      word("large_meteor_min", 2)},
    {"    Minimum Molybdenum                ", number,      word("large_meteor_min", 3)},
    {"    Maximum Neutronium                ", number,      word("large_meteor_max", 0)},
    {"    Maximum Duranium                  ", number,      word("large_meteor_max", 1)},
    {"    Maximum Tritanium                 ", number,      word("large_meteor_max", 2)},
    {"    Maximum Molybdenum                ", number,      word("large_meteor_max", 3)},
    {"    Send Meteor Messages              ", flag,        word("send_meteor_messages")},
    {" "},
    {"     Cloning and Other"},
    {"   Maximum income per planet          ", number,      word("max_planet_income"), "MC"},
    {"   Ion Storm activity                 ", number,      word("ion_storm_activity"), " Storms"},
    {"   Firecloud Warp Chunnel             ", flag,        word("firecloud_chunnel")},
    {"   Advanced Birdmen Super Spi         ", flag,        word("super_spy_advanced")},
    {"   Ion storms hide minefields         ", flag,        word("storms_hide_mines")},
    {"   Glory device (D19, Saber)          ", flag,        word("glory_device")},
    {"   Loki Class Anti-cloaker function   ", flag,        word("anticloak_ship")},
    {"   Lady Royale Gambling Ship          ", flag,        word("gambling_ship")},
    {"   Cloaked ships can attack           ", flag,        word("cloaked_ships_attack")},
    {"   Ship Cloning                       ", flag,        word("ship_cloning")},
    {"   Crystal/Privateer Boarding Party   ", flag,        word("boarding_party")},
    {"   Star Destroyer Imperial Assult     ", flag,        word("imperial_assault")},
    {"   Cobol class free fuel per LY       ", number,      word("cobol_fuel_per_ly"), " KT"},
    {"   Aries can convert minerals to fuel ", flag,        word("aries_refinery")},
    {"   Bioscanners                        ", flag,        word("bioscanners")},
    {"   Hull Tech not slowed by mine hits  ", number,      word("hull_tech_mine_hit_limit")},
};
// clang-format on

std::string value_text(const ReportRow& row, const HostConfig& config) {
    const std::int32_t v = config.get(row.word);
    switch (row.value) {
        case none: return {};
        case number: return number_text(v);
        case flag: return flag_text(v);
        case tenths: return tenths_percent_text(v, false);
    }
    return {};
}

/// " name  " filled with blanks to 60 characters, then the value.
std::string race_line(const HostConfig& config, const RaceBlock& block, int race, std::string_view name) {
    std::string text = " " + std::string(name) + "  ";
    if (text.size() < 60) text.resize(60, ' ');
    const std::int32_t v = config.get(word(block.field, race));
    text += number_text(v);
    if (block.ratio) text += v >= 10 ? " : 1" : "  : 1";
    return text + std::string(block.suffix);
}

}  // namespace

SettingsReport settings_report(const HostConfig& config, const files::GameDirectory& directory) {
    SettingsReport report;
    auto add_rows = [&](auto& rows) {
        for (const ReportRow& row : rows) {
            std::string text = std::string(row.text) + value_text(row, config) + std::string(row.suffix);
            report.lines.push_back({std::move(text), row.value == none ? std::nullopt : std::optional(row.word)});
        }
    };
    add_rows(general_setup);
    for (const RaceBlock& block : race_blocks) {
        report.lines.push_back({" ", std::nullopt});
        report.lines.push_back({std::string(block.heading), std::nullopt});
        for (int race = 1; race <= race_names::race_count; ++race) {
            const std::string name = race_name_or_blank(directory, race, block.form, &report.names_unread);
            report.lines.push_back({race_line(config, block, race, name), word(block.field, race)});
        }
    }
    add_rows(other_settings);
    return report;
}

files::Bytes report_bytes(const SettingsReport& report) {
    files::Bytes content;
    for (const ReportLine& line : report.lines) {
        content.insert(content.end(), line.text.begin(), line.text.end());
        content.push_back(10);
        content.push_back(13);
    }
    return content;
}

std::optional<base::Failure> write_settings_report(const HostConfig& config, const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, report_file_name);
    const files::DirectoryLock lock(files::folder_of(path));
    const SettingsReport report = settings_report(config, directory);
    files::replace_file(path, report_bytes(report));
    return report.names_unread;
}

}  // namespace kelvard
