// A record file of any size saves in little memory: the bytes past the
// record are copied a piece at a time, holes kept holes, and the file keeps
// its length and its tail.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/safe_save.hpp"
#include "tests/faults/save_paths.hpp"

namespace {

using namespace faults;

/// Data at a few places of a file that is otherwise a hole.
struct Piece {
    // Byte offset where the piece's bytes start; everything not covered by a piece reads as zeros.
    off_t at;
    Bytes bytes;
};

/// A sparse file of `size` bytes holding `pieces`; false when the file
/// system cannot hold a file that long.
bool make_sparse(const fs::path& path, off_t size, const std::vector<Piece>& pieces) {
    // O_TRUNC empties any file already at `path`, so only ftruncate and the pieces below decide
    // its content.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    // ftruncate sets the length without writing data, leaving a hole; a file system that cannot
    // hold that length fails here, and make_longest then tries half the size.
    bool made = ::ftruncate(fd, size) == 0;
    // A short or failed pwrite sets `made` to false, and the && then skips every later piece.
    for (const Piece& p : pieces)
        made = made && ::pwrite(fd, p.bytes.data(), p.bytes.size(), p.at) == static_cast<ssize_t>(p.bytes.size());
    ::close(fd);
    return made;
}

Bytes read_at(const fs::path& path, off_t at, std::size_t count) {
    Bytes bytes(count);
    const int fd = ::open(path.c_str(), O_RDONLY);
    // A failed open or read gives -1, which resizes to an empty result; a read that runs past the
    // end returns fewer bytes. Either way a comparison with the expected bytes fails instead of
    // reading garbage.
    const ssize_t n = fd < 0 ? -1 : ::pread(fd, bytes.data(), count, at);
    if (fd >= 0) ::close(fd);
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return bytes;
}

std::int64_t disk_bytes(const fs::path& path) {
    struct stat st {};
    // st_blocks counts 512-byte units, so this is the space actually allocated; holes add nothing.
    // -1 when stat fails.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

long max_resident_kib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // The peak resident size only ever rises, so the test compares the peak's growth across one
    // save.
    return usage.ru_maxrss;
}

/// The longest sparse file the temporary folder's file system takes, from
/// 1 TiB down.
off_t make_longest(const fs::path& path, const std::vector<Piece>& pieces_at_start, const Bytes& last) {
    // Halves from 2^40 down to 2^30 bytes, eleven sizes at most; the pieces are rebuilt each time
    // because the middle and last ones depend on the size.
    for (off_t size = off_t{1} << 40; size >= (off_t{1} << 30); size /= 2) {
        std::vector<Piece> pieces = pieces_at_start;
        pieces.push_back({size / 2, {'m', 'i', 'd'}});
        // At 1 TiB, "mid" sits at 512 GiB and the 100 bytes of `last` end on the file's final
        // byte.
        pieces.push_back({size - static_cast<off_t>(last.size()), last});
        if (make_sparse(path, size, pieces)) return size;
    }
    // 0 when even 1 GiB fails, which the test stops on.
    return 0;
}

struct RecordFile {
    const char* file;
    std::size_t record_size;
    std::function<void(const fs::path& folder)> save;
};

const RecordFile record_files[] = {
    {"KELVARD.HST", kelvard::record_size,
     [](const fs::path& folder) {
         kelvard::HostConfig config;
         kelvard::reset_host_config(config);
         (void)kelvard::save_configuration(config, files::GameDirectory::from_typed(folder.string()));
     }},
    {"RACE.NM", race_names::file_size,
     [](const fs::path& folder) {
         race_names::save_race_names(test::sample_names(), files::GameDirectory::from_typed(folder.string()));
     }},
};

TEST(LargeFile, ASparseRecordFileOfATebibyteSavesInLittleMemoryAndStaysSparse) {
    for (const RecordFile& r : record_files) {
        SCOPED_TRACE(r.file);
        test::TempDir dir;
        const fs::path path = dir / r.file;
        const Bytes last(100, 0xA5);
        const Bytes past_record = {1, 2, 3, 4};
        // `past_record` starts on the first byte after the record, so the check below shows the
        // save keeps what follows the record.
        const off_t size = make_longest(path, {{static_cast<off_t>(r.record_size), past_record}}, last);
        ASSERT_GT(size, 0) << "no sparse file of even 1 GiB";
        const std::int64_t disk_before = disk_bytes(path);
        const long resident_before = max_resident_kib();

        r.save(dir.path());

        // ru_maxrss is in KiB here: at most 16 MiB more, for a file of up to 1 TiB.
        EXPECT_LT(max_resident_kib() - resident_before, 16 * 1024) << "KiB more at most, for a file of " << size;
        EXPECT_EQ(static_cast<off_t>(fs::file_size(path)), size) << "the length is kept";
        // Up to 64 KiB more than before is allowed; filling the holes would take far more.
        EXPECT_LE(disk_bytes(path), disk_before + 64 * 1024) << "the holes are kept";
        EXPECT_NE(read_at(path, 0, r.record_size), Bytes(r.record_size, 0)) << "the record is written";
        EXPECT_EQ(read_at(path, static_cast<off_t>(r.record_size), past_record.size()), past_record);
        EXPECT_EQ(read_at(path, size / 2, 3), (Bytes{'m', 'i', 'd'}));
        EXPECT_EQ(read_at(path, size - static_cast<off_t>(last.size()), last.size()), last);
        // At 1 TiB, a quarter in is 256 GiB, between the bytes past the record and "mid", inside a
        // hole.
        EXPECT_EQ(read_at(path, size / 4, 8), Bytes(8, 0)) << "a hole reads as zeros";
    }
}

TEST(LargeFile, WhereTheKernelCannotCopyTheTailGoesThroughABuffer) {
    for (const int refusal : {EXDEV, EOPNOTSUPP}) {
        SCOPED_TRACE(refusal);
        test::TempDir dir;
        const fs::path path = dir / "RACE.NM";
        // 200000 bytes is three whole 64 KiB pieces and a part, so the buffered copy needs at
        // least four writes after the names.
        const Bytes tail(200000, 0x5A);  // more than one buffer
        const off_t size = off_t{64} << 20;
        ASSERT_TRUE(make_sparse(path, size, {{700, tail}, {size - 10, Bytes(10, 7)}}));
        // A save of an identical file without faults finds the 1-based number of its first copy
        // call, so the fault below hits exactly that call.
        long copy_call = 0;
        {
            test::TempDir clean;
            ASSERT_TRUE(make_sparse(clean / "RACE.NM", size, {{700, tail}, {size - 10, Bytes(10, 7)}}));
            const io::FaultScope logged;
            record_files[1].save(clean.path());
            const auto& calls = logged.calls();
            const auto copy =
                std::find_if(calls.begin(), calls.end(), [](const io::Call& c) { return c.kind == io::Kind::copy; });
            ASSERT_NE(copy, calls.end());
            copy_call = (copy - calls.begin()) + 1;
        }

        // and_later is false: only that one call is refused, and the save must finish through the
        // buffer.
        const io::FaultScope faults({.first = copy_call, .and_later = false, .error = refusal});
        record_files[1].save(dir.path());
        const auto writes = std::count_if(faults.calls().begin(), faults.calls().end(),
                                          [](const io::Call& c) { return c.kind == io::Kind::write; });
        EXPECT_GE(writes, 1 + static_cast<long>(tail.size() / (64 * 1024))) << "the names, then the buffer's pieces";

        EXPECT_EQ(static_cast<off_t>(fs::file_size(path)), size);
        EXPECT_EQ(read_at(path, 700, tail.size()), tail);
        EXPECT_EQ(read_at(path, size - 10, 10), Bytes(10, 7));
        // 4 MiB against a 64 MiB file: the stretch between the tail and the last ten bytes stayed
        // unallocated.
        EXPECT_LT(disk_bytes(path), 4 << 20) << "the hole between is kept";
    }
}

}  // namespace
