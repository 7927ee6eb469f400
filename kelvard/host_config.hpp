#pragma once
// The host configuration record: 336 bytes of little-endian signed words,
// the same image in memory and in KELVARD.HST. One table of fields gives
// every offset, type and default; loading, saving, the defaults, the pages
// and the report all read it.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "files/game_directory.hpp"

namespace kelvard {

inline constexpr std::size_t record_size = 336;
inline constexpr std::string_view record_file_name = "KELVARD.HST";

enum class FieldType {
    i16,       ///< 16-bit signed
    i32,       ///< 32-bit signed, low half first
    flag,      ///< 16-bit, 1 yes, 0 no, anything else kept and shown as an error
    per_race,  ///< 12 x i16, element r for race r; element 0 is kept but never used
    minerals,  ///< 4 x i32: Neutronium, Duranium, Tritanium, Molybdenum
};

using Defaults = std::array<std::int32_t, 12>;

struct Field {
    std::string_view name;
    std::uint16_t offset;
    FieldType type;
    Defaults defaults;  ///< element 0 for single values, 1..11 per race, 0..3 for minerals
};

constexpr Defaults value(std::int32_t v) { return {v}; }
constexpr Defaults mineral_values(std::int32_t n, std::int32_t d, std::int32_t t, std::int32_t m) {
    return {n, d, t, m};
}
/// The same value for races 1..11, then the races that differ.
constexpr Defaults race_values(std::int32_t common,
                               std::initializer_list<std::pair<int, std::int32_t>> exceptions = {}) {
    Defaults d{};
    for (int race = 1; race <= 11; ++race) d[static_cast<std::size_t>(race)] = common;
    for (auto [race, v] : exceptions) d[static_cast<std::size_t>(race)] = v;
    return d;
}

namespace layout {
using enum FieldType;

// clang-format off
inline constexpr std::array<Field, 84> fields = {{
    {"colonizer_recycle_rate",         0, i16,      value(75)},
    {"large_meteor_odds",              2, i16,      value(2)},
    {"mine_fields",                    4, flag,     value(1)},
    {"alchemy_ships",                  6, flag,     value(1)},
    {"delete_old_messages",            8, flag,     value(0)},
    {"disable_all_passwords",         10, flag,     value(0)},
    {"ground_combat_ratio",           12, per_race, race_values(1, {{2, 30}, {4, 15}})},
    {"ground_defense_ratio",          36, per_race, race_values(1, {{2, 10}, {4, 5}})},
    {"free_starbase_fighters",        60, per_race, race_values(0, {{8, 5}})},
    {"mining_rate",                   84, per_race, race_values(100, {{1, 70}, {2, 200}})},
    {"tax_rate",                     108, per_race, race_values(100, {{1, 200}})},
    {"rebels_build_fighters",        132, flag,     value(1)},
    {"colonies_build_fighters",      134, flag,     value(1)},
    {"robots_build_fighters",        136, flag,     value(1)},
    {"cloak_failure_odds",           138, i16,      value(0)},
    {"cloaked_ships_robbable",       140, flag,     value(0)},
    {"ship_visible_range",           142, i16,      value(300)},
    {"dark_sense_range",             144, i16,      value(200)},
    {"lizards_hiss_mission",         146, flag,     value(1)},
    {"rebels_ground_attack",         148, flag,     value(1)},
    {"feds_super_refit",             150, flag,     value(1)},
    {"web_mine_fields",              152, flag,     value(1)},
    {"cloak_fuel_use",               154, i16,      value(5)},
    {"sensor_mission_range",         156, i16,      value(200)},
    {"new_natives",                  158, flag,     value(1)},
    {"nuk_friendly_codes",           160, flag,     value(1)},
    {"cyborg_assimilation_rate",     162, i16,      value(100)},
    {"web_mine_decay_rate",          164, i16,      value(5)},
    {"mine_field_decay_rate",        166, i16,      value(5)},
    {"max_mine_field_radius",        168, i16,      value(150)},
    {"isotope_mutation_rate",        170, i16,      value(5)},
    {"structure_decay_rate",         172, i16,      value(1)},
    {"overpopulation_eats_supplies", 174, flag,     value(0)},
    {"fuelless_ships_move",          176, flag,     value(1)},
    {"mine_hit_odds",                178, i16,      value(1)},
    {"web_hit_odds",                 180, i16,      value(5)},
    {"mine_detect_range",            182, i16,      value(200)},
    {"mines_destroy_mines",          184, flag,     value(1)},
    {"engine_shield_bonus",          186, flag,     value(0)},
    {"engine_shield_bonus_rate",     188, i16,      value(50)},
    {"colonial_fighter_sweep_rate",  190, i16,      value(20)},
    {"colonial_fighters_sweep_webs", 192, flag,     value(0)},
    {"mine_sweep_rate",              194, i16,      value(4)},
    {"web_sweep_rate",               196, i16,      value(3)},
    {"hiss_effect",                  198, i16,      value(5)},
    {"rob_failure_rate",             200, i16,      value(1)},
    {"planets_attack_rebels",        202, flag,     value(0)},
    {"planets_attack_fascists",      204, flag,     value(0)},
    {"mine_sweep_range",             206, i16,      value(5)},
    {"web_sweep_range",              208, i16,      value(0)},
    {"science_ship_bonus",           210, flag,     value(1)},
    {"cloaked_mine_hit_odds",        212, i16,      value(5)},
    {"cloak_damage_limit",           214, i16,      value(1)},
    {"fed_crew_bonus",               216, flag,     value(1)},
    {"small_meteor_odds",            218, i16,      value(0)},
    {"small_meteor_min",             220, minerals, mineral_values(10, 10, 10, 10)},
    {"small_meteor_max",             236, minerals, mineral_values(200, 200, 200, 200)},
    {"large_meteor_count",           252, i16,      value(0)},
    {"large_meteor_min",             254, minerals, mineral_values(100, 100, 100, 100)},
    {"large_meteor_max",             270, minerals, mineral_values(10000, 9000, 9000, 7000)},
    {"send_meteor_messages",         286, flag,     value(1)},
    {"one_engine_towing",            288, flag,     value(0)},
    {"hyperdrive_ships",             290, flag,     value(1)},
    {"climate_death_rate",           292, i16,      value(10)},
    {"gravity_wells",                294, flag,     value(1)},
    {"crystal_desert_advantage",     296, flag,     value(1)},
    {"mines_destroy_webs",           298, flag,     value(0)},
    {"climate_limits_population",    300, flag,     value(1)},
    {"max_planet_income",            302, i32,      value(5000)},
    {"ion_storm_activity",           306, i16,      value(5)},
    {"firecloud_chunnel",            308, flag,     value(1)},
    {"super_spy_advanced",           310, flag,     value(1)},
    {"storms_hide_mines",            312, flag,     value(1)},
    {"glory_device",                 314, flag,     value(1)},
    {"anticloak_ship",               316, flag,     value(1)},
    {"gambling_ship",                318, flag,     value(1)},
    {"cloaked_ships_attack",         320, flag,     value(1)},
    {"ship_cloning",                 322, flag,     value(1)},
    {"boarding_party",               324, flag,     value(1)},
    {"imperial_assault",             326, flag,     value(1)},
    {"cobol_fuel_per_ly",            328, i16,      value(2)},
    {"aries_refinery",               330, flag,     value(1)},
    {"bioscanners",                  332, flag,     value(1)},
    {"hull_tech_mine_hit_limit",     334, i16,      value(7)},
}};
// clang-format on
}  // namespace layout

using layout::fields;

/// One word of the record: where it lies and what it holds (i16, i32 or flag).
struct Word {
    std::uint16_t offset;
    FieldType type;
    bool operator==(const Word&) const = default;
};

/// The word of a field by name, and for tables the element (race 1..11 or
/// mineral 0..3). Used in constant tables, where a wrong name or element
/// stops the build.
constexpr Word word(std::string_view name, int element = 0) {
    for (const Field& f : fields) {
        if (f.name != name) continue;
        switch (f.type) {
            case FieldType::per_race:
                if (element < 1 || element > 11) throw std::out_of_range("race element 1..11");
                return {static_cast<std::uint16_t>(f.offset + 2 * element), FieldType::i16};
            case FieldType::minerals:
                if (element < 0 || element > 3) throw std::out_of_range("mineral element 0..3");
                return {static_cast<std::uint16_t>(f.offset + 4 * element), FieldType::i32};
            default:
                if (element != 0) throw std::out_of_range("single field has no elements");
                return {f.offset, f.type};
        }
    }
    throw std::out_of_range("no such field");
}

/// The record, one instance for the whole run of the editor.
class HostConfig {
public:
    std::array<std::uint8_t, record_size> bytes{};

    bool operator==(const HostConfig&) const = default;

    [[nodiscard]] std::int32_t get(Word w) const;
    /// Stores `v`, cut to 16 bits for a 16-bit word.
    void set(Word w, std::int32_t v);
};

inline constexpr std::string_view backup_file_name = "KELVARD.BAK";

/// The record KELVARD.HST of the game directory holds, a shorter file's
/// missing bytes zero; nothing when there is no file. No value is checked.
std::optional<HostConfig> read_host_config(const files::GameDirectory& directory);
/// Fills the record from KELVARD.HST of the game directory when that file
/// exists; a shorter file leaves the rest zero. No value is checked.
void load_host_config(HostConfig& config, const files::GameDirectory& directory);
/// Writes the 336 bytes at the start of KELVARD.HST (created when missing);
/// a longer file keeps its tail, and the file replaced is kept as
/// KELVARD.BAK. Never leaves a half-written file.
void save_host_config(const HostConfig& config, const files::GameDirectory& directory);
/// Every field to its default; the element-0 words of the race tables are kept.
void reset_host_config(HostConfig& config);

}  // namespace kelvard
