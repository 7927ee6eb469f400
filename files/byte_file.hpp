#pragma once
// Files as byte images, read at 1-based positions, with every byte past the
// end of the file read as 0. Only regular files: a device, a FIFO, a socket
// or a folder where a data file belongs is refused, and no open blocks.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/failure.hpp"

namespace files {

using Bytes = std::vector<std::uint8_t>;

enum class WhenMissing { fail, create_empty };

/// Whether a regular file is at `path` (links followed): false when nothing
/// is. Throws the "Not a regular file" failure of `action` when something
/// else is there, the broken link failure for a link that leads nowhere, and
/// the system's failure when it cannot be told (a folder on the way that may
/// not be entered: "Permission denied").
bool regular_file_exists(const std::filesystem::path& path, std::string_view action);

/// regular_file_exists, for its failures alone: a missing file is no fault
/// here.
void refuse_non_regular_file(const std::filesystem::path& path, std::string_view action);

/// regular_file_exists, for a file that must be there: "Path not found"
/// naming it when nothing is.
void require_regular_file(const std::filesystem::path& path, std::string_view action);

/// open(2) for a data file: never waits on a FIFO or a device, never takes a
/// terminal as the controlling one, and refuses what turns out not to be a
/// regular file with ENXIO ("Not a regular file" in the failure wording).
int open_regular(const std::filesystem::path& path, int flags, mode_t mode = 0);

/// An open byte file. Opening tries reading and writing, then writing only,
/// then reading only, so that a read-only file can still be read.
class ByteFile {
public:
    /// Throws base::Failure naming the file when it cannot be opened.
    ByteFile(const std::filesystem::path& path, WhenMissing when_missing);
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    /// `count` bytes from 1-based `position`; bytes past the end read as 0.
    [[nodiscard]] Bytes read(std::int64_t position, std::size_t count) const;
    /// The size of the file now.
    [[nodiscard]] std::int64_t size() const;

    [[nodiscard]] int descriptor() const { return fd_; }
    /// The failure of reading with `error_number`: a file open write-only
    /// gives the reason reading it was refused.
    [[nodiscard]] base::Failure read_failure(int error_number) const;

private:
    std::filesystem::path path_;
    int fd_ = -1;
    int read_refusal_ = 0;  ///< why reading was refused, when the file is open write-only
};

/// `count` bytes of the file at `position`, zero-filled; the file must exist.
Bytes read_bytes(const std::filesystem::path& path, std::int64_t position, std::size_t count);

}  // namespace files
