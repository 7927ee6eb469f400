#pragma once
// Saving without ever leaving a half-written file: the new content goes to a
// temporary file in the same folder, is flushed to disk, and replaces the
// old file by rename, keeping its permission bits and owner; the folder is
// flushed after the rename, so that the new file survives a crash.
//
// The temporary file has no name while it is written (O_TMPFILE) where the
// file system allows, and is named only just before the rename; elsewhere
// its name holds the process id. Either way a save that holds the folder's
// lock first removes what saves killed on the way left behind.

#include <cstdint>
#include <filesystem>

#include "files/byte_file.hpp"

namespace files {

/// Makes `path` hold exactly `content`. A file the user may not write is
/// refused as writing it in place would be, and so is anything but a
/// regular file. Throws base::Failure naming the file; the file is then
/// whole: the old one, or the new one when only the flush of the folder
/// after the rename failed.
void replace_file(const std::filesystem::path& path, const Bytes& content);

/// Writes `bytes` at 0-based `offset` of the file (created when missing):
/// the bytes before and after are kept, a shorter file grows with zeros, no
/// file is ever shortened. The kept bytes are copied from the old file a
/// piece at a time, its holes left holes, so a file of any size saves in
/// little memory and stays as sparse as it was.
void patch_file(const std::filesystem::path& path, std::int64_t offset, const Bytes& bytes);

}  // namespace files
