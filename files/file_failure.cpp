#include "files/file_failure.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace files {

namespace {

constexpr std::string_view not_regular = "Not a regular file";

struct Reason {
    int error_number;
    std::string_view text;
};

// ENXIO is what opening a socket, or a device without its driver, gives.
constexpr Reason reasons[] = {
    {ENOENT, "Path not found"},      {ENOTDIR, "Path not found"},      {EACCES, "Permission denied"},
    {EPERM, "Permission denied"},    {EROFS, "Read-only file system"}, {ENOSPC, "Disk full"},
    {EDQUOT, "Disk full"},           {EIO, "Device I/O error"},        {EISDIR, "Is a directory"},
    {EMFILE, "Too many files"},      {ENFILE, "Too many files"},       {EBADF, "Bad file mode"},
    {ENAMETOOLONG, "Bad file name"}, {ELOOP, "Path not found"},        {ENXIO, not_regular},
};

base::Failure failure(std::string_view reason, std::string_view action, const std::filesystem::path& path) {
    return base::Failure(std::string(reason) + ": cannot " + std::string(action) + " " + path.string(), path.string(),
                         std::string(reason));
}

}  // namespace

base::Failure file_failure(int error_number, std::string_view action, const std::filesystem::path& path) {
    std::string reason = std::strerror(error_number);
    for (const auto& r : reasons) {
        if (r.error_number == error_number) {
            reason = r.text;
            break;
        }
    }
    return failure(reason, action, path);
}

base::Failure broken_link(int error_number, std::string_view action, const std::filesystem::path& path) {
    return failure(std::strerror(error_number), action, path);
}

base::Failure input_failure(int error_number, std::string_view input) {
    return failure(std::strerror(error_number), "read", std::filesystem::path(input));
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
    return failure(not_regular, action, path);
}

}  // namespace files
