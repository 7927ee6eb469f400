#pragma once
// Finding settings by a part of their label or name.

#include <string>
#include <string_view>
#include <vector>

#include "files/game_directory.hpp"
#include "kelvard/settings.hpp"

namespace kelvard {

/// A setting with its label as the page shows it, trimmed, race names in.
struct LabelledSetting {
    const Setting* setting;
    std::string label;
};

/// All 146 settings in page order, labelled with the race names of RACE.NM
/// in the game directory.
std::vector<LabelledSetting> labelled_settings(const files::GameDirectory& directory);

/// The settings whose label or name holds `text`, letter case ignored, best
/// first: those whose label or name begins with the text, then those where
/// a word of either begins with it, then the others, each group in page
/// order. An empty text gives them all.
std::vector<const LabelledSetting*> search_settings(std::string_view text, const std::vector<LabelledSetting>& all);

}  // namespace kelvard
