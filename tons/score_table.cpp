#include "tons/score_table.hpp"

#include <cstddef>

#include "files/byte_file.hpp"
#include "files/directory_lock.hpp"
#include "files/safe_save.hpp"
#include "race_names/race_names.hpp"
#include "text/number_text.hpp"

namespace tons {

namespace {

// TONS.HST: all totals first, then all this-turn values.
constexpr std::size_t value_size = 4;
constexpr std::int64_t totals_position = 1;
constexpr std::int64_t this_turn_position = totals_position + race_count * value_size;
constexpr std::size_t tonnage_size = 2 * race_count * value_size;

// A race line, column by column: the adjective (columns 1-12), " : ", the
// total in columns 16-24, then the this-turn text from column 34, so that
// its colon stands under the header's.
constexpr std::string_view after_adjective = " : ";
constexpr std::size_t total_width = 9;
constexpr std::string_view after_total = "    :    ";

std::int32_t little_endian_int32(const files::Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = value_size; i-- > 0;) value = (value << 8) | bytes[offset + i];
    return static_cast<std::int32_t>(value);
}

/// The total as it fits its column: no blank before a non-negative value,
/// cut to 9 characters (a ten-digit total loses its last digit), padded.
std::string total_column(std::int32_t total) {
    std::string text = text::number_text(total);
    if (text.front() == ' ') text.erase(0, 1);
    text.resize(total_width, ' ');
    return text;
}

}  // namespace

Tonnage read_tonnage(const std::filesystem::path& path) {
    const files::Bytes bytes = files::read_bytes(path, totals_position, tonnage_size);
    Tonnage tonnage;
    for (std::size_t race = 0; race < tonnage.size(); ++race) {
        tonnage[race].total = little_endian_int32(bytes, race * value_size);
        tonnage[race].this_turn =
            little_endian_int32(bytes, static_cast<std::size_t>(this_turn_position - 1) + race * value_size);
    }
    return tonnage;
}

std::string race_line(std::string_view adjective, std::int32_t total, std::int32_t this_turn) {
    std::string line(adjective);
    line += after_adjective;
    line += total_column(total);
    line += after_total;
    line += text::number_text(this_turn);
    return line;
}

Adjectives read_adjectives(const files::GameDirectory& directory) {
    Adjectives adjectives;
    for (int race = 1; race <= race_count; ++race) {
        adjectives[static_cast<std::size_t>(race - 1)] =
            race_names::read_race_field(directory, race, race_names::NameForm::adjective);
    }
    return adjectives;
}

std::vector<std::string> score_table(const Adjectives& adjectives, const Tonnage& tonnage) {
    std::vector<std::string> lines{std::string(table_header)};
    for (std::size_t i = 0; i < tonnage.size(); ++i)
        lines.push_back(race_line(adjectives[i], tonnage[i].total, tonnage[i].this_turn));
    return lines;
}

void write_score_log(const files::GameDirectory& directory, const std::vector<std::string>& lines) {
    files::Bytes log;
    for (const auto& line : lines) {
        log.insert(log.end(), line.begin(), line.end());
        log.insert(log.end(), log_line_end.begin(), log_line_end.end());
    }
    const auto log_path = files::locate_file(directory, log_file);
    const files::DirectoryLock lock(files::folder_of(log_path));
    files::replace_file(log_path, log);
}

}  // namespace tons
