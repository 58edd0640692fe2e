#include "cli/MoneyText.h"

namespace cli {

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
        if (i != 0 && !grouping.empty() && (whole.size() - i) % 3 == 0)
            text += grouping;
        text += whole[i];
    }
    char four[4];
    for (int i = 3; i >= 0; --i) {
        four[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    std::size_t n = decimals >= 0 ? static_cast<std::size_t>(decimals) : 4;
    if (decimals < 0)
        while (n != 0 && four[n - 1] == '0')
            --n;
    if (n != 0) {
        text += separator;
        text.append(four, n);
    }
    if (text == "-0")
        text = "0";
    return text;
}

namespace {

void AppendQuoted(std::string& out, std::string_view lead, std::string_view text) {
    out += '"';
    out += lead;
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

void AppendField(std::string& out, std::string_view text, char delimiter) {
    if (text.find_first_of(std::string{delimiter, '"', '\n', '\r'}) == std::string_view::npos)
        out += text;
    else
        AppendQuoted(out, {}, text);
}

void AppendTextField(std::string& out, std::string_view text, char delimiter) {
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos)
        AppendField(out, text, delimiter);
    else
        AppendQuoted(out, "'", text);
}

int DecimalsOf(long long value) {
    int n = 4;
    for (long long unit = 10; n > 0 && value % unit == 0; unit *= 10)
        --n;
    return n;
}

} // namespace cli
