#pragma once
// Figures and fields as the batch tool writes them.
#include <string>
#include <string_view>

#include "cli/WideInt.h"

namespace cli {

// The tax rounded to `decimals` decimals (0 to 4), halves away from zero.
inline long long RoundMoney(long long value, int decimals) {
    static constexpr long long kUnit[] = {10000, 1000, 100, 10};
    if (decimals < 0 || decimals >= 4)
        return value;
    const long long unit = kUnit[decimals];
    long long whole = value / unit;
    const long long rest = value % unit;
    if (2 * (rest < 0 ? -rest : rest) >= unit)
        whole += value < 0 ? -1 : 1;
    return whole * unit;
}

// Text of a count of ten-thousandths: the integer part grouped by three with
// `grouping` when there is one, then the separator and exactly `decimals`
// decimals, or, with decimals < 0, up to four without trailing zeros.
std::string MoneyText(TWide value, char separator, std::string_view grouping = {}, int decimals = -1);

// A field of a delimited line, in quotes when it holds the delimiter, a quote
// or a line break.
void AppendField(std::string& out, std::string_view text, char delimiter);

// A cell that is text, written so that a spreadsheet never runs it: one
// starting with '=', '+', '-', '@', TAB or CR gets a "'" before it, in quotes.
void AppendTextField(std::string& out, std::string_view text, char delimiter);

// The decimals that a count of ten-thousandths needs (0 to 4).
int DecimalsOf(long long value);

} // namespace cli
