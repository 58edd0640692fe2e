// Amount fields as spreadsheets write them, and what each tells of the file's
// decimal separator.
#include <gtest/gtest.h>

#include <string>

#include "cli/AmountText.h"

namespace {

using cli::MarkEvidence;

// Each row gives one field and the evidence expected from that field alone. A mark that repeats
// can only group, so "1.234.567" names ',' as the decimal separator although no ',' stands in the
// text.
TEST(AmountText, EvidenceOfAField) {
    struct Case {
        const char* text;
        MarkEvidence::Kind kind;
        // For kDecimal the separator the file must use, for kAmbiguous the mark as seen in the
        // field ("18.000" gives '.'), and 0 for kNone.
        char separator;
        // Needed by the last row: the byte \x96 is no UTF-8 character on its own and counts as a
        // sign only when the text is read one byte per character.
        bool singleByte = false;
    };
    const Case cases[] = {
        {"45000", MarkEvidence::kNone, 0},
        {"45 000", MarkEvidence::kNone, 0},
        {"Salaire", MarkEvidence::kNone, 0},
        {"15.03.2019", MarkEvidence::kNone, 0},        // a date
        {"1,23,456", MarkEvidence::kNone, 0},
        {"47 239,79 DA", MarkEvidence::kDecimal, ','},
        {"18000 \xd8\xaf.\xd8\xac", MarkEvidence::kNone, 0}, // the currency's '.' is no mark
        {"1.234,56", MarkEvidence::kDecimal, ','},     // both: the last is decimal
        {"45,250.7500", MarkEvidence::kDecimal, '.'},
        {"1.234.567", MarkEvidence::kDecimal, ','},    // repeated: grouping
        {"1,234,567", MarkEvidence::kDecimal, '.'},
        {"18000.5", MarkEvidence::kDecimal, '.'},      // 1, 2, 4 or more decimals
        {"45000,55", MarkEvidence::kDecimal, ','},
        {"30000,0075", MarkEvidence::kDecimal, ','},
        {"\"\xe2\x88\x92" "2 345,67", MarkEvidence::kNone, 0},
        {"\xe2\x88\x92" "2 345,67", MarkEvidence::kDecimal, ','},
        {"0,500", MarkEvidence::kDecimal, ','},        // after a lone 0
        {",800", MarkEvidence::kDecimal, ','},         // no integer part to group
        {"1234,567", MarkEvidence::kDecimal, ','},     // after four digits
        {"1 234,567", MarkEvidence::kDecimal, ','},    // after grouping spaces
        {"50,000", MarkEvidence::kAmbiguous, ','},     // 50 or 50000
        {"18.000", MarkEvidence::kAmbiguous, '.'},
        {"-1.500", MarkEvidence::kAmbiguous, '.'},
        {"18000.", MarkEvidence::kNone, 0},
        {"22500\xd9\xab" "5", MarkEvidence::kNone, 0}, // U+066B says nothing of '.' and ','
        {"\x96" "1.234,5", MarkEvidence::kDecimal, ',', true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const MarkEvidence e = cli::EvidenceOf(c.text, c.singleByte);
        EXPECT_EQ(e.kind, c.kind);
        // Compared for kNone as well, so a field without evidence has to leave the separator at 0.
        EXPECT_EQ(e.separator, c.separator);
    }
}

// Here the caller has already settled the separator, so a field that is ambiguous as evidence has
// one reading per row: "50,000" is 50000 under '.' and 50 under ','.
TEST(AmountText, AmountsAsPeopleWriteThem) {
    struct Case {
        const char* text;
        char separator;
        // Whether the mark that is not the separator may group thousands. Even then the groups
        // must be well formed: under ',' "1.234.567,89" is read, while "1.23.456" and "0.500" are
        // refused.
        bool otherGroups;
        const char* value; // nullptr: refused
        bool singleByte = false;
    };
    const Case cases[] = {
        {"\xe2\x88\x92" "2 345,67", ',', true, "-2345.67"},
        {"\xe2\x80\x93" "100", ',', true, "-100"},
        {"\x96" "100", ',', true, "-100", true},
        {"22500\xd9\xab" "5", ',', true, "22500.5"},
        {"22500\xd9\xab" "5", '.', false, "22500.5"},
        {"45,250.7500", '.', true, "45250.75"},
        {"1.234.567,89", ',', true, "1234567.89"},
        {"50,000", '.', true, "50000"},
        {"50,000", ',', true, "50"},
        {"47 239,79 DA", ',', true, "47239.79"},
        {"47239,79DZD", ',', true, "47239.79"},
        {"18000 \xd8\xaf.\xd8\xac", ',', true, "18000"},
        {"18000 \xcf.\xcc", ',', true, "18000", true},
        {"1.234,56", '.', true, nullptr},               // an amount only under ','
        {"1.23.456", ',', true, nullptr},
        {"0.500", ',', true, nullptr},
        {"12.345.67", ',', true, nullptr},
        {"1.234", ',', false, nullptr},                 // no grouping mark without evidence
        {"DA", ',', true, nullptr},
        {"=F2-H2", ',', true, nullptr},
        {"", ',', true, nullptr},
    };
    // One string serves all rows, so whatever an earlier call leaves in it must not change a later
    // result.
    std::string scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = cli::ParseAmount(c.text, c.separator, c.otherGroups, scratch, c.singleByte);
        if (c.value == nullptr) {
            EXPECT_FALSE(r.ok());
        } else {
            // ASSERT leaves the test at the first amount wrongly refused, before a value that was
            // never parsed is read.
            ASSERT_TRUE(r.ok());
            // Compares amounts, not texts: "45,250.7500" matches "45250.75". The value column is
            // written with '.' whatever separator the row uses.
            EXPECT_EQ(r.value, tax::ParseMoney(c.value, '.').value);
        }
    }
}

} // namespace
