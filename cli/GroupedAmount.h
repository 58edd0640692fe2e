#pragma once
// Amount fields as spreadsheets write them: the window's amount grammar, with
// the integer digits optionally grouped by three.
//
// Grouping characters: the space, the no-break space U+00A0 and the narrow
// no-break space U+202F (in UTF-8), or the space and the single byte 0xA0 (the
// no-break space of Windows-1252 and 1256). One kind per amount, each one
// between two digits of the integer part, the first group of 1 to 3 digits not
// starting with 0, every other group of exactly 3. With the grouping taken out, the text is read by
// tax::ParseMoney, so a field gives exactly the window's amount. Examples with
// the comma as decimal separator:
//   "45 250,75"          -> 45250.75     "1 234 567"     -> 1234567
//   "45\u00A0250,75"     -> 45250.75     "-1\u202F000,5" -> -1000.5
//   "  18 000  "         -> 18000
//   "45250,75"           -> 45250.75 (no grouping at all is fine)
// Rejected: "0 500", "0 050 000", "1 23 456", "12 3456", "1 234 56", "1 234\u00A0567" (two kinds),
//   "1 234,567 8" (grouping in the fraction), "\u00A018000" (not between
//   digits), "- 1 000", "1  000", and everything the window rejects.
// A text holding a NUL byte is never an amount (the window would stop reading
// at the NUL; in a file it is corruption).
#include <cstddef>
#include <string>
#include <string_view>

#include "tax/Money.h"

namespace cli {

// The window's grammar alone, on the whole text: a NUL byte (which would end
// the window's reading early) makes a syntax error at 0.
tax::ParseResult ParsePlainAmount(std::string_view text, char separator) noexcept;

// scratch holds the ungrouped text of a long field when grouping had to be
// removed; it is reused between calls so that a batch allocates nothing per row.
// singleByte: the text is Windows-1252 or 1256, not UTF-8.
tax::ParseResult ParseGroupedAmount(std::string_view text, char separator, std::string& scratch,
                                    bool singleByte = false);
// The usual field alone, in one pass (false: not one, read it the other way);
// what it reads, ParseGroupedAmount reads alike.
bool ParseUsualAmount(std::string_view text, char separator, bool singleByte, tax::TMoney& value) noexcept;
// The same, always the long way (grouping taken out, then the window's
// grammar): what the one-pass reading of the usual fields is held to.
tax::ParseResult ParseGroupedStepwise(std::string_view text, char separator, std::string& scratch,
                                      bool singleByte = false);

// The grouping character of an amount text ("45 250,75" gives " "), empty
// when it has none.
std::string_view GroupingOf(std::string_view text, bool singleByte) noexcept;

} // namespace cli
