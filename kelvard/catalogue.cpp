// The page catalogue: the eleven pages, their titles and their lines, one
// setting a line, and the settings made from them once, with their names,
// places and defaults.

#include <array>
#include <stdexcept>
#include <vector>

#include "kelvard/settings.hpp"

namespace kelvard {

namespace {

using enum ValueKind;
using race_names::NameForm;

/// A word of the record in a row of the catalogue: a wrong name or element stops the build.
consteval Word field(std::string_view name, int element = 0) { return word(name, element); }

/// A page of one line per race: race 1's line, which the page shows for
/// each race in turn, its name in `form` before the label and the value at
/// column 61.
Setting each_race(std::string_view label, Word race_1, NameForm form, ValueKind kind, std::int32_t lower,
                  std::int32_t upper) {
    // Setting race = 1 marks the row as a template. make_catalogue tells a per-race page by a
    // nonzero race on its first row, copies the row once for each race, and moves the word on race
    // by race. It also sets the value column there, not here.
    return {.label = label, .word = race_1, .kind = kind, .lower = lower, .upper = upper, .race = 1, .form = form};
}

// clang-format off
const Setting general_setup[] = {
    {" Recycle rate of colonizing ships ", field("colonizer_recycle_rate"), percent, 0, 100},
    {" Odds of a large meteor impact    ", field("large_meteor_odds"),      percent, 0, 100},
    {" Mine fields                      ", field("mine_fields"),            flag},
    {" Web Mine Fields                  ", field("web_mine_fields"),        flag},
    {" Alchemy Ships                    ", field("alchemy_ships"),          flag},
    {" Delete old messages              ", field("delete_old_messages"),    flag},
    {" Disable all passwords            ", field("disable_all_passwords"),  flag},
};

// A row names its prompt only where Enter asks with other words than the label. Flag rows give no
// limits, since make_catalogue sets 0 and 1 for every yes/no line whatever a row carries.
const Setting race_advantages[] = {
    {" Rebels build fighters in space   ", field("rebels_build_fighters"),        flag},
    {" Colonies build fighters in space ", field("colonies_build_fighters"),      flag},
    {" Robots build fighters in space   ", field("robots_build_fighters"),        flag},
    {" Cloaked ships may be Robbed      ", field("cloaked_ships_robbable"),       flag},
    {" Empire's Dark Sense range        ", field("dark_sense_range"),             number, 50, 3000},
    {" Lizards can use hiss mission     ", field("lizards_hiss_mission"),         flag},
    {" Rebels can use ground attack     ", field("rebels_ground_attack"),         flag},
    {" The Feds can super refit         ", field("feds_super_refit"),             flag},
    {" Cyborg assimulation rate         ", field("cyborg_assimilation_rate"),     percent, 0, 100},
    {" Colonial fighter mine sweep rate ", field("colonial_fighter_sweep_rate"),  number, 0, 50},
    {" Colonial fighter can sweep webs  ", field("colonial_fighters_sweep_webs"), flag},
    {.label = " Effect of HISSS mission          ", .word = field("hiss_effect"), .kind = number, .lower = 1, .upper = 10,
     .prompt = " Effect of HISSS mission (1-10)   "},
    {" Rob mission failure rate         ", field("rob_failure_rate"),             percent, 0, 50},
    {" Planets can attack Rebel ships   ", field("planets_attack_rebels"),        flag},
    {" Planets can attack Fascist ships ", field("planets_attack_fascists"),      flag},
    {" Science ship bonus               ", field("science_ship_bonus"),           flag},
    {" Fed crew bonus                   ", field("fed_crew_bonus"),               flag},
};

// A line's value is written one column after its label, so these longer labels put their values
// further right than the general setup page does. Each prompt differs from its label only in its
// blanks and the words before the padding.
const Setting ranges_and_rates_1[] = {
    {" Odds that a cloak will fail          ", field("cloak_failure_odds"),           percent, 0, 50},
    {" Fuel used to cloak                   ", field("cloak_fuel_use"),               number, 0, 50},
    {" Ships without fuel can move          ", field("fuelless_ships_move"),          flag},
    {" Ship visible range (StarCharts)      ", field("ship_visible_range"),           number, 0, 3000},
    {" Sensor mission range                 ", field("sensor_mission_range"),         number, 0, 3000},
    {" New natives will appear              ", field("new_natives"),                  flag},
    {" Planetary 'NUK' friendly codes       ", field("nuk_friendly_codes"),           flag},
    {" Overpopulations eat supplies         ", field("overpopulation_eats_supplies"), flag},
    {" Isotope Trans-uranium Mutation rate  ", field("isotope_mutation_rate"),        number, 0, 3000},
    {" Planetary structures decay rate      ", field("structure_decay_rate"),         number, 0, 30},
    {" Web mine decay rate                  ", field("web_mine_decay_rate"),          percent, 0, 30},
    {" Mine field decay rate                ", field("mine_field_decay_rate"),        percent, 0, 30},
    {" Odds of hitting a mine per L/Y       ", field("mine_hit_odds"),                percent, 1, 100},
    {.label = " Odds of hitting a web per L/Y        ", .word = field("web_hit_odds"), .kind = percent, .lower = 1, .upper = 100,
     .prompt = " Odds of hitting a web per  L/Y       "},
    {.label = " Maximum mine field radius            ", .word = field("max_mine_field_radius"), .kind = number, .lower = 10, .upper = 3000,
     .prompt = " Maximum mine field radius  L/Ys      "},
    {.label = " Mine detect range                    ", .word = field("mine_detect_range"), .kind = number, .lower = 25, .upper = 3000,
     .prompt = " Mine detect range          L/Ys      "},
    {" Mines destroy enemy mines            ", field("mines_destroy_mines"),          flag},
};

// tenths appears only here among the page lists, with limits 0 to 1000. Enter clamps a typed
// number into a row's limits, so these bounds are the only check a value gets.
const Setting ranges_and_rates_2[] = {
    {" Engine tech boosts shield power      ", field("engine_shield_bonus"),       flag},
    {" Engine tech boosts shield power %    ", field("engine_shield_bonus_rate"),  number, 0, 100},
    {" Mine field sweep rate                ", field("mine_sweep_rate"),           number, 0, 40},
    {" Web mine field sweep rate            ", field("web_sweep_rate"),            number, 0, 40},
    {" Mine field sweep range  (LY's)       ", field("mine_sweep_range"),          number, 0, 25},
    {" Web mine field sweep range (LY's)    ", field("web_sweep_range"),           number, 0, 25},
    {" Cloaked ship will hit mine odds      ", field("cloaked_mine_hit_odds"),     tenths, 0, 1000},
    {" Amount of damage that prevents cloak ", field("cloak_damage_limit"),        number, 1, 150},
    {" Ships with one engine can tow        ", field("one_engine_towing"),         flag},
    {" Hyperdrive ships                     ", field("hyperdrive_ships"),          flag},
    {" Climate death rate                   ", field("climate_death_rate"),        percent, 0, 100},
    {" Planets have gravity wells           ", field("gravity_wells"),             flag},
    {" Crystal people like desert worlds    ", field("crystal_desert_advantage"),  flag},
    {" Normal mines destroy web mines       ", field("mines_destroy_webs"),        flag},
    {" Climate limits population            ", field("climate_limits_population"), flag},
};

// A second argument picks an element of a four-element mineral table. name_from_field finds each
// such word by its place in the table's 16 bytes and names it one past its index, so the four
// minimum rows become .1 to .4 of their field.
const Setting meteor_impacts[] = {
    {" Odds of small meteor impact on all   ", field("small_meteor_odds"),      percent, 0, 100},
    {"    Minimum Neutronium                ", field("small_meteor_min", 0),    number,      0, 1000},
    {"    Minimum Duranium                  ", field("small_meteor_min", 1),    number,      0, 1000},
    {"    Minimum Tritanium                 ", field("small_meteor_min", 2),    number,      0, 1000},
    {"    Minimum Molybdenum                ", field("small_meteor_min", 3),    number,      0, 1000},
    {"    Maximum Neutronium                ", field("small_meteor_max", 0),    number,      0, 2000},
    {"    Maximum Duranium                  ", field("small_meteor_max", 1),    number,      0, 2000},
    {"    Maximum Tritanium                 ", field("small_meteor_max", 2),    number,      0, 2000},
    {"    Maximum Molybdenum                ", field("small_meteor_max", 3),    number,      0, 2000},
    {" Number of LARGE meteors impacting    ", field("large_meteor_count"),     number, 0, 100},
    {"    Minimum Neutronium                ", field("large_meteor_min", 0),    number,      0, 32000},
    {"    Minimum Duranium                  ", field("large_meteor_min", 1),    number,      0, 32000},
    {"    Minimum Tritanium                 ", field("large_meteor_min", 2),    number,      0, 32000},
    {"    Minimum Molybdenum                ", field("large_meteor_min", 3),    number,      0, 32000},
    {"    Maximum Neutronium                ", field("large_meteor_max", 0),    number,      0, 32000},
    {"    Maximum Duranium                  ", field("large_meteor_max", 1),    number,      0, 32000},
    {"    Maximum Tritanium                 ", field("large_meteor_max", 2),    number,      0, 32000},
    {"    Maximum Molybdenum                ", field("large_meteor_max", 3),    number,      0, 32000},
    {"    Send Meteor Messages              ", field("send_meteor_messages"),   flag},
};

// Lines 4 to 12 ask with one blank fewer than their labels carry.
const Setting cloning_and_other[] = {
    {"   Maximum income per planet          ", field("max_planet_income"),        money, 1000, 30000},
    {"   Ion Storm activity                 ", field("ion_storm_activity"),       storms, 0, 50},
    {"   Firecloud Warp Chunnel             ", field("firecloud_chunnel"),        flag},
    {.label = "   Advanced Birdmen Super Spi         ", .word = field("super_spy_advanced"), .kind = flag,
     .prompt = "   Advanced Birdmen Super Spi        "},
    {.label = "   Ion storms hide minefields         ", .word = field("storms_hide_mines"), .kind = flag,
     .prompt = "   Ion storms hide minefields        "},
    {.label = "   Glory device (D19, Saber)          ", .word = field("glory_device"), .kind = flag,
     .prompt = "   Glory device (D19, Saber)         "},
    {.label = "   Loki Class Anti-cloaker function   ", .word = field("anticloak_ship"), .kind = flag,
     .prompt = "   Loki Class Anti-cloaker function  "},
    {.label = "   Lady Royale Gambling Ship          ", .word = field("gambling_ship"), .kind = flag,
     .prompt = "   Lady Royale Gambling Ship         "},
    {.label = "   Cloaked ships can attack           ", .word = field("cloaked_ships_attack"), .kind = flag,
     .prompt = "   Cloaked ships can attack          "},
    {.label = "   Ship Cloning                       ", .word = field("ship_cloning"), .kind = flag,
     .prompt = "   Ship Cloning                      "},
    {.label = "   Crystal/Privateer Boarding Party   ", .word = field("boarding_party"), .kind = flag,
     .prompt = "   Crystal/Privateer Boarding Party  "},
    {.label = "   Star Destroyer Imperial Assult     ", .word = field("imperial_assault"), .kind = flag,
     .prompt = "   Star Destroyer Imperial Assult    "},
    {"   Cobol class free fuel per LY       ", field("cobol_fuel_per_ly"),        fuel, 0, 4},
    {"   Aries can convert minerals to fuel ", field("aries_refinery"),           flag},
    {"   Bioscanners                        ", field("bioscanners"),              flag},
    {"   Hull Tech not slowed by mine hits  ", field("hull_tech_mine_hit_limit"), number, 1, 10},
};

// The pages of one line per race.
const Setting ground_combat_ratio[] =    {each_race(" ground combat ratio ",    field("ground_combat_ratio", 1),    NameForm::long_name, ratio,   1,  40)};
// Each of these pages holds a single row: race 1's word, element 1 of its field. make_catalogue
// turns it into one line per race, each word 2 bytes past the one before.
const Setting ground_defense_ratio[] =   {each_race(" ground defense ratio ",   field("ground_defense_ratio", 1),   NameForm::long_name, ratio,   1,  40)};
const Setting free_starbase_fighters[] = {each_race(" free starbase fighters ", field("free_starbase_fighters", 1), NameForm::plural,    number,  0,  50)};
const Setting mining_rate[] =            {each_race(" mineral mining rate ",    field("mining_rate", 1),            NameForm::plural,    percent, 50, 500)};
const Setting tax_rate[] =               {each_race(" taxes collected ",        field("tax_rate", 1),               NameForm::plural,    percent, 50, 500)};

// A page as written in the catalogue, before make_catalogue expands it into settings with pages,
// lines, columns, names and defaults.
struct CataloguePage {
    std::string_view title;
    std::span<const Setting> rows;  ///< the lines, or race 1's line of a page of one line per race
};

// The order here gives the page numbers 1 to page_count, so pages 2 to 6 are the per-race ones.
// The array's declared size makes a surplus entry a compile error.
const CataloguePage catalogue[page_count] = {
    {"General Setup                       ", general_setup},
    {"Ground Combat Attack Ratios         ", ground_combat_ratio},
    {"Ground Combat Defense Ratios        ", ground_defense_ratio},
    {"Free fighters made on starbases     ", free_starbase_fighters},
    {"Mineral mining rates                ", mining_rate},
    {"Tax collection rates                ", tax_rate},
    {" Race Advantages                    ", race_advantages},
    {" Ranges and rates I                 ", ranges_and_rates_1},
    {" Ranges and rates II                ", ranges_and_rates_2},
    {" Meteor impacts                     ", meteor_impacts},
    {" Cloning and other                  ", cloning_and_other},
};
// clang-format on

/// The value of a race line begins at column 61, whatever the race's name.
constexpr int race_value_column = 61;

/// The name and the default of the setting that holds a word: its field's,
/// with ".N" and the element's default for an element of a table.
void name_from_field(Setting& s) {
    // The first field that holds the word decides it. Table fields match any word inside their
    // span, and other fields match only at their exact offset.
    for (const Field& f : fields) {
        int element = 0;
        std::size_t index = 0;
        switch (f.type) {
            // A per-race table spans 24 bytes of 16-bit words. The word's distance from the table
            // start, counted in words, picks the default. For example, offset f.offset + 6 gives
            // index 3.
            case FieldType::per_race:
                if (s.word.offset < f.offset || s.word.offset >= f.offset + 24) continue;
                element = (s.word.offset - f.offset) / 2;
                index = static_cast<std::size_t>(element);
                break;
            // A mineral table spans 16 bytes in 4-byte steps. For example, offset f.offset + 8
            // gives index 2 for the default and element 3 for the name suffix.
            case FieldType::minerals:
                if (s.word.offset < f.offset || s.word.offset >= f.offset + 16) continue;
                index = static_cast<std::size_t>((s.word.offset - f.offset) / 4);
                element = static_cast<int>(index) + 1;
                break;
            // A plain field matches only its own offset, and its index stays 0 for the first
            // default.
            default:
                if (s.word.offset != f.offset) continue;
        }
        // Element 0 leaves the field's name as it stands. Any other element appends a dot and its
        // number.
        s.name = element == 0 ? std::string(f.name) : std::string(f.name) + "." + std::to_string(element);
        s.default_value = f.defaults[index];
        return;
    }
    // A word that no field holds makes the exception escape make_catalogue. It therefore reaches
    // the first caller of page() or settings().
    throw std::logic_error("a catalogue word outside the record's fields");
}

// settings owns every line, and each of the pages views a slice of it. The pages are built only
// after the last push_back, so growth of the vector cannot leave them pointing at an old buffer.
struct Catalogue {
    std::vector<Setting> settings;
    std::array<Page, page_count> pages;
};

/// Race 1's word of a race table moved on to race `race`: 16-bit words, race after race.
Word word_of_race(Word race_1, int race) {
    // Race r's word lies 2 × (r − 1) bytes past race 1's, with the same type. For example, race 3
    // of a table at offset 100 is at 104.
    return {static_cast<std::uint16_t>(race_1.offset + 2 * (race - 1)), race_1.type};
}

Catalogue make_catalogue() {
    Catalogue c;
    // The reserve is only a capacity, so a different total of lines still builds correctly.
    c.settings.reserve(146);
    // There is one entry more than there are pages, so every page's length is the next start minus
    // its own. If page 1 starts at 0 and page 2 at 7, page 1 spans 7 settings.
    std::array<std::size_t, page_count + 1> first_of_page{};
    for (int p = 1; p <= page_count; ++p) {
        const CataloguePage& from = catalogue[p - 1];
        // front() needs at least one row on each page, and each of the shown lists has one. Only
        // each_race rows set a race, so this tells the two kinds of page apart.
        const bool per_race = from.rows.front().race != 0;
        // A per-race page gets race_count lines from its single row, and any other page gets one
        // line per row.
        const int count = per_race ? race_names::race_count : static_cast<int>(from.rows.size());
        first_of_page[static_cast<std::size_t>(p - 1)] = c.settings.size();
        for (int line = 1; line <= count; ++line) {
            // Each line is a copy, so the per-race changes below never touch the catalogue rows.
            Setting s = per_race ? from.rows.front() : from.rows[static_cast<std::size_t>(line - 1)];
            if (per_race) {
                // The line number doubles as the race number on a per-race page.
                s.race = line;
                s.word = word_of_race(s.word, line);
                // A race line's value sits at column 61, however long the race's name turns out.
                s.value_column = race_value_column;
            } else {
                // Column is label length plus one. For example, " Recycle rate of colonizing ships
                // " has 34 characters, so its value starts at column 35.
                s.value_column = static_cast<int>(s.label.size()) + 1;
            }
            // Yes/no lines store only 0 or 1, whatever limits their row gave.
            if (s.is_yes_no()) {
                s.lower = 0;
                s.upper = 1;
            }
            s.page = p;
            s.line = line;
            // The name and default are found after the word has moved to this race, so each race
            // line gets its own element's default.
            name_from_field(s);
            c.settings.push_back(std::move(s));
        }
    }
    // The closing start is the total, so the last page's length comes out like the others.
    first_of_page[page_count] = c.settings.size();
    const std::span<const Setting> all = c.settings;
    // Each page is a subspan of settings, titled from its catalogue entry.
    for (std::size_t p = 0; p < page_count; ++p)
        c.pages[p] = {catalogue[p].title, all.subspan(first_of_page[p], first_of_page[p + 1] - first_of_page[p])};
    return c;
}

// The catalogue is built once, on the first call of page() or settings(). If make_catalogue
// throws, the static stays unbuilt and the next call tries again.
const Catalogue& the_catalogue() {
    static const Catalogue c = make_catalogue();
    return c;
}

}  // namespace

// Pages are numbered from 1. Any number outside 1 to page_count, 0 included, makes at() throw
// std::out_of_range.
const Page& page(int number) { return the_catalogue().pages.at(static_cast<std::size_t>(number - 1)); }

// All settings come in page order and then line order, the same storage the pages view.
std::span<const Setting> settings() { return the_catalogue().settings; }

}  // namespace kelvard
