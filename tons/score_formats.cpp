#include "tons/score_formats.hpp"

#include <nlohmann/json.hpp>
#include <ostream>

#include "files/byte_file.hpp"
#include "race_names/race_names.hpp"
#include "script/failure_line.hpp"
#include "text/blanks.hpp"
#include "text/cp437.hpp"
#include "tons/score_page.hpp"

namespace tons {

namespace {

constexpr std::string_view program_name = "tons";

/// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote
/// or a line end; as it is otherwise.
std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

std::optional<Format> format_named(std::string_view name) {
    if (name == "text") return Format::text;
    if (name == "csv") return Format::csv;
    if (name == "json") return Format::json;
    if (name == "html") return Format::html;
    return std::nullopt;
}

AdjectiveTexts read_adjective_texts(const files::GameDirectory& directory) {
    const race_names::NameTable names = race_names::read_race_names(directory);
    AdjectiveTexts texts;
    for (int race = 1; race <= race_count; ++race) {
        // The blanks that fill the field out go; blanks the name begins
        // with are part of it, as quorvine --list shows them.
        const std::string glyphs = text::cp437_text(names.field(race, race_names::NameForm::adjective));
        texts[static_cast<std::size_t>(race - 1)] = text::trim_trailing_blanks(glyphs);
    }
    return texts;
}

std::string score_csv(const AdjectiveTexts& adjectives, const Tonnage& tonnage) {
    std::string csv = "race,adjective,total,this_turn\n";
    for (std::size_t i = 0; i < tonnage.size(); ++i) {
        csv += std::to_string(i + 1) + "," + csv_field(adjectives[i]) + "," + std::to_string(tonnage[i].total) + "," +
               std::to_string(tonnage[i].this_turn) + "\n";
    }
    return csv;
}

std::string score_json(const AdjectiveTexts& adjectives, const Tonnage& tonnage) {
    auto rows = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < tonnage.size(); ++i) {
        rows.push_back({
            {"race", i + 1},
            {"adjective", adjectives[i]},
            {"total", tonnage[i].total},
            {"this_turn", tonnage[i].this_turn},
        });
    }
    return rows.dump(2) + "\n";
}

int run_tons_data(const files::GameDirectory& directory, Format format, std::ostream& out, std::ostream& err) {
    try {
        const auto tonnage_path = files::locate_file(directory, tonnage_file);
        files::require_regular_file(tonnage_path, "read");
        // Reading writes nothing: no TONS.LOG, and no RACE.NM where there
        // is none, so a folder that may not be written can be read.
        const Tonnage tonnage = read_tonnage(tonnage_path);
        const AdjectiveTexts adjectives = read_adjective_texts(directory);
        switch (format) {
            case Format::csv: out << score_csv(adjectives, tonnage); break;
            case Format::json: out << score_json(adjectives, tonnage); break;
            case Format::html: out << score_page(adjectives, tonnage); break;
            case Format::text: break;  // the table run's own, with TONS.LOG
        }
        return script::output_status(program_name, out, err);
    } catch (const base::Failure& failure) {
        return script::tell_failure(program_name, failure, err);
    }
}

}  // namespace tons
