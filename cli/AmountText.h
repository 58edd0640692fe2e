#pragma once
// Amounts as people write them in payroll files, and what an amount's marks
// tell of the file's decimal separator.
//
// Beyond the grouped amounts of GroupedAmount.h, a field may hold: a minus
// sign U+2212 or an en dash U+2013 (byte 0x96 in Windows-1252) for '-'; the
// Arabic decimal separator U+066B; a trailing currency marker "DA", "DZD" or
// "د.ج", with or without a space before it; and, once the decimal separator
// is known to be '.' or ',', the other of the two as a grouping mark in
// groups of three ("1.234.567,89", "45,250.7500").
#include <string>
#include <string_view>

#include "cli/GroupedAmount.h"
#include "tax/Money.h"

namespace cli {

// What one field tells of the decimal separator.
struct MarkEvidence {
    enum Kind {
        kNone,      // no mark, or not an amount at all (a date such as 15.03.2019)
        kDecimal,   // separator is the decimal mark
        kAmbiguous, // one mark after 1 to 3 digits, followed by exactly three ("50,000")
    } kind = kNone;
    char separator = 0; // kDecimal: '.' or ','; kAmbiguous: the mark
};

// Read the decimal separator from a field's own marks: both '.' and ',' (the
// last one is decimal); one mark repeated (grouping: the other is decimal);
// one mark followed by 1, 2, 4 or more digits; one mark after a lone 0 or
// after four or more digits. A currency marker's '.' is no mark.
MarkEvidence EvidenceOf(std::string_view text, bool singleByte);

// The amount of a field whose decimal separator is `separator`; with
// otherGroups, the other of '.' and ',' groups by three. ParseOtherForms is
// the part for a text that the grouped grammar refuses.
tax::ParseResult ParseOtherForms(std::string_view text, char separator, bool otherGroups, std::string& scratch,
                                 bool singleByte);
// What the window's grammar reads is read alike: the other forms are looked
// for only in a text it refuses.
inline tax::ParseResult ParseAmount(std::string_view text, char separator, bool otherGroups, std::string& scratch,
                                    bool singleByte) {
    const tax::ParseResult direct = ParseGroupedAmount(text, separator, scratch, singleByte);
    return direct.ok() ? direct : ParseOtherForms(text, separator, otherGroups, scratch, singleByte);
}

} // namespace cli
