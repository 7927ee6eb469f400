#pragma once
// One wording per kind of file failure, so every failure stop reads alike:
// "Disk full: cannot write /srv/game/CONFIG.TXT" on the screen. The line on
// standard error gives the system's own message for the same error
// ("kelvard: /srv/game/CONFIG.TXT: No space left on device").

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/failure.hpp"

namespace files {

/// The failure of `action` ("read", "write", "create", "open") on `path`
/// with the system error `error_number`: the screen's wording in the text,
/// strerror's as the reason.
base::Failure file_failure(int error_number, std::string_view action, const std::filesystem::path& path);

/// `path` is a device, a FIFO, a socket or a folder, where a data file
/// belongs: "Not a regular file: cannot write /srv/game/TONS.LOG".
base::Failure not_regular_file(std::string_view action, const std::filesystem::path& path);

/// A symbolic link where a data file belongs that leads nowhere: to
/// nothing (ENOENT, a share that is not mounted) or round in a loop
/// (ELOOP). Never taken for a missing file, which a save would create.
base::Failure broken_link(int error_number, std::string_view action, const std::filesystem::path& path);

/// An input that cannot be read (an --apply file, standard input): a
/// folder, a closed descriptor, an I/O error, in the system's own words.
base::Failure input_failure(int error_number, std::string_view input);

/// Another program held the game directory's lock for longer than a save
/// waits for it.
base::Failure lock_wait_over(const std::filesystem::path& folder);

/// A file another program changed while a session had it open, told after
/// the session's save replaced it: that version was kept as `kept_as`; with
/// nothing kept, the other program had removed the file.
base::Failure changed_meanwhile(const std::filesystem::path& file, const std::optional<std::filesystem::path>& kept_as);

}  // namespace files
