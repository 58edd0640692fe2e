/*
 * Rewrites amounts that the grouped grammar refuses into a form it accepts, and tells from a
 * field's marks which one is decimal. A refused text is normalised, its grouping marks are taken
 * out when the caller allows them, and the result goes back to ParseGroupedAmount, which has the
 * last word. The evidence side counts the marks of the normalised text, then tests each guess by
 * parsing the original text under it, so it runs through the same rewriting.
 */
#include "cli/AmountText.h"

#include <algorithm>
#include <cstring>

#include "cli/GroupedAmount.h"

namespace cli {

namespace {

// A character below '0' wraps round to a large unsigned value, so one comparison checks both ends.
inline bool IsDigit(char c) noexcept { return static_cast<unsigned char>(c - '0') < 10; }

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The grouping space ending s, in bytes (0 when none).
std::size_t TrailingSpace(std::string_view s, bool singleByte) {
    if (EndsWith(s, " "))
        return 1;
    if (singleByte)
        return EndsWith(s, "\xa0") ? 1 : 0;
    // In UTF-8 the no-break space U+00A0 takes two bytes and the narrow one, U+202F, three.
    if (EndsWith(s, "\xc2\xa0"))
        return 2;
    if (EndsWith(s, "\xe2\x80\xaf"))
        return 3;
    return 0;
}

// The text with its currency marker, its sign written otherwise and U+066B
// put in the window's terms; false when nothing needed doing.
bool Normalise(std::string_view text, char separator, bool singleByte, std::string& out) {
    std::string_view s = text;
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    bool changed = s.size() != text.size();
    for (std::string_view marker : {std::string_view("DZD"), std::string_view("DA"),
                                    singleByte ? std::string_view("\xcf.\xcc") : std::string_view("\xd8\xaf.\xd8\xac")}) {
        // A text that is nothing but the marker is left whole, and at most one marker is taken
        // off.
        if (EndsWith(s, marker) && s.size() > marker.size()) {
            s.remove_suffix(marker.size());
            if (const std::size_t n = TrailingSpace(s, singleByte))
                s.remove_suffix(n);
            changed = true;
            break;
        }
    }
    std::size_t lead = 0;
    while (lead < s.size() && s[lead] == ' ')
        ++lead;
    out.assign(s.substr(0, lead));
    s.remove_prefix(lead);
    if (!singleByte && (s.substr(0, 3) == "\xe2\x88\x92" || s.substr(0, 3) == "\xe2\x80\x93")) {
        out += '-';
        s.remove_prefix(3);
        changed = true;
    } else if (singleByte && !s.empty() && s.front() == '\x96') {
        out += '-';
        s.remove_prefix(1);
        changed = true;
    }
    if (!singleByte) {
        // Each pass moves the text before the mark into out and drops it from s; what remains is
        // appended after the loop.
        for (std::size_t at; (at = s.find("\xd9\xab")) != std::string_view::npos;) {
            out.append(s.substr(0, at));
            out += separator;
            s.remove_prefix(at + 2);
            changed = true;
        }
    }
    out.append(s);
    return changed;
}

// Takes out `mark` grouping the integer part by three: each one between
// digits, the first group of 1 to 3 digits not starting with 0, then groups of
// exactly 3, all before the decimal separator. False when the marks do not
// group so.
bool Ungroup(std::string& text, char mark, char separator) {
    // With separator ',' and mark '.', "1.234.567,89" has first = 1 and start = 0; the groups 234
    // and 567 are appended to "1", p stops at the ',' and the result is "1234567,89".
    const std::size_t first = text.find(mark);
    if (first == std::string::npos)
        return true;
    const std::size_t decimal = text.find(separator);
    std::size_t start = first;
    while (start > 0 && IsDigit(text[start - 1]))
        --start;
    if (first - start < 1 || first - start > 3 || text[start] == '0')
        return false;
    if (start > 0 && text[start - 1] != '-' && text[start - 1] != '+' && text[start - 1] != ' ')
        return false;
    std::string out = text.substr(0, first);
    std::size_t p = first;
    while (p < text.size() && text[p] == mark) {
        std::size_t q = p + 1;
        while (q < text.size() && IsDigit(text[q]))
            ++q;
        if (q - p - 1 != 3)
            return false;
        out.append(text, p + 1, 3);
        p = q;
    }
    // A mark left after the last group, as in "1.234,5.6", or a decimal separator before the first
    // mark refuses the text.
    if (text.find(mark, p) != std::string::npos || (decimal != std::string::npos && decimal < first))
        return false;
    out.append(text, p, std::string::npos);
    // Assigned only after every check, so a refused text stays as it was.
    text = std::move(out);
    return true;
}

} // namespace

tax::ParseResult ParseOtherForms(std::string_view text, char separator, bool otherGroups, std::string& scratch,
                                 bool singleByte) {
    const tax::ParseResult refused{0, tax::ParseStatus::Syntax, 0};
    const char other = separator == ',' ? '.' : separator == '.' ? ',' : 0;
    // The marker, sign, U+066B and grouping rewrites each need one of these bytes; without them a
    // second parse is spared.
    bool plain = true;
    for (const char c : text) {
        const bool special = c == 'D' || (otherGroups && other != 0 && c == other) ||
                             (singleByte ? c == '\x96' || c == '\xcf' : c == '\xe2' || c == '\xd8' || c == '\xd9');
        if (special) {
            plain = false;
            break;
        }
    }
    if (plain)
        return refused;
    std::string normal;
    Normalise(text, separator, singleByte, normal);
    // Must follow Normalise: the dots of an Arabic currency marker would otherwise count as
    // grouping marks.
    if (otherGroups && other != 0 && !Ungroup(normal, other, separator))
        return refused;
    return ParseGroupedAmount(normal, separator, scratch, singleByte);
}

MarkEvidence EvidenceOf(std::string_view text, bool singleByte) {
    std::string normal;
    Normalise(text, ',', singleByte, normal); // U+066B is no '.' nor ','
    normal.erase(0, normal.find_first_not_of(' '));
    const std::size_t dots = static_cast<std::size_t>(std::count(normal.begin(), normal.end(), '.'));
    const std::size_t commas = static_cast<std::size_t>(std::count(normal.begin(), normal.end(), ','));
    // Looked for in the original text, since Normalise has already turned it into a ',' that the
    // counts include.
    if (text.find("\xd9\xab") != std::string_view::npos && !singleByte)
        return {};
    std::string scratch;
    auto reads = [&](char separator) { return ParseAmount(text, separator, true, scratch, singleByte).ok(); };
    if (dots == 0 && commas == 0)
        return {};
    if (dots != 0 && commas != 0) {
        const char last = normal.find_last_of(".,") == normal.rfind('.') ? '.' : ',';
        return reads(last) ? MarkEvidence{MarkEvidence::kDecimal, last} : MarkEvidence{};
    }
    const char mark = dots != 0 ? '.' : ',';
    const char other = mark == '.' ? ',' : '.';
    // "1.234.567" reads with ',' as decimal, while "15.03.2019" fails on its two-digit group and
    // gives no evidence.
    if (dots + commas > 1)
        return reads(other) ? MarkEvidence{MarkEvidence::kDecimal, other} : MarkEvidence{};
    if (!reads(mark))
        return {};
    const std::size_t at = normal.find(mark);
    std::size_t after = 0;
    while (at + 1 + after < normal.size() && IsDigit(normal[at + 1 + after]))
        ++after;
    std::size_t before = 0;
    while (before < at && IsDigit(normal[at - 1 - before]))
        ++before;
    if (after == 0)
        return {};
    // "1 234,567": a mark after grouping spaces is no grouping mark.
    const char lead = before < at ? normal[at - 1 - before] : '\0';
    // The last two are the final bytes of U+00A0 and U+202F in UTF-8; 0xA0 is also the whole
    // single-byte no-break space.
    const bool spaced = lead == ' ' || lead == '\xa0' || lead == '\xaf';
    // "50,000" has before = 2 and after = 3 and reads both ways, so it is ambiguous; "0,500" and
    // "1234,567" can only be decimal.
    if (after != 3 || before > 3 || (before == 1 && normal[at - 1] == '0') || spaced || !reads(other))
        return {MarkEvidence::kDecimal, mark};
    return {MarkEvidence::kAmbiguous, mark};
}

} // namespace cli
