#include "files/safe_save.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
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

/// Flushes the folder after the renames, so that the new names survive a
/// crash. A folder the user may not read cannot be opened for it, and some
/// file systems cannot flush a folder (EINVAL): the files' bytes are on disk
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

/// The file a path leads to: a link is followed, so that the file it
/// points to is replaced, not the link.
fs::path destination_of(const fs::path& path) {
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    return ec ? path : target;
}

/// Whether two paths name one file: two names of it, or a link to it.
bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

/// Permission bits and owner of a new file.
struct Ownership {
    mode_t mode;
    std::optional<std::pair<uid_t, gid_t>> owner;
};

Ownership ownership_of(const struct stat& st) { return {st.st_mode & 07777, std::pair{st.st_uid, st.st_gid}}; }

/// What a file that replaces `path` is given: the old file's permission
/// bits and owner, or the usual ones of a new file. The old file is checked
/// as writing it in place would check it: the rename needs only the folder.
Ownership replacing(const fs::path& path, const fs::path& destination) {
    if (!regular_file_exists(path, "write")) return {static_cast<mode_t>(0666 & ~current_umask()), std::nullopt};
    const int probe = open_regular(destination, O_WRONLY);
    if (probe < 0) throw file_failure(errno, "write", path);
    struct stat st {};
    const int result = ::fstat(probe, &st);
    const int error_number = errno;
    ::close(probe);
    if (result != 0) throw file_failure(error_number, "write", path);
    return ownership_of(st);
}

/// The whole of an old file, its holes kept, into the new one.
void copy_whole(const ByteFile& old, int out, const fs::path& path) {
    const auto size = static_cast<off_t>(old.size());
    copy_kept(old, out, 0, size, path);
    // A file that ends in a hole: the size says where it ends.
    if (io::ftruncate(out, size) != 0) throw file_failure(errno, "write", path);
}

}  // namespace

/// A new file, complete and flushed to disk, waiting for its temporary name
/// (where it has none yet) and the rename onto its destination. Discarded
/// unless it was committed.
struct SaveSet::Prepared {
    fs::path path;         ///< as the caller named it: failures name it
    fs::path destination;  ///< what the rename replaces
    fs::path temporary;    ///< the temporary file's name
    bool named = false;    ///< whether the temporary name is on disk
    int fd = -1;           ///< open while it is written

    Prepared(fs::path p, fs::path d) : path(std::move(p)), destination(std::move(d)) {}
    ~Prepared() {
        if (fd >= 0) ::close(fd);
        if (named) ::unlink(temporary.c_str());
    }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
};

namespace {

using Prepared = SaveSet::Prepared;

/// Removes what killed saves left of `destination`'s temporary files.
void clear_stale(const fs::path& destination) {
    const fs::path folder = folder_of(destination);
    if (holds_directory_lock(folder)) remove_stale_temporaries(folder, destination.filename().string());
}

/// A new file that `write_content` fills, flushed, beside `destination`;
/// named and closed only where the file system cannot make unnamed files.
std::unique_ptr<Prepared> write_new(const fs::path& path, const fs::path& destination, const Ownership& ownership,
                                    const std::function<void(int fd)>& write_content) {
    clear_stale(destination);
    auto p = std::make_unique<Prepared>(path, destination);
    Temporary temporary = create_temporary(folder_of(destination), destination.filename().string());
    if (temporary.fd < 0) throw file_failure(errno, "write", path);
    p->fd = temporary.fd;
    p->temporary = temporary.name;
    p->named = temporary.named;

    // Both results are left unused on purpose: a file system that cannot
    // keep them (some network shares), or an owner that only root may give,
    // does not stop the save; the content matters more.
    [[maybe_unused]] const bool mode_kept = ::fchmod(p->fd, ownership.mode) == 0;
    [[maybe_unused]] const bool owner_kept =
        !ownership.owner || ::fchown(p->fd, ownership.owner->first, ownership.owner->second) == 0;

    write_content(p->fd);
    if (io::fsync(p->fd) != 0) throw file_failure(errno, "write", path);
    // An unnamed file stays open and unnamed until the save is committed,
    // so that a kill before then leaves nothing behind.
    if (p->named && io::close(std::exchange(p->fd, -1)) != 0) throw file_failure(errno, "write", path);
    return p;
}

/// Gives a prepared file its temporary name, if it has none yet, and closes it.
void name_and_close(Prepared& p) {
    if (p.fd < 0) return;
    if (!p.named) {
        if (with_stale_name_removed(p.temporary, [&] { return io::link_unnamed(p.fd, p.temporary.c_str()); }) != 0)
            throw file_failure(errno, "write", p.path);
        p.named = true;
    }
    if (io::close(std::exchange(p.fd, -1)) != 0) throw file_failure(errno, "write", p.path);
}

/// A second name beside `destination` for the existing file `source`: its
/// bytes, holes and permissions without a copy. Nothing where the file
/// system has no hard links, or does not let this user make one, or the
/// two lie on different file systems: a copy does then.
std::unique_ptr<Prepared> link_existing(const fs::path& path, const fs::path& destination, const fs::path& source) {
    clear_stale(destination);
    auto p = std::make_unique<Prepared>(path, destination);
    p->temporary = temporary_name(folder_of(destination), destination.filename().string());
    if (with_stale_name_removed(p->temporary, [&] { return io::link(source.c_str(), p->temporary.c_str()); }) == 0) {
        p->named = true;
        return p;
    }
    if (errno == EXDEV || errno == EPERM || errno == EMLINK || errno == EOPNOTSUPP || errno == ENOSYS) return nullptr;
    throw file_failure(errno, "write", path);
}

}  // namespace

