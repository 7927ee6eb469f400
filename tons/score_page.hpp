#pragma once
// The score board as a page for the players: the table of the eleven races
// and a bar chart of their totals, in one self-contained HTML document.

#include <array>
#include <string>

#include "tons/score_formats.hpp"
#include "tons/score_table.hpp"

namespace tons {

/// Where a race's bar lies on the chart, in fractions of its width.
struct Bar {
    double start = 0;  ///< the left end of the total
    double width = 0;
    double turn_start = 0;  ///< this turn's part, at the outer end of the bar
    double turn_width = 0;
};

/// The bars of the eleven races on one scale: the totals' range spans the
/// chart, with the zero line where the most negative total ends (at the
/// left edge when none is negative). This turn's part is marked where it
/// has the total's sign, at most the whole bar.
struct Chart {
    double zero = 0;
    std::array<Bar, race_count> bars = {};
};

Chart chart_of(const Tonnage& tonnage);

/// The page: a heading, the table (race, total, this turn) and the chart,
/// in race order. A race without an adjective is named "Race N".
std::string score_page(const AdjectiveTexts& adjectives, const Tonnage& tonnage);

}  // namespace tons
