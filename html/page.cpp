#include "html/page.hpp"

#include "html/escape.hpp"

namespace html {

namespace {

// Every text colour keeps a contrast of at least 4.5:1 (WCAG AA) on the
// page, the stripe and the house-rule background of its scheme; the bars
// keep 3:1 on the page.
// clang-format off
constexpr Colour palette[] = {
    {"text",       "#1b1f24", "#e6eaef"},  // body text
    {"muted",      "#4d5763", "#a9b3be"},  // notes and captions
    {"page",       "#ffffff", "#15191e"},  // background
    {"stripe",     "#eef2f6", "#1f262e"},  // every other table row
    {"rule",       "#b9c3ce", "#46525e"},  // table lines
    {"bar",        "#5a87c8", "#4f7fbf"},  // a total on the chart
    {"turn",       "#a8431a", "#f29a6b"},  // this turn's part of it
    {"house",      "#7a4d00", "#ffcf70"},  // a setting that differs from its default
    {"house-back", "#fff3d6", "#3a2e12"},
    {"link",       "#1d5aa6", "#8cbcff"},
};
// clang-format on

std::string custom_properties(std::string_view Colour::*scheme) {
    std::string rules;
    for (const Colour& c : palette) rules += "--" + std::string(c.role) + ":" + std::string(c.*scheme) + ";";
    return rules;
}

// Print takes the light colours whatever the screen prefers: the last
// block wins.
constexpr std::string_view layout =
    "*,*::before,*::after{box-sizing:border-box}\n"
    "html{-webkit-text-size-adjust:100%;text-size-adjust:100%}\n"
    "body{margin:0 auto;max-width:50rem;padding:1rem;font:1rem/1.45 system-ui,sans-serif;"
    "color:var(--text);background:var(--page);overflow-wrap:break-word}\n"
    "h1{font-size:1.6rem;line-height:1.2;margin:0 0 .3rem}\n"
    "h2{font-size:1.2rem;line-height:1.25;margin:1.4rem 0 .3rem}\n"
    "p{margin:.3rem 0}\n"
    ".note{color:var(--muted)}\n"
    ".scroll{overflow-x:auto;margin:.4rem 0}\n"
    ".scroll:focus-visible{outline:2px solid var(--bar);outline-offset:2px}\n"
    "table{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums}\n"
    "caption{text-align:left;font-weight:600;padding:.3rem 0}\n"
    "th,td{padding:.25rem .5rem;text-align:left;vertical-align:top;border-bottom:1px solid var(--rule)}\n"
    "thead th{border-bottom:2px solid var(--rule);white-space:nowrap}\n"
    // A name without a blank in it may break anywhere rather than widen its table.
    "tbody th{overflow-wrap:anywhere}\n"
    "tbody tr:nth-child(even){background:var(--stripe)}\n"
    ".number{text-align:right}\n"
    "@page{size:A4;margin:12mm}\n"
    "@media print{body{max-width:none;padding:0;font-size:10pt}.scroll{overflow:visible}"
    "h2{break-after:avoid}tr{break-inside:avoid}}\n";

const std::string& shared_style() {
    static const std::string style = ":root{color-scheme:light dark;" + custom_properties(&Colour::light) +
                                     "}\n@media (prefers-color-scheme:dark){:root{" + custom_properties(&Colour::dark) +
                                     "}}\n@media print{:root{color-scheme:light;" + custom_properties(&Colour::light) +
                                     "}}\n" + std::string(layout);
    return style;
}

}  // namespace

std::span<const Colour> colours() { return palette; }

std::string document(const Page& page) {
    std::string out;
    out.reserve(shared_style().size() + page.style.size() + page.body.size() + 512);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    // Nothing runs and nothing is fetched, even if a name ever slipped
    // through unescaped.
    out += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n";
    out += "<meta name=\"color-scheme\" content=\"light dark\">\n";
    out += "<title>" + escape(page.title) + "</title>\n";
    out += "<style>\n" + shared_style() + std::string(page.style) + "</style>\n</head>\n<body>\n";
    out += page.body;
    out += "</body>\n</html>\n";
    return out;
}

std::string scroll_box(std::string_view label, std::string_view table) {
    return "<div class=\"scroll\" role=\"region\" aria-label=\"" + escape(label) + "\" tabindex=\"0\">\n" +
           std::string(table) + "</div>\n";
}

}  // namespace html
