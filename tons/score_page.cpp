/*
 * Builds the HTML score board: a table of each race's total and this-turn tons, and an SVG bar
 * chart drawn from chart_of's fractions. Vertical positions are fixed pixels per row, and
 * horizontal ones are percentages of the chart's width, so the chart stretches with the page.
 * chart_of puts every total on one scale that always includes zero, and chart turns those
 * fractions into rect elements. Race names come from the adjectives, escaped, with "Race N" for an
 * empty one. score_page joins table and chart into one document with this file's style.
 */
#include "tons/score_page.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "html/escape.hpp"
#include "html/page.hpp"

namespace tons {

namespace {

using html::escape;

// The chart in pixels down the page; across, in percent of its width, so
// it fits any screen and its text keeps the page's size.
constexpr int legend_height = 24;
// Each race row is 36 pixels tall below the 24-pixel legend: its text baseline at 14, its bar from
// 19 to 31.
constexpr int row_height = 36;
constexpr int text_baseline = 14;  // the race and its numbers, above its bar
constexpr int bar_top = 19;
constexpr int bar_height = 12;
// Eleven races give 24 + 11 × 36 = 420 pixels.
constexpr int chart_height = legend_height + race_count * row_height;

// Colours are CSS variables (--text, --bar, --turn, --muted); the print rule asks browsers to keep
// the bars' fills when printing.
constexpr std::string_view style =
    "figure{margin:1.2rem 0 0}\n"
    "figcaption{color:var(--muted);font-size:.9rem;margin-top:.3rem}\n"
    ".chart{display:block;width:100%}\n"
    ".chart text{fill:var(--text);font-size:.875rem}\n"
    ".chart .race{font-weight:600}\n"
    ".chart .total{fill:var(--bar)}\n"
    ".chart .turn{fill:var(--turn)}\n"
    ".chart .axis{stroke:var(--muted)}\n"
    "@media print{.chart rect{-webkit-print-color-adjust:exact;print-color-adjust:exact}}\n";

constexpr std::string_view chart_description =
    "Each bar is a race's total, in the order of the table; the part of it in the second colour, at its end, "
    "is what the race sank this turn. The table holds the same numbers.";

/// A fraction of the chart's width as an SVG length, in any locale.
std::string percent(double fraction) {
    char text[32];
    // to_chars ignores the locale, so the separator is always a point: 0.25 gives "25.0000%".
    const auto result = std::to_chars(text, text + sizeof text, fraction * 100, std::chars_format::fixed, 4);
    return std::string(text, result.ptr) + "%";
}

std::string race_name(const AdjectiveTexts& adjectives, std::size_t i) {
    // Index i is race i + 1, so an empty adjective at index 2 shows as "Race 3".
    return adjectives[i].empty() ? "Race " + std::to_string(i + 1) : adjectives[i];
}

std::string table(const AdjectiveTexts& adjectives, const Tonnage& tonnage) {
    std::string out =
        "<table>\n<caption>Tons sunk by each race</caption>\n"
        "<thead><tr><th scope=\"col\">Race</th><th scope=\"col\" class=\"number\">Total</th>"
        "<th scope=\"col\" class=\"number\">This turn</th></tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < tonnage.size(); ++i) {
        // Adjectives are escaped since RACE.NM text may hold markup characters; the numbers need
        // no escaping.
        out += "<tr><th scope=\"row\">" + escape(race_name(adjectives, i)) + "</th><td class=\"number\">" +
               std::to_string(tonnage[i].total) + "</td><td class=\"number\">" + std::to_string(tonnage[i].this_turn) +
               "</td></tr>\n";
    }
    return out + "</tbody>\n</table>\n";
}

// One bar segment: start and width are fractions of the chart's width, top and height are pixels.
std::string rect(std::string_view kind, double start, double width, int top) {
    return "<rect class=\"" + std::string(kind) + "\" x=\"" + percent(start) + "\" y=\"" + std::to_string(top) +
           "\" width=\"" + percent(width) + "\" height=\"" + std::to_string(bar_height) + "\"/>";
}

std::string chart(const AdjectiveTexts& adjectives, const Tonnage& tonnage) {
    // c.bars[i] belongs to tonnage[i]; when every total is zero all bars keep zero width and only
    // the text shows.
    const Chart c = chart_of(tonnage);
    std::string out =
        "<figure>\n<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"100%\" "
        "height=\"" +
        std::to_string(chart_height) + "\">\n<title>Tons sunk in total by each race</title>\n<desc>" +
        std::string(chart_description) + "</desc>\n";
    out +=
        "<g class=\"legend\"><rect class=\"total\" x=\"0\" y=\"4\" width=\"14\" height=\"12\"/>"
        "<text x=\"20\" y=\"15\">Total</text><rect class=\"turn\" x=\"80\" y=\"4\" width=\"14\" height=\"12\"/>"
        "<text x=\"100\" y=\"15\">This turn</text></g>\n<g class=\"bars\">\n";
    for (std::size_t i = 0; i < tonnage.size(); ++i) {
        // Race 0's row starts at 24, race 1's at 60.
        const int top = legend_height + static_cast<int>(i) * row_height;
        const Bar& bar = c.bars[i];
        out += "<text x=\"0\" y=\"" + std::to_string(top + text_baseline) + "\"><tspan class=\"race\">" +
               escape(race_name(adjectives, i)) + "</tspan> " + std::to_string(tonnage[i].total) + " · this turn " +
               std::to_string(tonnage[i].this_turn) + "</text>\n";
        // With negative totals the zero line shows beside each bar, clear of the text.
        if (c.zero > 0) {
            // The zero line reaches 2 pixels above and below the bar; when no total is negative,
            // zero is the left edge and no line is drawn.
            out += "<line class=\"axis\" x1=\"" + percent(c.zero) + "\" x2=\"" + percent(c.zero) + "\" y1=\"" +
                   std::to_string(top + bar_top - 2) + "\" y2=\"" + std::to_string(top + bar_top + bar_height + 2) +
                   "\"/>";
        }
        out += rect("total", bar.start, bar.width, top + bar_top);
        // Drawn after the total, so this turn's part paints over the bar's outer end.
        out += rect("turn", bar.turn_start, bar.turn_width, top + bar_top) + "\n";
    }
    out += "</g>\n";
    // The description appears twice: in desc for the SVG's accessible text and in the visible
    // caption.
    return out + "</svg>\n<figcaption>" + std::string(chart_description) + "</figcaption>\n</figure>\n";
}

}  // namespace

