/*
 * Rounds amounts counted in ten-thousandths and writes amounts and other fields as text for a
 * delimited line. MoneyText cuts the decimals it is not asked for, so a value that must be rounded
 * goes through RoundMoney with the same number of decimals first.
 */
#include "cli/MoneyText.h"

namespace cli {

long long RoundMoney(long long value, int decimals) {
    static constexpr long long kUnit[] = {10000, 1000, 100, 10};
    if (decimals < 0 || decimals >= 4)
        return value;
    const long long unit = kUnit[decimals];
    // Division truncates toward zero, so rest carries the sign of value: -12350 at 2 decimals
    // gives -123 and rest -50, then -124 and the result -12400.
    long long whole = value / unit;
    const long long rest = value % unit;
    if (2 * (rest < 0 ? -rest : rest) >= unit)
        whole += value < 0 ? -1 : 1;
    return whole * unit;
}

std::string MoneyText(TWide value, char separator, std::string_view grouping, int decimals) {
    const bool negative = value < 0;
    TUWide magnitude = negative ? static_cast<TUWide>(0) - static_cast<TUWide>(value) : static_cast<TUWide>(value);
    auto fraction = static_cast<unsigned>(magnitude % 10000);
    magnitude /= 10000;
    char digits[48];
    char* p = digits + sizeof digits;
    do {
        *--p = static_cast<char>('0' + static_cast<unsigned>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    const std::string_view whole(p, static_cast<std::size_t>(digits + sizeof digits - p));
    std::string text;
    if (negative && (value <= -10000 || fraction != 0 || decimals < 0))
        text += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A break falls where a multiple of three digits remains: "1234567" is split before
        // indexes 1 and 4.
        if (i != 0 && !grouping.empty() && (whole.size() - i) % 3 == 0)
            text += grouping;
        text += whole[i];
    }
    char four[4];
    for (int i = 3; i >= 0; --i) {
        four[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    // decimals must not exceed 4, the size of four.
    std::size_t n = decimals >= 0 ? static_cast<std::size_t>(decimals) : 4;
    if (decimals < 0)
        while (n != 0 && four[n - 1] == '0')
            --n;
    if (n != 0) {
        text += separator;
        text.append(four, n);
    }
    // With 0 decimals, -5000 comes out as a sign and a zero.
    if (text == "-0")
        text = "0";
    return text;
}

void AppendField(std::string& out, std::string_view text, char delimiter) {
    if (text.find_first_of(std::string{delimiter, '"', '\n', '\r'}) == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace cli
