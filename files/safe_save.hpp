#pragma once
// Saving without ever leaving a half-written file: the new content goes to a
// temporary file in the same folder, is flushed to disk, and replaces the
// old file by rename, keeping its permission bits and owner; the folder is
// flushed after the rename, so that the new file survives a crash.
//
// A save of several files (KELVARD.HST and CONFIG.TXT) is all or nothing:
// every new file is written and flushed first, and only then do they
// replace the old ones, one rename right after the other. A full disk, an
// I/O error or a kill before the first rename leaves every file as it was.
//
// The temporary file has no name while it is written (O_TMPFILE) where the
// file system allows, and is named only just before the rename; elsewhere
// its name holds the process id. Either way a save that holds the folder's
// lock first removes what saves killed on the way left behind.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "files/byte_file.hpp"

namespace files {

/// The new files of one save, each prepared beside the file it replaces;
/// commit() puts them in place. Whatever is not committed is discarded.
/// Every method throws base::Failure naming the file; a failure before
/// commit() changes no file.
class SaveSet {
public:
    SaveSet();
    ~SaveSet();
    SaveSet(const SaveSet&) = delete;
    SaveSet& operator=(const SaveSet&) = delete;

    /// `path` to hold exactly `content`. A file the user may not write is
    /// refused as writing it in place would be, and so is anything but a
    /// regular file.
    void replace(const std::filesystem::path& path, const Bytes& content);

    /// `bytes` at 0-based `offset` of the file (created when missing): the
    /// bytes before and after are kept, a shorter file grows with zeros, no
    /// file is ever shortened. The kept bytes are copied from the old file a
    /// piece at a time, its holes left holes, so a file of any size saves in
    /// little memory and stays as sparse as it was.
    void patch(const std::filesystem::path& path, std::int64_t offset, const Bytes& bytes);

    /// `path` to hold exactly what the file `source` holds: every byte, its
    /// holes and its permission bits.
    void copy(const std::filesystem::path& path, const std::filesystem::path& source);

    /// The file at `path` now (through a link, the file it leads to) is kept
    /// as `backup` when `path` is replaced: exactly its bytes, with its
    /// permission bits. Nothing is kept when there is no file yet. Whatever
    /// stands at `backup` is replaced, a link included, but for a folder, a
    /// device, a FIFO or a socket, which are refused.
    void keep_backup(const std::filesystem::path& path, const std::filesystem::path& backup);

    /// Puts every prepared file in place: names the unnamed ones, then
    /// renames the backups first and the files in the order they were
    /// prepared, with nothing between the renames; then flushes their
    /// folders. When only a flush fails, the files are new.
    void commit();

    struct Prepared;

private:
    std::vector<std::unique_ptr<Prepared>> backups_;
    std::vector<std::unique_ptr<Prepared>> files_;
};

/// A SaveSet of the one file: replace, then commit.
void replace_file(const std::filesystem::path& path, const Bytes& content);

/// A SaveSet of the one file: patch, then commit.
void patch_file(const std::filesystem::path& path, std::int64_t offset, const Bytes& bytes);

}  // namespace files
