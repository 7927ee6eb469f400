#pragma once
// RACE.NM: the names of the eleven races, each as a long name (30
// characters), a plural name (20) and an adjective (12). Three tables one
// after the other, race 1 first, 682 bytes, no header.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/game_directory.hpp"

namespace race_names {

inline constexpr int race_count = 11;
inline constexpr std::size_t file_size = 682;
inline constexpr std::string_view file_name = "RACE.NM";
/// The file each save replaces, kept.
inline constexpr std::string_view backup_file_name = "RACE.BAK";

enum class NameForm : std::int16_t { long_name = 1, plural = 2, adjective = 3 };

struct FormLayout {
    std::size_t width;
    std::int64_t first_position;  ///< 1-based position of race 1's field
};

/// Width and first position of a form, indexed by form value 1..3.
inline constexpr std::array<FormLayout, 4> layouts = {{{0, 0}, {30, 1}, {20, 331}, {12, 551}}};

/// The field of a race and form, full width, cleaned (bytes below 12 and
/// above 127 become blanks). Empty when race is outside 1..11 or form is no
/// name form; no file is touched then. Opens RACE.NM anew on every call and
/// creates it empty when it is missing.
std::string read_race_field(const files::GameDirectory& directory, int race, NameForm form);

/// read_race_field with the blanks at both ends removed.
std::string read_race_name(const files::GameDirectory& directory, int race, NameForm form);

/// Opens and reads RACE.NM as the lookups do, creating it empty when it is
/// missing: a file that cannot be read is told before the names are needed.
void try_race_names(const files::GameDirectory& directory);

/// The whole file in memory, bytes exactly as stored (no cleaning).
class NameTable {
public:
    NameTable() { bytes_.fill(0); }

    /// The field's bytes, full width.
    [[nodiscard]] std::string field(int race, NameForm form) const;
    /// Copies at most the field width of `text` and fills the rest with blanks.
    void set_field(int race, NameForm form, std::string_view text);

    [[nodiscard]] const std::array<std::uint8_t, file_size>& bytes() const { return bytes_; }
    std::array<std::uint8_t, file_size>& bytes() { return bytes_; }

private:
    std::array<std::uint8_t, file_size> bytes_;
};

/// Fills the table from RACE.NM of the directory (the current one when
/// empty), creating an empty file when it is missing.
void load_race_names(NameTable& table, const files::GameDirectory& directory = {});

/// The table as RACE.NM of the directory holds it, for a reader that
/// writes nothing: a missing file is not created and reads as zero bytes,
/// as a short file's missing end does.
NameTable read_race_names(const files::GameDirectory& directory);

/// Writes the 33 fields; a longer file keeps its tail, a shorter one grows
/// to 682 bytes, and the file replaced is kept as RACE.BAK. Never leaves a
/// half-written file; holds the lock of the game directory while it writes,
/// so two saves take turns.
void save_race_names(const NameTable& table, const files::GameDirectory& directory = {});

/// RACE.BAK back as RACE.NM, every byte of it, all or nothing, under the
/// lock; the file it replaces becomes RACE.BAK, so that a second restore
/// undoes the first. A failure when there is no backup.
void restore_race_names(const files::GameDirectory& directory = {});

}  // namespace race_names
