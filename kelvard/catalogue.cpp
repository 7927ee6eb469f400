#include "kelvard/catalogue.hpp"

#include "base/failure.hpp"

namespace kelvard {

namespace {

using enum ValueKind;
using race_names::NameForm;

// clang-format off
constexpr CatalogueLine general_setup[] = {
    {" Recycle rate of colonizing ships ", word("colonizer_recycle_rate"), percent, 0, 100},
    {" Odds of a large meteor impact    ", word("large_meteor_odds"),      percent, 0, 100},
    {" Mine fields                      ", word("mine_fields"),            flag},
    {" Web Mine Fields                  ", word("web_mine_fields"),        flag},
    {" Alchemy Ships                    ", word("alchemy_ships"),          flag},
    {" Delete old messages              ", word("delete_old_messages"),    flag},
    {" Disable all passwords            ", word("disable_all_passwords"),  flag},
};

constexpr CatalogueLine race_advantages[] = {
    {" Rebels build fighters in space   ", word("rebels_build_fighters"),        flag},
    {" Colonies build fighters in space ", word("colonies_build_fighters"),      flag},
    {" Robots build fighters in space   ", word("robots_build_fighters"),        flag},
    {" Cloaked ships may be Robbed      ", word("cloaked_ships_robbable"),       flag},
    {" Empire's Dark Sense range        ", word("dark_sense_range"),             number, 50, 3000},
    {" Lizards can use hiss mission     ", word("lizards_hiss_mission"),         flag},
    {" Rebels can use ground attack     ", word("rebels_ground_attack"),         flag},
    {" The Feds can super refit         ", word("feds_super_refit"),             flag},
    {" Cyborg assimulation rate         ", word("cyborg_assimilation_rate"),     percent, 0, 100},
    {" Colonial fighter mine sweep rate ", word("colonial_fighter_sweep_rate"),  number, 0, 50},
    {" Colonial fighter can sweep webs  ", word("colonial_fighters_sweep_webs"), flag},
    {.label = " Effect of HISSS mission          ", .word = word("hiss_effect"), .kind = number, .lower = 1, .upper = 10,
     .prompt = " Effect of HISSS mission (1-10)   "},
    {" Rob mission failure rate         ", word("rob_failure_rate"),             percent, 0, 50},
    {" Planets can attack Rebel ships   ", word("planets_attack_rebels"),        flag},
    {" Planets can attack Fascist ships ", word("planets_attack_fascists"),      flag},
    {" Science ship bonus               ", word("science_ship_bonus"),           flag},
    {" Fed crew bonus                   ", word("fed_crew_bonus"),               flag},
};

constexpr CatalogueLine ranges_and_rates_1[] = {
    {" Odds that a cloak will fail          ", word("cloak_failure_odds"),           percent, 0, 50},
    {" Fuel used to cloak                   ", word("cloak_fuel_use"),               number, 0, 50},
    {" Ships without fuel can move          ", word("fuelless_ships_move"),          flag},
    {" Ship visible range (StarCharts)      ", word("ship_visible_range"),           number, 0, 3000},
    {" Sensor mission range                 ", word("sensor_mission_range"),         number, 0, 3000},
    {" New natives will appear              ", word("new_natives"),                  flag},
    {" Planetary 'NUK' friendly codes       ", word("nuk_friendly_codes"),           flag},
    {" Overpopulations eat supplies         ", word("overpopulation_eats_supplies"), flag},
    {" Isotope Trans-uranium Mutation rate  ", word("isotope_mutation_rate"),        number, 0, 3000},
    {" Planetary structures decay rate      ", word("structure_decay_rate"),         number, 0, 30},
    {" Web mine decay rate                  ", word("web_mine_decay_rate"),          percent, 0, 30},
    {" Mine field decay rate                ", word("mine_field_decay_rate"),        percent, 0, 30},
    {" Odds of hitting a mine per L/Y       ", word("mine_hit_odds"),                percent, 1, 100},
    {.label = " Odds of hitting a web per L/Y        ", .word = word("web_hit_odds"), .kind = percent, .lower = 1, .upper = 100,
     .prompt = " Odds of hitting a web per  L/Y       "},
    {.label = " Maximum mine field radius            ", .word = word("max_mine_field_radius"), .kind = number, .lower = 10, .upper = 3000,
     .prompt = " Maximum mine field radius  L/Ys      "},
    {.label = " Mine detect range                    ", .word = word("mine_detect_range"), .kind = number, .lower = 25, .upper = 3000,
     .prompt = " Mine detect range          L/Ys      "},
    {" Mines destroy enemy mines            ", word("mines_destroy_mines"),          flag},
};

constexpr CatalogueLine ranges_and_rates_2[] = {
    {" Engine tech boosts shield power      ", word("engine_shield_bonus"),       flag},
    {" Engine tech boosts shield power %    ", word("engine_shield_bonus_rate"),  number, 0, 100},
    {" Mine field sweep rate                ", word("mine_sweep_rate"),           number, 0, 40},
    {" Web mine field sweep rate            ", word("web_sweep_rate"),            number, 0, 40},
    {" Mine field sweep range  (LY's)       ", word("mine_sweep_range"),          number, 0, 25},
    {" Web mine field sweep range (LY's)    ", word("web_sweep_range"),           number, 0, 25},
    {" Cloaked ship will hit mine odds      ", word("cloaked_mine_hit_odds"),     tenths, 0, 1000},
    {" Amount of damage that prevents cloak ", word("cloak_damage_limit"),        number, 1, 150},
    {" Ships with one engine can tow        ", word("one_engine_towing"),         flag},
    {" Hyperdrive ships                     ", word("hyperdrive_ships"),          flag},
    {" Climate death rate                   ", word("climate_death_rate"),        percent, 0, 100},
    {" Planets have gravity wells           ", word("gravity_wells"),             flag},
    {" Crystal people like desert worlds    ", word("crystal_desert_advantage"),  flag},
    {" Normal mines destroy web mines       ", word("mines_destroy_webs"),        flag},
    {" Climate limits population            ", word("climate_limits_population"), flag},
};

constexpr CatalogueLine meteor_impacts[] = {
    {" Odds of small meteor impact on all   ", word("small_meteor_odds"),      percent, 0, 100},
    {"    Minimum Neutronium                ", word("small_meteor_min", 0),    number,      0, 1000},
    {"    Minimum Duranium                  ", word("small_meteor_min", 1),    number,      0, 1000},
    {"    Minimum Tritanium                 ", word("small_meteor_min", 2),    number,      0, 1000},
    {"    Minimum Molybdenum                ", word("small_meteor_min", 3),    number,      0, 1000},
    {"    Maximum Neutronium                ", word("small_meteor_max", 0),    number,      0, 2000},
    {"    Maximum Duranium                  ", word("small_meteor_max", 1),    number,      0, 2000},
    {"    Maximum Tritanium                 ", word("small_meteor_max", 2),    number,      0, 2000},
    {"    Maximum Molybdenum                ", word("small_meteor_max", 3),    number,      0, 2000},
    {" Number of LARGE meteors impacting    ", word("large_meteor_count"),     number, 0, 100},
    {"    Minimum Neutronium                ", word("large_meteor_min", 0),    number,      0, 32000},
    {"    Minimum Duranium                  ", word("large_meteor_min", 1),    number,      0, 32000},
    {"    Minimum Tritanium                 ", word("large_meteor_min", 2),    number,      0, 32000},
    {"    Minimum Molybdenum                ", word("large_meteor_min", 3),    number,      0, 32000},
    {"    Maximum Neutronium                ", word("large_meteor_max", 0),    number,      0, 32000},
    {"    Maximum Duranium                  ", word("large_meteor_max", 1),    number,      0, 32000},
    {"    Maximum Tritanium                 ", word("large_meteor_max", 2),    number,      0, 32000},
    {"    Maximum Molybdenum                ", word("large_meteor_max", 3),    number,      0, 32000},
    {"    Send Meteor Messages              ", word("send_meteor_messages"),   flag},
};

// Lines 4 to 12 ask with one blank fewer than their labels carry.
constexpr CatalogueLine cloning_and_other[] = {
    {"   Maximum income per planet          ", word("max_planet_income"),        money, 1000, 30000},
    {"   Ion Storm activity                 ", word("ion_storm_activity"),       storms, 0, 50},
    {"   Firecloud Warp Chunnel             ", word("firecloud_chunnel"),        flag},
    {.label = "   Advanced Birdmen Super Spi         ", .word = word("super_spy_advanced"), .kind = flag,
     .prompt = "   Advanced Birdmen Super Spi        "},
    {.label = "   Ion storms hide minefields         ", .word = word("storms_hide_mines"), .kind = flag,
     .prompt = "   Ion storms hide minefields        "},
    {.label = "   Glory device (D19, Saber)          ", .word = word("glory_device"), .kind = flag,
     .prompt = "   Glory device (D19, Saber)         "},
    {.label = "   Loki Class Anti-cloaker function   ", .word = word("anticloak_ship"), .kind = flag,
     .prompt = "   Loki Class Anti-cloaker function  "},
    {.label = "   Lady Royale Gambling Ship          ", .word = word("gambling_ship"), .kind = flag,
     .prompt = "   Lady Royale Gambling Ship         "},
    {.label = "   Cloaked ships can attack           ", .word = word("cloaked_ships_attack"), .kind = flag,
     .prompt = "   Cloaked ships can attack          "},
    {.label = "   Ship Cloning                       ", .word = word("ship_cloning"), .kind = flag,
     .prompt = "   Ship Cloning                      "},
    {.label = "   Crystal/Privateer Boarding Party   ", .word = word("boarding_party"), .kind = flag,
     .prompt = "   Crystal/Privateer Boarding Party  "},
    {.label = "   Star Destroyer Imperial Assult     ", .word = word("imperial_assault"), .kind = flag,
     .prompt = "   Star Destroyer Imperial Assult    "},
    {"   Cobol class free fuel per LY       ", word("cobol_fuel_per_ly"),        fuel, 0, 4},
    {"   Aries can convert minerals to fuel ", word("aries_refinery"),           flag},
    {"   Bioscanners                        ", word("bioscanners"),              flag},
    {"   Hull Tech not slowed by mine hits  ", word("hull_tech_mine_hit_limit"), number, 1, 10},
};

const std::array<Page, page_count> pages = {{
    {.title = "General Setup                       ", .lines = general_setup},
    {.title = "Ground Combat Attack Ratios         ", .races = RaceTable{"ground_combat_ratio",    NameForm::long_name, " ground combat ratio ",     ratio,   1, 40}},
    {.title = "Ground Combat Defense Ratios        ", .races = RaceTable{"ground_defense_ratio",   NameForm::long_name, " ground defense ratio ",    ratio,   1, 40}},
    {.title = "Free fighters made on starbases     ", .races = RaceTable{"free_starbase_fighters", NameForm::plural,    " free starbase fighters ",  number,  0, 50}},
    {.title = "Mineral mining rates                ", .races = RaceTable{"mining_rate",            NameForm::plural,    " mineral mining rate ",     percent, 50, 500}},
    {.title = "Tax collection rates                ", .races = RaceTable{"tax_rate",               NameForm::plural,    " taxes collected ",         percent, 50, 500}},
    {.title = " Race Advantages                    ", .lines = race_advantages},
    {.title = " Ranges and rates I                 ", .lines = ranges_and_rates_1},
    {.title = " Ranges and rates II                ", .lines = ranges_and_rates_2},
    {.title = " Meteor impacts                     ", .lines = meteor_impacts},
    {.title = " Cloning and other                  ", .lines = cloning_and_other},
}};
// clang-format on

}  // namespace

const Page& page(int number) { return pages.at(static_cast<std::size_t>(number - 1)); }

std::string race_name_or_blank(const files::GameDirectory& directory, int race, race_names::NameForm form,
                               std::optional<base::Failure>* unread) {
    try {
        return race_names::read_race_name(directory, static_cast<std::int16_t>(race), static_cast<std::int16_t>(form));
    } catch (const base::Failure& failure) {
        if (unread != nullptr && !*unread) *unread = failure;
        return {};
    }
}

std::optional<CatalogueRow> catalogue_row(int page_number, int line) {
    if (page_number < 1 || page_number > page_count) return std::nullopt;
    const Page& p = page(page_number);
    if (line < 1 || line > p.line_count()) return std::nullopt;
    if (p.races) {
        const RaceTable& t = *p.races;
        return CatalogueRow{word(t.field, line), t.kind, t.lower, t.upper};
    }
    const CatalogueLine& c = p.lines[static_cast<std::size_t>(line - 1)];
    return CatalogueRow{c.word, c.kind, c.lower, c.upper};
}

std::optional<Line> catalogue_line(int page_number, int line, const files::GameDirectory& directory) {
    const auto row = catalogue_row(page_number, line);
    if (!row) return std::nullopt;
    const Page& p = page(page_number);
    if (p.races) {
        const RaceTable& t = *p.races;
        std::string label = " " + race_name_or_blank(directory, line, t.form) + std::string(t.phrase);
        return Line{label, {}, row->word, row->kind, row->lower, row->upper, true};
    }
    const CatalogueLine& c = p.lines[static_cast<std::size_t>(line - 1)];
    return Line{std::string(c.label), c.prompt, row->word, row->kind, row->lower, row->upper, false};
}

}  // namespace kelvard
