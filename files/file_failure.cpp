#include "files/file_failure.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace files {

namespace {

struct Reason {
    int error_number;
    std::string_view text;
};

constexpr Reason reasons[] = {
    {ENOENT, "Path not found"},      {ENOTDIR, "Path not found"},      {EACCES, "Permission denied"},
    {EPERM, "Permission denied"},    {EROFS, "Read-only file system"}, {ENOSPC, "Disk full"},
    {EDQUOT, "Disk full"},           {EIO, "Device I/O error"},        {EISDIR, "Is a directory"},
    {EMFILE, "Too many files"},      {ENFILE, "Too many files"},       {EBADF, "Bad file mode"},
    {ENAMETOOLONG, "Bad file name"}, {ELOOP, "Path not found"},
};

}  // namespace

base::Failure file_failure(int error_number, std::string_view action, const std::filesystem::path& path) {
    std::string reason = std::strerror(error_number);
    for (const auto& r : reasons) {
        if (r.error_number == error_number) {
            reason = r.text;
            break;
        }
    }
    return base::Failure(reason + ": cannot " + std::string(action) + " " + path.string());
}

}  // namespace files
