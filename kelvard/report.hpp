#pragma once
// CONFIG.TXT, the settings report: every setting of the record as a line of
// text, written when the record is saved.

#include <optional>
#include <string>
#include <vector>

#include "files/game_directory.hpp"
#include "kelvard/host_config.hpp"

namespace kelvard {

/// A line of the report, without its line end, and the record word it
/// reports (none for headings and empty lines).
struct ReportLine {
    std::string text;
    std::optional<Word> word;
};

/// The 167 lines of CONFIG.TXT for the record; race names come from RACE.NM
/// of the game directory.
std::vector<ReportLine> settings_report(const HostConfig& config, const files::GameDirectory& directory);

/// Writes CONFIG.TXT in the game directory, each line ended by 10 then 13.
void write_settings_report(const HostConfig& config, const files::GameDirectory& directory);

/// What S saves: KELVARD.HST, then CONFIG.TXT from the same record.
void save_settings(const HostConfig& config, const files::GameDirectory& directory);

}  // namespace kelvard
