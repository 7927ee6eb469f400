// S: the record and its report, saved as one.

#include "files/byte_file.hpp"
#include "files/directory_lock.hpp"
#include "kelvard/report.hpp"

namespace kelvard {

std::optional<base::Failure> save_configuration(const HostConfig& config, const files::GameDirectory& directory) {
    const auto record = files::locate_file(directory, record_file_name);
    const auto report = files::locate_file(directory, report_file_name);
    const files::DirectoryLock lock(files::folder_of(record));
    // Both are looked at first, so that neither is saved without the other
    // for a file that could never be written.
    files::refuse_non_regular_file(record, "write");
    files::refuse_non_regular_file(report, "write");
    save_host_config(config, directory);
    return write_settings_report(config, directory);
}

base::Failure blank_names_warning(const base::Failure& names_unread) {
    const std::string reason =
        names_unread.reason() + "; the race names in " + std::string(report_file_name) + " were left blank";
    return base::Failure(reason, names_unread.path(), reason);
}

}  // namespace kelvard
