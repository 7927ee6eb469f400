// S: the record and its report, saved as one; and the backup put back.

#include "files/byte_file.hpp"
#include "files/directory_lock.hpp"
#include "files/file_failure.hpp"
#include "files/safe_save.hpp"
#include "kelvard/report.hpp"

namespace kelvard {

namespace {

/// CONFIG.TXT of the record prepared in `save`; returns why its race names
/// were left blank, if they were.
std::optional<base::Failure> prepare_report(files::SaveSet& save, const HostConfig& config,
                                            const files::GameDirectory& directory) {
    const SettingsReport report = settings_report(config, directory);
    save.replace(files::locate_file(directory, report_file_name), report_bytes(report));
    return report.names_unread;
}

}  // namespace

std::optional<base::Failure> save_configuration(const HostConfig& config, const files::GameDirectory& directory) {
    const auto record = files::locate_file(directory, record_file_name);
    const files::DirectoryLock lock(files::folder_of(record));
    // Both are looked at first, so that neither is prepared for a file that
    // could never be written; then both are complete on disk before either
    // replaces its old file.
    files::refuse_non_regular_file(record, "write");
    files::refuse_non_regular_file(files::locate_file(directory, report_file_name), "write");
    files::SaveSet save;
    save.patch(record, 0, files::Bytes(config.bytes.begin(), config.bytes.end()));
    auto names_unread = prepare_report(save, config, directory);
    // Last, so that its name (a backup has one from the start) is on disk
    // for the shortest time before the renames.
    save.keep_backup(record, files::locate_file(directory, backup_file_name));
    save.commit();
    return names_unread;
}

std::optional<base::Failure> restore_configuration(const files::GameDirectory& directory) {
    const auto record = files::locate_file(directory, record_file_name);
    const auto backup = files::locate_file(directory, backup_file_name);
    const files::DirectoryLock lock(files::folder_of(record));
    files::require_regular_file(backup, "read");
    HostConfig restored;
    const files::Bytes bytes = files::ByteFile(backup, files::WhenMissing::fail).read(1, record_size);
    std::copy(bytes.begin(), bytes.end(), restored.bytes.begin());
    files::refuse_non_regular_file(files::locate_file(directory, report_file_name), "write");
    // The record and its backup change places: a second restore undoes the first.
    files::SaveSet save;
    save.copy(record, backup);
    save.keep_backup(record, backup);
    auto names_unread = prepare_report(save, restored, directory);
    save.commit();
    return names_unread;
}

std::optional<base::Failure> record_changed_meanwhile(const files::GameDirectory& directory,
                                                      const std::optional<HostConfig>& as_read) {
    const auto now = read_host_config(directory);
    if (now == as_read) return std::nullopt;
    const auto record = files::locate_file(directory, record_file_name);
    if (!now) return files::changed_meanwhile(record, std::nullopt);
    return files::changed_meanwhile(record, files::locate_file(directory, backup_file_name));
}

base::Failure blank_names_warning(const base::Failure& names_unread) {
    const std::string reason =
        names_unread.reason() + "; the race names in " + std::string(report_file_name) + " were left blank";
    return base::Failure(reason, names_unread.path(), reason);
}

}  // namespace kelvard
