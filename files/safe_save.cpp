#include "files/safe_save.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/directory_lock.hpp"
#include "files/file_failure.hpp"
#include "files/io.hpp"

namespace files {

namespace fs = std::filesystem;

namespace {

/// Bytes one copy call moves; the kernel copies them without a buffer here.
constexpr off_t copy_piece = off_t{8} << 20;
/// The buffer where the kernel cannot copy between the two files.
constexpr std::size_t buffer_size = 64 * 1024;

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// ---------------------------------------------------------------- temporary files

/// ".KELVARD.HST.<process id>.tmp": the process id tells a save's own
/// temporary file from one that a killed save left.
fs::path temporary_name(const fs::path& folder, const std::string& file_name) {
    return folder / ("." + file_name + "." + std::to_string(::getpid()) + ".tmp");
}

/// Removes the temporary files of `file_name` in `folder` whose process no
/// longer runs. Only under the folder's lock, which every save holds while
/// it writes, so no running save can be writing one of them.
void remove_stale_temporaries(const fs::path& folder, const std::string& file_name) {
    const std::string prefix = "." + file_name + ".";
    constexpr std::string_view suffix = ".tmp";
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(suffix)) continue;
        const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(number));
        if (pid == ::getpid() || (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)) stale.push_back(it->path());
    }
    // One that cannot be removed now is tried again by the next save.
    for (const fs::path& path : stale) (void)io::unlink(path.c_str());
}

/// Whether files can be made without a name and named later: O_TMPFILE,
/// and /proc to name them through.
bool can_name_later() {
    static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
    return proc;
}

/// The new file while it is written.
struct Temporary {
    int fd = -1;
    fs::path name;       ///< the name it has, or gets just before the rename
    bool named = false;  ///< whether that name is on disk yet
};

/// A file of this process's number can only be one a killed process left:
/// it goes, and the name is tried once more.
template <typename Attempt>
int with_stale_name_removed(const fs::path& name, Attempt attempt) {
    int result = attempt();
    if (result < 0 && errno == EEXIST) {
        (void)io::unlink(name.c_str());
        result = attempt();
    }
    return result;
}

/// A new file next to the target, or -1 with errno.
Temporary create_temporary(const fs::path& folder, const std::string& file_name) {
    Temporary t;
    t.name = temporary_name(folder, file_name);
    if (can_name_later()) {
        t.fd = io::open_unnamed(folder.c_str(), t.name.c_str());
        // File systems without unnamed files say so in one of these ways.
        if (t.fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return t;
    }
    t.named = true;
    t.fd = with_stale_name_removed(
        t.name, [&] { return io::open(t.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); });
    return t;
}

// ---------------------------------------------------------------- writing

/// Writes `size` bytes at `offset`; throws naming `path`.
void write_all(int fd, const std::uint8_t* data, std::size_t size, off_t offset, const fs::path& path) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = io::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw file_failure(errno, "write", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

/// Copies [from, to) of the old file through a buffer, for file systems
/// where the kernel cannot copy.
void copy_through_buffer(const ByteFile& old, int out, off_t from, off_t to, const fs::path& path) {
    std::array<std::uint8_t, buffer_size> buffer;
    while (from < to) {
        const auto want = static_cast<std::size_t>(std::min<off_t>(to - from, static_cast<off_t>(buffer.size())));
        const ssize_t n = ::pread(old.descriptor(), buffer.data(), want, from);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw old.read_failure(errno);
        }
        if (n == 0) return;  // the old file was cut short meanwhile
        write_all(out, buffer.data(), static_cast<std::size_t>(n), from, path);
        from += n;
    }
}

/// Copies [from, to) of the old file, all of it data, to the same place.
void copy_data(const ByteFile& old, int out, off_t from, off_t to, const fs::path& path) {
    off_t in_at = from;
    off_t out_at = from;
    while (in_at < to) {
        const ssize_t n = io::copy_file_range(old.descriptor(), &in_at, out, &out_at,
                                              static_cast<std::size_t>(std::min(to - in_at, copy_piece)));
        if (n > 0) continue;
        if (n == 0) return;  // the old file was cut short meanwhile
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
            copy_through_buffer(old, out, in_at, to, path);
            return;
        }
        if (errno == EBADF) throw old.read_failure(errno);  // the old file may not be read
        throw file_failure(errno, "write", path);
    }
}

