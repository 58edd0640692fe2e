#pragma once
// Figures and fields as the batch tool writes them.
#include <string>
#include <string_view>

#include "cli/WideInt.h"

namespace cli {

// The tax rounded to `decimals` decimals (0 to 4), halves away from zero.
long long RoundMoney(long long value, int decimals);

// Text of a count of ten-thousandths: the integer part grouped by three with
// `grouping` when there is one, then the separator and exactly `decimals`
// decimals, or, with decimals < 0, up to four without trailing zeros.
std::string MoneyText(TWide value, char separator, std::string_view grouping = {}, int decimals = -1);

// A field of a delimited line, in quotes when it holds the delimiter, a quote
// or a line break.
void AppendField(std::string& out, std::string_view text, char delimiter);

} // namespace cli
