#pragma once
// One wording per kind of file failure, so every failure stop reads alike:
// "Disk full: cannot write /srv/game/CONFIG.TXT" on the screen. The line on
// standard error gives the system's own message for the same error
// ("kelvard: /srv/game/CONFIG.TXT: No space left on device").

#include <filesystem>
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

}  // namespace files