SaveSet::SaveSet() = default;
SaveSet::~SaveSet() = default;

void SaveSet::replace(const fs::path& path, const Bytes& content) {
    const fs::path destination = destination_of(path);
    files_.push_back(write_new(path, destination, replacing(path, destination),
                               [&](int fd) { write_all(fd, content.data(), content.size(), 0, path); }));
}

void SaveSet::patch(const fs::path& path, std::int64_t offset, const Bytes& bytes) {
    std::optional<ByteFile> old;
    if (regular_file_exists(path, "write")) old.emplace(path, WhenMissing::fail);
    const off_t old_size = old ? static_cast<off_t>(old->size()) : 0;
    const off_t end = static_cast<off_t>(offset) + static_cast<off_t>(bytes.size());
    const fs::path destination = destination_of(path);
    files_.push_back(write_new(path, destination, replacing(path, destination), [&](int fd) {
        if (old) copy_kept(*old, fd, 0, std::min(static_cast<off_t>(offset), old_size), path);
        write_all(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset), path);
        if (old && old_size > end) {
            copy_kept(*old, fd, end, old_size, path);
            // A tail that ends in a hole: the size says where the file ends.
            if (io::ftruncate(fd, old_size) != 0) throw file_failure(errno, "write", path);
        }
    }));
}

void SaveSet::copy(const fs::path& path, const fs::path& source) {
    if (!regular_file_exists(source, "read")) throw file_failure(ENOENT, "read", source);
    const fs::path destination = destination_of(path);
    (void)replacing(path, destination);
    // Already so: a rename of one name of a file onto another does nothing.
    if (same_file(destination, source)) return;
    if (auto p = link_existing(path, destination, destination_of(source))) {
        files_.push_back(std::move(p));
        return;
    }
    const ByteFile old(source, WhenMissing::fail);
    struct stat st {};
    if (::fstat(old.descriptor(), &st) != 0) throw old.read_failure(errno);
    files_.push_back(write_new(path, destination, ownership_of(st), [&](int fd) { copy_whole(old, fd, path); }));
}

void SaveSet::keep_backup(const fs::path& path, const fs::path& backup) {
    if (!regular_file_exists(path, "write")) return;
    struct stat st {};
    if (::lstat(backup.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        throw not_regular_file("write", backup);
    // The backup is already this very file (a save that failed after
    // keeping it): a rename of one name of a file onto another does nothing.
    if (::lstat(backup.c_str(), &st) == 0 && S_ISREG(st.st_mode) && same_file(path, backup)) return;
    // The backup's own name is replaced, never a file a link there leads to.
    if (auto p = link_existing(backup, backup, destination_of(path))) {
        backups_.push_back(std::move(p));
        return;
    }
    const ByteFile old(path, WhenMissing::fail);
    if (::fstat(old.descriptor(), &st) != 0) throw old.read_failure(errno);
    backups_.push_back(write_new(backup, backup, ownership_of(st), [&](int fd) { copy_whole(old, fd, backup); }));
}

void SaveSet::commit() {
    for (auto* list : {&backups_, &files_}) {
        for (auto& p : *list) name_and_close(*p);
    }
    // The last file renamed in each folder, to name when its flush fails.
    std::vector<std::pair<fs::path, fs::path>> folders;
    for (auto* list : {&backups_, &files_}) {
        for (auto& p : *list) {
            if (io::rename(p->temporary.c_str(), p->destination.c_str()) != 0)
                throw file_failure(errno, "write", p->path);
            p->named = false;  // the temporary name is gone with the rename
            const fs::path folder = folder_of(p->destination);
            const auto same = std::find_if(folders.begin(), folders.end(), [&](const auto& f) {
                std::error_code ec;
                return fs::equivalent(f.first, folder, ec);
            });
            if (same == folders.end())
                folders.emplace_back(folder, p->path);
            else
                same->second = p->path;
        }
    }
    backups_.clear();
    files_.clear();
    for (const auto& [folder, path] : folders) sync_folder(folder, path);
}

void replace_file(const fs::path& path, const Bytes& content) {
    SaveSet save;
    save.replace(path, content);
    save.commit();
}

void patch_file(const fs::path& path, std::int64_t offset, const Bytes& bytes) {
    SaveSet save;
    save.patch(path, offset, bytes);
    save.commit();
}

}  // namespace files
