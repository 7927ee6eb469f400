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

base::Failure not_regular_file(std::string_view action, const std::filesystem::path& path) {
    return failure(not_regular, action, path);
}

}  // namespace files
