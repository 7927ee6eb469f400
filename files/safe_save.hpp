#pragma once
// Saving without ever leaving a half-written file: the new content goes to a
// temporary file in the same folder, is flushed to disk, and replaces the
// old file by rename, keeping its permission bits and owner; the folder is
// flushed after the rename, so that the new file survives a crash.

#include <cstdint>
#include <filesystem>

#include "files/byte_file.hpp"

namespace files {

/// Makes `path` hold exactly `content`. A file the user may not write is
/// refused as writing it in place would be. Throws base::Failure naming
/// the file; the file is then whole: the old one, or the new one when only
/// the flush of the folder after the rename failed.
void replace_file(const std::filesystem::path& path, const Bytes& content);

/// Writes `bytes` at 0-based `offset` of the file (created when missing):
/// the bytes before and after are kept, a shorter file grows with zeros, no
/// file is ever shortened.
void patch_file(const std::filesystem::path& path, std::int64_t offset, const Bytes& bytes);

}  // namespace files
