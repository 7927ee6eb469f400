#include "files/file_failure.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace files {

namespace {

constexpr std::string_view not_regular = "Not a regular file";

struct Wording {
    int error_number;
    std::string_view screen;
};

// What the screens call each error, in the words of the host's own machine.
// ENXIO is what opening a socket, or a device without its driver, gives,
// and what open_regular reports for anything but a regular file.
constexpr Wording screen_wordings[] = {
    {ENOENT, "Path not found"},      {ENOTDIR, "Path not found"},      {EACCES, "Permission denied"},
    {EPERM, "Permission denied"},    {EROFS, "Read-only file system"}, {ENOSPC, "Disk full"},
    {EDQUOT, "Disk full"},           {EIO, "Device I/O error"},        {EISDIR, "Is a directory"},
    {EMFILE, "Too many files"},      {ENFILE, "Too many files"},       {EBADF, "Bad file mode"},
    {ENAMETOOLONG, "Bad file name"}, {ELOOP, "Path not found"},        {ENXIO, not_regular},
};

base::Failure failure(std::string_view screen_reason, std::string_view action, const std::filesystem::path& path,
                      std::string shell_reason) {
    return base::Failure(std::string(screen_reason) + ": cannot " + std::string(action) + " " + path.string(),
                         path.string(), std::move(shell_reason));
}

}  // namespace

base::Failure file_failure(int error_number, std::string_view action, const std::filesystem::path& path) {
    // The shell gets the system's own message, as every other program there
    // prints it; a file that is no regular file is this program's finding.
    std::string shell_reason = error_number == ENXIO ? std::string(not_regular) : std::strerror(error_number);
    std::string screen_reason = shell_reason;
    for (const auto& w : screen_wordings) {
        if (w.error_number == error_number) {
            screen_reason = w.screen;
            break;
        }
    }
    return failure(screen_reason, action, path, std::move(shell_reason));
}

base::Failure broken_link(int error_number, std::string_view action, const std::filesystem::path& path) {
    return failure(std::strerror(error_number), action, path, std::strerror(error_number));
}

base::Failure input_failure(int error_number, std::string_view input) {
    return failure(std::strerror(error_number), "read", std::filesystem::path(input), std::strerror(error_number));
}

base::Failure lock_wait_over(const std::filesystem::path& folder) {
    const std::string reason = "another program is saving this game";
    return base::Failure("Another program is saving this game: cannot write in " + folder.string(), folder.string(),
                         reason);
}

base::Failure changed_meanwhile(const std::filesystem::path& file,
                                const std::optional<std::filesystem::path>& kept_as) {
    const std::string reason =
        kept_as
            ? "changed by another program while this session had it open; that version is kept as " + kept_as->string()
            : std::string("removed by another program while this session had it open");
    return base::Failure(file.string() + ": " + reason, file.string(), reason);
}

base::Failure not_regular_file(std::string_view action, const std::filesystem::path& path) {
    return failure(not_regular, action, path, std::string(not_regular));
}

}  // namespace files
