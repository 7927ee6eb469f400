/*
 * Turns a record value into the text written after a page label, chosen by its ValueKind. The
 * report's plain text is derived from that same screen text by squeezing out its blanks, so both
 * read in the same units and cannot drift apart.
 */
#include "kelvard/value_text.hpp"

#include "text/number_text.hpp"

namespace kelvard {

using text::number_text;

std::string flag_text(std::int32_t value) {
    // Only 1 and 0 are valid flag values.
    if (value == 1) return " YES";
    if (value == 0) return " NO";
    return " Error!";
}

// Values of 10 and above get one blank before the colon, and every smaller value gets two,
// negatives included.
std::string ratio_suffix(std::int32_t value) { return value >= 10 ? " : 1" : "  : 1"; }

std::string tenths_percent_text(std::int32_t value, bool on_screen) {
    const std::string number = text::tenths_number_text(value);
    // For 1 to 9, the first character of the tenths text is replaced by " 0", which gives " 0.5
    // %".
    if (value >= 1 && value <= 9) return " 0" + number.substr(1) + " %";
    return number + (on_screen ? " " : "") + " %";
}

std::string screen_value_text(ValueKind kind, std::int32_t value) {
    // The screen writes numbers in list format: a blank after the digits.
    std::string listed = number_text(value) + " ";
    switch (kind) {
        case ValueKind::number: return listed;
        case ValueKind::percent: return listed + " %";
        case ValueKind::flag: return flag_text(value);
        case ValueKind::ratio: return listed + ratio_suffix(value);
        case ValueKind::money: return listed + "MC";
        case ValueKind::storms: return listed + " Storms";
        case ValueKind::fuel: return listed + " KT";
        case ValueKind::tenths: return tenths_percent_text(value, true);
    }
    return listed;
}

std::string plain_value_text(ValueKind kind, std::int32_t value) {
    std::string plain;
    for (char c : screen_value_text(kind, value)) {
        // Blanks at the start and any blank that follows another are skipped, so runs of blanks
        // shrink to one. For example, " 1.5  %" becomes "1.5 %".
        if (c == ' ' && (plain.empty() || plain.back() == ' ')) continue;
        plain += c;
    }
    // At most one trailing blank can remain after the loop, and it is removed here.
    if (!plain.empty() && plain.back() == ' ') plain.pop_back();
    return plain;
}

}  // namespace kelvard
