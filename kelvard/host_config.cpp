/*
 * Reads, writes and fills the 336-byte record as little-endian signed words. get and set decode
 * and encode one Word at its offset, two bytes for i16 and flag and four for i32. read_host_config
 * copies the file's bytes into a zeroed record. save_host_config takes the folder's lock, then
 * patches the file and keeps the backup through one SaveSet that is committed last.
 * reset_host_config walks the fields table, so the defaults and the offsets come from the same
 * rows.
 */
#include "kelvard/host_config.hpp"

#include "files/byte_file.hpp"
#include "files/directory_lock.hpp"
#include "files/safe_save.hpp"

namespace kelvard {

std::int32_t HostConfig::get(Word w) const {
    const auto at = [&](int i) { return static_cast<std::uint32_t>(bytes[w.offset + static_cast<std::size_t>(i)]); };
    // A 16-bit word is sign-extended through int16_t: bytes FE FF give 65534 as unsigned, then -2.
    // A flag is read the same way.
    if (w.type == FieldType::i32) return static_cast<std::int32_t>(at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at(0) | at(1) << 8));
}

void HostConfig::set(Word w, std::int32_t v) {
    // The loop stores only the low `width` bytes. For example, 70000 (0x11170) in a 16-bit word
    // stores 70 11, which reads back as 4464.
    const auto u = static_cast<std::uint32_t>(v);
    const int width = w.type == FieldType::i32 ? 4 : 2;
    for (int i = 0; i < width; ++i)
        bytes[w.offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::optional<HostConfig> read_host_config(const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, record_file_name);
    // A device, a FIFO, a folder or a link that leads nowhere in its place
    // is refused before anything is read from it.
    if (!files::regular_file_exists(path, "open")) return std::nullopt;
    // The record starts all zero, so a file shorter than 336 bytes leaves its missing bytes zero
    // after the copy.
    const files::Bytes bytes = files::ByteFile(path, files::WhenMissing::fail).read(1, record_size);
    HostConfig config;
    std::copy(bytes.begin(), bytes.end(), config.bytes.begin());
    return config;
}

void load_host_config(HostConfig& config, const files::GameDirectory& directory) {
    // A missing file leaves the record as it is.
    if (auto stored = read_host_config(directory)) config = *stored;
}

void save_host_config(const HostConfig& config, const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, record_file_name);
    // The lock lives until the function returns, so the patch, the backup and the commit all
    // happen while it is held.
    const files::DirectoryLock lock(files::folder_of(path));
    files::SaveSet save;
    save.patch(path, 0, files::Bytes(config.bytes.begin(), config.bytes.end()));
    save.keep_backup(path, files::locate_file(directory, backup_file_name));
    save.commit();
}

void reset_host_config(HostConfig& config) {
    for (const Field& f : fields) {
        switch (f.type) {
            case FieldType::per_race:
                // Races 1 to 11 are set, and element 0 of each race table keeps whatever the
                // record held.
                for (int race = 1; race <= 11; ++race)
                    config.set(word(f.name, race), f.defaults[static_cast<std::size_t>(race)]);
                break;
            case FieldType::minerals:
                for (int m = 0; m < 4; ++m) config.set(word(f.name, m), f.defaults[static_cast<std::size_t>(m)]);
                break;
            // This covers i16, i32 and flag fields, which all take their single default from
            // element 0.
            default: config.set(word(f.name), f.defaults[0]);
        }
    }
}

}  // namespace kelvard
