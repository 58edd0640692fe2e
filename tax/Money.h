#pragma once
// Amounts and their two text forms.
//
// TMoney counts ten-thousandths in a signed 64-bit integer: amounts
// -922337203685477.5808 to 922337203685477.5807.
//
// Amount texts (separator '.'; spaces are the space character only):
//   "1500"          -> 1500            "1e3"     -> 1000
//   "  12  "        -> 12              "1E+3"    -> 1000
//   "+7" / "-7"     -> 7 / -7          "2.5e-4"  -> 0.0002  (fifth decimal: nearest, ties to even)
//   ".5" / "5."     -> 0.5 / 5         "1e" "1e-"-> 1       (an exponent without digits is 0)
//   "." / "-."      -> 0               "1e-500"  -> 0
//   "0.00015"       -> 0.0002          "0e500"   -> 0       (exponent digits read while below 500)
// Rejected: "", "   ", "+", "- 5", "1 500", "1,500", "12a", "1.2.3", "E5",
//   "\t5", "922337203685477.5808", "1e15", "1e499", "0e5000".
// Digits accumulate in the x87 extended format rounding each step to 64 bits,
// then the value is scaled by powers of ten read from tables, converted to the
// nearest integer (ties to even); overflow of the extended format or a count
// outside 64 bits rejects the text. The extended steps run on the x87 unit
// where long double is its format, in software elsewhere (or when built with
// IRG_SOFT_EXTENDED); both give the same results.
//
// Result texts: "0"; else an optional "-", the integer part, and when the
// fraction is not zero the separator and one to four digits without trailing
// zeros: 12345 -> "1.2345", 15005000 -> "1500.5", -22500 -> "-2.25".
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "rtl/X87.h"

namespace tax {

using TMoney = std::int64_t;

enum class ParseStatus : std::uint8_t {
    Ok,
    Syntax,     // outside the grammar; position is where reading stopped
    OutOfRange, // the count does not fit in 64 bits
    Overflow,   // the digits or the scaled value overflowed the extended format
};

struct ParseResult {
    TMoney value = 0;
    ParseStatus status = ParseStatus::Ok;
    std::size_t position = 0; // byte offset of the first character not accepted (Syntax only)
    bool ok() const noexcept { return status == ParseStatus::Ok; }
};

// Never throws; works under its own x87 control word and gives the caller's
// word and flags back.
ParseResult ParseMoney(std::string_view text, char separator) noexcept;

// The two ways of the extended steps, by name, for the cross-checks; the
// function above is one of them.
namespace soft {
ParseResult ParseMoney(std::string_view text, char separator) noexcept;
}
#if RTL_HAVE_X87
namespace x87 {
ParseResult ParseMoney(std::string_view text, char separator) noexcept;
}
#endif

// The message of the conversion error, quoting the text exactly as given.
std::string ConvertErrorMessage(std::string_view text);

// Raise rtl::EConvertError when the text is not an amount.
TMoney TextToMoney(std::string_view text, char separator);
TMoney TextToMoney(std::string_view text); // the user's decimal separator

// Ten-thousandths: the decimals of a count.
inline constexpr int kMoneyDecimals = 4;

namespace detail {
constexpr std::uint64_t PowerOfTen(int k) {
    std::uint64_t p = 1;
    for (; k > 0; --k)
        p *= 10;
    return p;
}
constexpr std::size_t DecimalDigits(std::uint64_t v) {
    std::size_t n = 1;
    for (; v >= 10; v /= 10)
        ++n;
    return n;
}
} // namespace detail

// The longest result text, the smallest count's: "-", the integer part of
// 2^63 ten-thousandths, the separator and the four decimals.
inline constexpr std::uint64_t kLargestMagnitude = std::uint64_t{std::numeric_limits<TMoney>::max()} + 1;
inline constexpr std::size_t kMaxMoneyTextLength =
    1 + detail::DecimalDigits(kLargestMagnitude / detail::PowerOfTen(kMoneyDecimals)) + 1 + kMoneyDecimals;

// Writes the result text at out (room for kMaxMoneyTextLength bytes) and
// returns the end; no NUL is written.
char* MoneyToChars(char* out, TMoney value, char separator) noexcept;
std::string MoneyToText(TMoney value, char separator);
std::string MoneyToText(TMoney value); // the user's decimal separator

} // namespace tax
