#pragma once
// The rules in force as a page for the players: the eleven pages of
// settings as sections, each setting with its value and its default, those
// that differ from their defaults (the house rules) marked and listed
// first; a page of one setting per race as a table with the races as rows.

#include <string>

#include "files/game_directory.hpp"
#include "kelvard/host_config.hpp"
#include "race_names/race_names.hpp"

namespace kelvard {

enum class RulesShown {
    every_setting,  ///< all eleven pages, the house rules listed first
    house_rules,    ///< only the settings that differ from their defaults
};

/// The page as one self-contained HTML document. Races are named by their
/// long names in `names`, each byte as its code page 437 glyph ("Race N"
/// where the name is blank); labels as the editor's pages show them.
std::string rules_page(const HostConfig& config, const race_names::NameTable& names,
                       const files::GameDirectory& directory, RulesShown shown);

}  // namespace kelvard