// most and least start at 0, so the scale always includes zero: totals 100 and 300 span 0 to 300,
// not 100 to 300.
Chart chart_of(const Tonnage& tonnage) {
    // In 64 bits: the range of two 32-bit totals does not fit 32.
    std::int64_t most = 0;
    std::int64_t least = 0;
    for (const RaceTons& t : tonnage) {
        most = std::max<std::int64_t>(most, t.total);
        least = std::min<std::int64_t>(least, t.total);
    }
    Chart chart;
    const auto span = static_cast<double>(most - least);
    // All totals zero give span 0; the chart stays all zeros instead of dividing by zero.
    if (span == 0) return chart;
    // Totals -100 and 300 give span 400 and zero at 0.25.
    chart.zero = static_cast<double>(-least) / span;
    for (std::size_t i = 0; i < tonnage.size(); ++i) {
        const std::int64_t total = tonnage[i].total;
        const std::int64_t turn = tonnage[i].this_turn;
        Bar& bar = chart.bars[i];
        bar.width = static_cast<double>(total < 0 ? -total : total) / span;
        // With that span, -100 gets width 0.25 starting at 0, and 300 gets width 0.75 starting at
        // 0.25.
        bar.start = total < 0 ? chart.zero - bar.width : chart.zero;
        const bool same_sign = (total > 0 && turn > 0) || (total < 0 && turn < 0);
        // A zero total, a zero turn or a turn of the other sign gets no turn part.
        if (!same_sign) continue;
        // Capped at the total, so the turn part never passes the bar: total 300 with turn 500 in
        // span 400 gives 0.75.
        bar.turn_width = static_cast<double>(std::min(turn < 0 ? -turn : turn, total < 0 ? -total : total)) / span;
        // The outer end is the left for a negative bar and the right for a positive one: total
        // 300, turn 100, span 400 starts at 0.25 + 0.75 - 0.25 = 0.75.
        bar.turn_start = total < 0 ? bar.start : bar.start + bar.width - bar.turn_width;
    }
    return chart;
}

std::string score_page(const AdjectiveTexts& adjectives, const Tonnage& tonnage) {
    std::string body =
        "<header>\n<h1>Score board</h1>\n"
        "<p class=\"note\">Tons of ships sunk by each race, in total and this turn.</p>\n</header>\n<main>\n";
    // The table comes before the chart, inside a scroll box with its own label.
    body += html::scroll_box("Tons sunk by each race", table(adjectives, tonnage));
    body += chart(adjectives, tonnage);
    body += "</main>\n";
    // html::document adds the title and this file's style around the body.
    return html::document({.title = "Vostrel score board", .style = style, .body = body});
}

}  // namespace tons
