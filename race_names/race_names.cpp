/*
 * Reads and writes RACE.NM, a fixed 682-byte file of three tables one after the other, addressed
 * by the 1-based byte positions in layouts. Single-field lookups open the file anew on each call
 * and clean its bytes. NameTable holds the whole file raw: load_race_names or read_race_names fill
 * it, set_field edits it, and save_race_names writes it back. Saves and restores hold the game
 * directory's lock and keep the replaced file as RACE.BAK.
 */
#include "race_names/race_names.hpp"

#include <algorithm>

#include "files/byte_file.hpp"
#include "files/directory_lock.hpp"
#include "files/safe_save.hpp"
#include "text/blanks.hpp"

namespace race_names {

namespace {

const FormLayout* layout_of(NameForm form) {
    const auto index = static_cast<std::size_t>(form);
    // Index 0 of layouts is a placeholder {0, 0}, so only forms 1 to 3 get a layout; any other
    // value gives null.
    if (index < 1 || index >= layouts.size()) return nullptr;
    return &layouts[index];
}

std::int64_t position_of(const FormLayout& layout, int race) {
    // Race 3's adjective starts at 551 + 2 × 12 = 575; race 11's starts at 551 + 120 = 671, and
    // its 12 bytes end at 682, the last byte of the file.
    return layout.first_position + static_cast<std::int64_t>(race - 1) * static_cast<std::int64_t>(layout.width);
}

/// Opening creates a missing RACE.NM, empty, in the directory.
files::ByteFile open_names(const files::GameDirectory& directory) {
    return files::ByteFile(files::locate_file(directory, file_name), files::WhenMissing::create_empty);
}

}  // namespace

std::string read_race_field(const files::GameDirectory& directory, int race, NameForm form) {
    if (race < 1 || race > race_count) return {};
    const FormLayout* layout = layout_of(form);
    if (layout == nullptr) return {};
    const files::Bytes bytes = open_names(directory).read(position_of(*layout, race), layout->width);
    std::string field;
    // Bytes below 12 or above 127 become blanks, so the zeros of an unnamed field read as blanks.
    for (std::uint8_t b : bytes) field += (b < 12 || b > 127) ? ' ' : static_cast<char>(b);
    return field;
}

std::string read_race_name(const files::GameDirectory& directory, int race, NameForm form) {
    return std::string(text::trim_blanks(read_race_field(directory, race, form)));
}

std::string NameTable::field(int race, NameForm form) const {
    const FormLayout& layout = *layout_of(form);
    // Positions are 1-based and the array is 0-based, hence the minus one: race 1's plural, at
    // position 331, is index 330.
    const auto start = bytes_.begin() + (position_of(layout, race) - 1);
    return std::string(start, start + static_cast<std::ptrdiff_t>(layout.width));
}

void NameTable::set_field(int race, NameForm form, std::string_view text) {
    const FormLayout& layout = *layout_of(form);
    const auto start = bytes_.begin() + (position_of(layout, race) - 1);
    // Longer text is cut to the field width; shorter text is padded with blanks, not zeros, so a
    // field that has been set never keeps the zeros a fresh table starts with.
    const std::size_t copied = std::min(text.size(), layout.width);
    std::copy_n(text.begin(), copied, start);
    std::fill(start + static_cast<std::ptrdiff_t>(copied), start + static_cast<std::ptrdiff_t>(layout.width), ' ');
}

void try_race_names(const files::GameDirectory& directory) { (void)open_names(directory).read(1, file_size); }

void load_race_names(NameTable& table, const files::GameDirectory& directory) {
    const files::Bytes bytes = open_names(directory).read(1, file_size);
    // Only as many bytes as the read returns are copied; the rest of the table keeps what it held
    // before.
    std::copy(bytes.begin(), bytes.end(), table.bytes().begin());
}

NameTable read_race_names(const files::GameDirectory& directory) {
    NameTable table;
    const auto path = files::locate_file(directory, file_name);
    // Unlike open_names, this only checks for the file, so a missing file leaves the table all
    // zeros and creates nothing.
    if (files::regular_file_exists(path, "read")) {
        const files::Bytes bytes = files::read_bytes(path, 1, file_size);
        std::copy(bytes.begin(), bytes.end(), table.bytes().begin());
    }
    return table;
}

void save_race_names(const NameTable& table, const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, file_name);
    const files::DirectoryLock lock(files::folder_of(path));
    files::SaveSet save;
    save.patch(path, 0, files::Bytes(table.bytes().begin(), table.bytes().end()));
    save.keep_backup(path, files::locate_file(directory, backup_file_name));
    save.commit();
}

void restore_race_names(const files::GameDirectory& directory) {
    const auto path = files::locate_file(directory, file_name);
    const auto backup = files::locate_file(directory, backup_file_name);
    // The lock is taken before the backup is checked, so no other save under this lock can replace
    // RACE.BAK between the check and the copy.
    const files::DirectoryLock lock(files::folder_of(path));
    files::require_regular_file(backup, "read");
    files::SaveSet save;
    // The copy and keep_backup commit together: RACE.BAK becomes RACE.NM while the replaced
    // RACE.NM becomes RACE.BAK.
    save.copy(path, backup);
    save.keep_backup(path, backup);
    save.commit();
}

}  // namespace race_names
