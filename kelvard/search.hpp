#pragma once
// Finding settings by a part of their label or name.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/game_directory.hpp"
#include "kelvard/settings.hpp"

namespace kelvard {

/// The label of every setting as the page shows it, trimmed, race names
/// from RACE.NM of the game directory: element i is settings()[i]'s.
std::vector<std::string> setting_labels(const files::GameDirectory& directory);

/// Where in settings() the settings stand whose label or name holds
/// `text`, letter case ignored, best first: those whose label or name
/// begins with the text, then those where a word of either begins with it,
/// then the others, each group in page order. An empty text gives them all.
std::vector<std::size_t> search_settings(std::string_view text, const std::vector<std::string>& labels);

}  // namespace kelvard
