#pragma once
// CONFIG.TXT, the settings report: every setting of the record as a line of
// text, written when the record is saved.

#include <optional>
#include <string>
#include <vector>

#include "base/failure.hpp"
#include "files/byte_file.hpp"
#include "files/game_directory.hpp"
#include "kelvard/host_config.hpp"

namespace kelvard {

/// A line of the report, without its line end, and the record word it
/// reports (none for headings and empty lines).
struct ReportLine {
    std::string text;
    std::optional<Word> word;
};

inline constexpr std::string_view report_file_name = "CONFIG.TXT";

struct SettingsReport {
    std::vector<ReportLine> lines;  ///< the 167 lines
    /// Why race names were left blank: RACE.NM could not be read.
    std::optional<base::Failure> names_unread;
};

/// The report of the record, race names read from RACE.NM of the game
/// directory; a name that cannot be read is left blank.
SettingsReport settings_report(const HostConfig& config, const files::GameDirectory& directory);

/// Writes CONFIG.TXT in the game directory, each line ended by 10 then 13;
/// returns why race names were left blank, if they were.
std::optional<base::Failure> write_settings_report(const HostConfig& config, const files::GameDirectory& directory);

/// CONFIG.TXT's bytes: each line ended by 10 then 13.
files::Bytes report_bytes(const SettingsReport& report);

/// S: KELVARD.HST and CONFIG.TXT, all or nothing, under one hold of the
/// game directory's lock, so that two sessions saving at once leave a
/// record and a report of the same settings. Both are written and flushed
/// as temporary files before either replaces its old file; the record
/// replaced is kept as KELVARD.BAK. Neither file is written when either is
/// anything but a regular file, or cannot be written. Returns why the
/// report's race names were left blank, if they were (save.cpp).
std::optional<base::Failure> save_configuration(const HostConfig& config, const files::GameDirectory& directory);

/// KELVARD.BAK back as KELVARD.HST, every byte of it, and CONFIG.TXT of it,
/// all or nothing; the record it replaces becomes KELVARD.BAK, so that a
/// second restore undoes the first. A failure when there is no backup.
std::optional<base::Failure> restore_configuration(const files::GameDirectory& directory);

/// Under the game directory's lock, before a screen session's save: what
/// to tell when KELVARD.HST is no longer as the session read it (`as_read`,
/// nothing when there was no file), because another program saved it.
std::optional<base::Failure> record_changed_meanwhile(const files::GameDirectory& directory,
                                                      const std::optional<HostConfig>& as_read);

/// The warning told after a save whose report has blank race names.
base::Failure blank_names_warning(const base::Failure& names_unread);

}  // namespace kelvard