/// Copies the old file's bytes [from, to) to the same places of the new
/// file, its data only: what is a hole there stays a hole here.
void copy_kept(const ByteFile& old, int out, off_t from, off_t to, const fs::path& path) {
    off_t at = from;
    while (at < to) {
        const off_t data = io::lseek(old.descriptor(), at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) return;  // a hole to the end
            throw old.read_failure(errno);
        }
        if (data >= to) return;
        const off_t hole = io::lseek(old.descriptor(), data, SEEK_HOLE);
        if (hole < 0) throw old.read_failure(errno);
        copy_data(old, out, data, std::min(hole, to), path);
        at = hole;
    }
}

// ---------------------------------------------------------------- replacing

/// Flushes the folder after the rename, so that the new name survives a
/// crash. A folder the user may not read cannot be opened for it, and some
/// file systems cannot flush a folder (EINVAL): the file's bytes are on disk
/// all the same. Any other failure means the save may be lost: reported.
void sync_folder(const fs::path& folder, const fs::path& path) {
    const int fd = io::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES) return;
        throw file_failure(errno, "write", path);
    }
    const int result = io::fsync(fd);
    const int error_number = errno;
    ::close(fd);  // opened for reading only: nothing to lose
    if (result != 0 && error_number != EINVAL) throw file_failure(error_number, "write", path);
}

/// Replaces the file at `path` by a new one that `write_content` fills.
void replace(const fs::path& path, const std::function<void(int fd)>& write_content) {
    // Replace the file a link points to, not the link.
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    if (ec) target = path;

    struct stat old {};
    const bool exists = regular_file_exists(path, "write");
    mode_t mode = 0666 & ~current_umask();
    if (exists) {
        // The rename needs only the folder; check the file as writing it would.
        const int probe = open_regular(target, O_WRONLY);
        if (probe < 0) throw file_failure(errno, "write", path);
        const int result = ::fstat(probe, &old);
        const int error_number = errno;
        ::close(probe);
        if (result != 0) throw file_failure(error_number, "write", path);
        mode = old.st_mode & 07777;
    }

    const fs::path folder = folder_of(target);
    const std::string file_name = target.filename().string();
    if (holds_directory_lock(folder)) remove_stale_temporaries(folder, file_name);
    Temporary temporary = create_temporary(folder, file_name);
    if (temporary.fd < 0) throw file_failure(errno, "write", path);
    auto discard = [&] {
        if (temporary.fd >= 0) ::close(temporary.fd);
        if (temporary.named) ::unlink(temporary.name.c_str());
    };
    auto give_up = [&](int error_number) {
        discard();
        return file_failure(error_number, "write", path);
    };

    // The permission bits and the owner of the old file. Both results are
    // left unused on purpose: a file system that cannot keep them (some
    // network shares), or an owner that only root may give, does not stop
    // the save; the content matters more.
    [[maybe_unused]] const bool mode_kept = ::fchmod(temporary.fd, mode) == 0;
    [[maybe_unused]] const bool owner_kept = !exists || ::fchown(temporary.fd, old.st_uid, old.st_gid) == 0;

    try {
        write_content(temporary.fd);
    } catch (...) {
        discard();
        throw;
    }
    if (io::fsync(temporary.fd) != 0) throw give_up(errno);
    if (!temporary.named) {
        if (with_stale_name_removed(temporary.name,
                                    [&] { return io::link_unnamed(temporary.fd, temporary.name.c_str()); }) != 0)
            throw give_up(errno);
        temporary.named = true;
    }
    const int fd = std::exchange(temporary.fd, -1);
    if (io::close(fd) != 0) throw give_up(errno);
    if (io::rename(temporary.name.c_str(), target.c_str()) != 0) throw give_up(errno);
    sync_folder(folder, path);
}

}  // namespace

void replace_file(const fs::path& path, const Bytes& content) {
    replace(path, [&](int fd) { write_all(fd, content.data(), content.size(), 0, path); });
}

void patch_file(const fs::path& path, std::int64_t offset, const Bytes& bytes) {
    std::optional<ByteFile> old;
    if (regular_file_exists(path, "write")) old.emplace(path, WhenMissing::fail);
    const off_t old_size = old ? static_cast<off_t>(old->size()) : 0;
    const off_t end = static_cast<off_t>(offset) + static_cast<off_t>(bytes.size());
    replace(path, [&](int fd) {
        if (old) copy_kept(*old, fd, 0, std::min(static_cast<off_t>(offset), old_size), path);
        write_all(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset), path);
        if (old && old_size > end) {
            copy_kept(*old, fd, end, old_size, path);
            // A tail that ends in a hole: the size says where the file ends.
            if (io::ftruncate(fd, old_size) != 0) throw file_failure(errno, "write", path);
        }
    });
}

}  // namespace files
