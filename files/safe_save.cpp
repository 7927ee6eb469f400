#include "files/safe_save.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "files/file_failure.hpp"
#include "files/game_directory.hpp"
#include "files/io.hpp"

namespace files {

namespace fs = std::filesystem;

namespace {

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

/// A new file next to `target`, opened for writing; its name comes back in `name`.
int create_temporary(const fs::path& target, fs::path& name) {
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder / ("." + target.filename().string() + "." + std::to_string(random() % 1000000) + ".tmp");
        const int fd = io::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

/// Flushes the folder after the rename, so that the new name survives a
/// crash. A folder the user may not read cannot be opened for it, and some
/// file systems cannot flush a folder (EINVAL): the file's bytes are on disk
/// all the same. Any other failure means the save may be lost: reported.
void sync_folder(const fs::path& folder, const fs::path& path) {
    const int fd = io::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES) return;
        throw file_failure(errno, "write", path);
    }
    const int result = io::fsync(fd);
    const int error_number = errno;
    ::close(fd);  // opened for reading only: nothing to lose
    if (result != 0 && error_number != EINVAL) throw file_failure(error_number, "write", path);
}

}  // namespace

void replace_file(const fs::path& path, const Bytes& content) {
    // Replace the file a link points to, not the link.
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    if (ec) target = path;

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    mode_t mode = 0666 & ~current_umask();
    if (exists) {
        // The rename needs only the folder; check the file as writing it would.
        const int probe = io::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0) throw file_failure(errno, "write", path);
        ::close(probe);
        mode = old.st_mode & 07777;
    }

    fs::path temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0) throw file_failure(errno, "write", path);
    auto give_up = [&](int error_number, bool open) {
        if (open) ::close(fd);
        ::unlink(temporary.c_str());
        return file_failure(error_number, "write", path);
    };

    ::fchmod(fd, mode);
    if (exists && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Keeping the owner needs privileges a game host seldom has; the
        // permission bits are kept all the same.
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = io::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw give_up(errno, true);
        }
        done += static_cast<std::size_t>(n);
    }
    if (io::fsync(fd) != 0) throw give_up(errno, true);
    if (io::close(fd) != 0) throw give_up(errno, false);
    if (io::rename(temporary.c_str(), target.c_str()) != 0) throw give_up(errno, false);
    sync_folder(target.parent_path(), path);
}

void patch_file(const fs::path& path, std::int64_t offset, const Bytes& bytes) {
    Bytes content;
    if (is_ordinary_file(path)) content = ByteFile(path, WhenMissing::fail).read_all();
    const auto end = static_cast<std::size_t>(offset) + bytes.size();
    if (content.size() < end) content.resize(end, 0);
    std::copy(bytes.begin(), bytes.end(), content.begin() + offset);
    replace_file(path, content);
}

}  // namespace files
