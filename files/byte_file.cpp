#include "files/byte_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_failure.hpp"
#include "files/io.hpp"

namespace files {

namespace {

bool is_refusal(int error_number) { return error_number == EACCES || error_number == EPERM || error_number == EROFS; }

}  // namespace

bool regular_file_exists(const std::filesystem::path& path, std::string_view action) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        // A link that leads nowhere (a share that is not mounted, a loop)
        // is no missing file: a save would put a new file in its place.
        if ((error == ENOENT || error == ELOOP) && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            throw broken_link(error, action, path);
        // Only a name that is not there is missing: a folder on the way that
        // may not be entered says nothing about the file, and is refused.
        if (error == ENOENT || error == ENOTDIR) return false;
        throw file_failure(error, action, path);
    }
    if (!S_ISREG(st.st_mode)) throw not_regular_file(action, path);
    return true;
}

void refuse_non_regular_file(const std::filesystem::path& path, std::string_view action) {
    regular_file_exists(path, action);
}

void require_regular_file(const std::filesystem::path& path, std::string_view action) {
    if (!regular_file_exists(path, action)) throw file_failure(ENOENT, action, path);
}

int open_regular(const std::filesystem::path& path, int flags, mode_t mode) {
    // O_NONBLOCK: opening a FIFO or a device must not wait. It changes
    // nothing for a regular file.
    const int fd = io::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Something else took the file's place after it was looked at.
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    return fd;
}

ByteFile::ByteFile(const std::filesystem::path& path, WhenMissing when_missing) : path_(path) {
    refuse_non_regular_file(path, "open");
    const int create = when_missing == WhenMissing::create_empty ? O_CREAT : 0;
    // New files get the usual permissions, less the user's umask.
    constexpr mode_t new_file_mode = 0666;
    fd_ = open_regular(path, O_RDWR | create, new_file_mode);
    if (fd_ < 0 && is_refusal(errno)) {
        const int refusal = errno;
        fd_ = open_regular(path, O_WRONLY | create, new_file_mode);
        // Reading the write-only descriptor fails for the reason of the refusal.
        if (fd_ >= 0) {
            read_refusal_ = refusal;
        } else if (is_refusal(errno)) {
            fd_ = open_regular(path, O_RDONLY);
            // A missing file that the folder refuses to take is refused,
            // not missing.
            if (fd_ < 0 && errno == ENOENT) errno = refusal;
        }
    }
    if (fd_ < 0) throw file_failure(errno, "open", path);
}

ByteFile::~ByteFile() {
    if (fd_ >= 0) ::close(fd_);
}

base::Failure ByteFile::read_failure(int error_number) const {
    return file_failure(error_number == EBADF && read_refusal_ != 0 ? read_refusal_ : error_number, "read", path_);
}

Bytes ByteFile::read(std::int64_t position, std::size_t count) const {
    Bytes bytes(count, 0);
    // Past the end of a file that may only be written, the zeros need no read.
    if (read_refusal_ != 0 && position - 1 >= size()) return bytes;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = pread(fd_, bytes.data() + done, count - done,
                                static_cast<off_t>(position - 1 + static_cast<std::int64_t>(done)));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw read_failure(errno);
        }
        if (n == 0) break;  // the rest lies past the end: zeros
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

std::int64_t ByteFile::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw read_failure(errno);
    return st.st_size;
}

Bytes read_bytes(const std::filesystem::path& path, std::int64_t position, std::size_t count) {
    return ByteFile(path, WhenMissing::fail).read(position, count);
}

}  // namespace files
