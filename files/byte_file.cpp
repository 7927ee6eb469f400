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

ByteFile::ByteFile(const std::filesystem::path& path, WhenMissing when_missing) : path_(path) {
    const int create = when_missing == WhenMissing::create_empty ? O_CREAT : 0;
    // New files get the usual permissions, less the user's umask.
    constexpr mode_t new_file_mode = 0666;
    fd_ = io::open(path.c_str(), O_RDWR | O_CLOEXEC | create, new_file_mode);
    if (fd_ < 0 && is_refusal(errno)) {
        const int refusal = errno;
        fd_ = io::open(path.c_str(), O_WRONLY | O_CLOEXEC | create, new_file_mode);
        // Reading the write-only descriptor fails for the reason of the refusal.
        if (fd_ >= 0) read_refusal_ = refusal;
    }
    if (fd_ < 0 && is_refusal(errno)) fd_ = io::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw file_failure(errno, "open", path);
}

ByteFile::~ByteFile() {
    if (fd_ >= 0) ::close(fd_);
}

Bytes ByteFile::read(std::int64_t position, std::size_t count) const {
    Bytes bytes(count, 0);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = pread(fd_, bytes.data() + done, count - done,
                                static_cast<off_t>(position - 1 + static_cast<std::int64_t>(done)));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw file_failure(errno == EBADF && read_refusal_ != 0 ? read_refusal_ : errno, "read", path_);
        }
        if (n == 0) break;  // the rest lies past the end: zeros
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

Bytes ByteFile::read_all() const {
    struct stat st {};
    if (fstat(fd_, &st) != 0) throw file_failure(errno, "read", path_);
    Bytes bytes = read(1, static_cast<std::size_t>(st.st_size));
    return bytes;
}

Bytes read_bytes(const std::filesystem::path& path, std::int64_t position, std::size_t count) {
    return ByteFile(path, WhenMissing::fail).read(position, count);
}

}  // namespace files
