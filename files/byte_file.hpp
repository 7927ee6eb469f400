#pragma once
// Files as byte images, read at 1-based positions, with every byte past the
// end of the file read as 0.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace files {

using Bytes = std::vector<std::uint8_t>;

enum class WhenMissing { fail, create_empty };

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
    /// The whole file.
    [[nodiscard]] Bytes read_all() const;

private:
    std::filesystem::path path_;
    int fd_ = -1;
    int read_refusal_ = 0;  ///< why reading was refused, when the file is open write-only
};

/// `count` bytes of the file at `position`, zero-filled; the file must exist.
Bytes read_bytes(const std::filesystem::path& path, std::int64_t position, std::size_t count);

}  // namespace files
