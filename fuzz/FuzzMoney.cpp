// Fuzz target for the amount conversions: arbitrary bytes, read with the full
// stop and with the comma as decimal separator.
//
// On every input it checks that
// - ParseMoney and TextToMoney agree: TextToMoney throws EConvertError (with
//   the message quoting the text) exactly when ParseMoney says "not ok", and
//   returns the same count otherwise;
// - the verdict on the grammar matches an independent reading of it, and
//   texts short enough to be exact give the decimal value times 10000 to the
//   nearest integer, ties to even (computed here in 128-bit integers);
// - counts and taxes agree with the exact integer model of every rounding
//   (tests/support/ExactModel.h), wherever the model reaches;
// - every valid count survives the round trip MoneyToText -> ParseMoney, and
//   the result text of every count (also of the count taken straight from the
//   input's bytes) is the plain one, digits by division, with nothing written
//   past its room;
// - the caller's x87 control word and flags come back unchanged, and the
//   result is the same whatever word the caller runs under, including the
//   word with invalid, zero-divide and overflow unmasked (a leaked exception
//   would trap);
// - the scale raises no floating-point exception for any amount;
// - the software extended path gives the x87 unit's results bit for bit:
//   the same verdict, position and count for every text, the same tax for
//   every count (also for counts taken straight from the input's bytes).
//
// Built with -fsanitize=fuzzer it is a libFuzzer target; built plainly with
// ReplayMain.cpp it replays a corpus in the normal test run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "rtl/Exception.h"
#include "rtl/Wide.h"
#include "rtl/X87.h"
#include "tax/Irg2008.h"
#include "tax/Money.h"
#include "tests/support/ExactModel.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text, char separator) {
    std::fprintf(stderr, "FAILED: %s\n  separator '%c', text (%zu bytes):", what, separator, text.size());
    for (char c : text)
        std::fprintf(stderr, " %02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    std::fprintf(stderr, "\n");
    std::abort();
}

#define FUZZ_CHECK(cond, what)                                                                     \
    do {                                                                                           \
        if (!(cond))                                                                               \
            Fail(what, text, separator);                                                           \
    } while (false)

// The result text the plain way: digits by division, the trailing zeros of
// the decimals dropped.
std::string PlainMoneyText(tax::TMoney value, char separator) {
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits;
    for (std::uint64_t whole = magnitude / 10000; digits.empty() || whole != 0; whole /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + whole % 10));
    std::string text = (value < 0 ? "-" : "") + digits;
    std::string decimals;
    for (std::uint64_t f = magnitude % 10000, k = 0; k < 4; ++k, f /= 10)
        decimals.insert(decimals.begin(), static_cast<char>('0' + f % 10));
    while (!decimals.empty() && decimals.back() == '0')
        decimals.pop_back();
    if (!decimals.empty())
        text += separator + decimals;
    return text;
}

void CheckResultText(tax::TMoney value, std::string_view text, char separator) {
    char buffer[tax::kMaxMoneyTextLength + 8];
    std::memset(buffer, '#', sizeof buffer);
    const char* end = tax::MoneyToChars(buffer, value, separator);
    FUZZ_CHECK(std::string_view(buffer, static_cast<std::size_t>(end - buffer)) == PlainMoneyText(value, separator),
               "MoneyToChars differs from the plain result text");
    for (std::size_t i = tax::kMaxMoneyTextLength; i < sizeof buffer; ++i)
        FUZZ_CHECK(buffer[i] == '#', "MoneyToChars wrote past its room");
}

// The x87 words a caller may run under: the Linux default, the window's
// default with three exceptions unmasked, and 53-bit precision rounding down.
constexpr std::uint16_t kCallerWords[] = {0x037F, 0x1332, 0x067F};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What an independent reading of the grammar and, when the text is short
// enough to be exact, of its value says.
struct Expected {
    bool syntaxOk = false;
    std::string digits; // integer and fraction digits, leading zeros dropped
    int fractionDigits = 0;
    int exponent = 0;
    bool negative = false;
    bool exactKnown = false; // value and inRange are meaningful
    bool inRange = false;
    std::int64_t value = 0;
};

Expected Reference(std::string_view text, char separator) {
    Expected e;
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    std::string& digits = e.digits;
    long fraction = 0;
    bool consumed = false;
    auto take = [&](bool isFraction) {
        for (; i < n && IsDigit(text[i]); ++i) {
            consumed = true;
            if (isFraction)
                ++fraction;
            if (!(digits.empty() && text[i] == '0'))
                digits += text[i];
        }
    };
    take(false);
    if (i < n && text[i] == separator) {
        ++i;
        consumed = true;
        take(true);
    }
    if (!consumed)
        return e;
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        for (; i < n && IsDigit(text[i]) && exponent < 500; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return e;
    e.syntaxOk = true;
    e.fractionDigits = static_cast<int>(fraction);
    e.exponent = static_cast<int>(exponent);
    e.negative = negative;

    const long scale = exponent - fraction + 4;
    if (digits.size() > 19 || scale > 27 || scale < -27)
        return e;
    e.exactKnown = true;
    using u128 = rtl::TUInt128;
    u128 mantissa = 0;
    for (char c : digits)
        mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    u128 magnitude = mantissa;
    if (mantissa != 0 && scale > 0) {
        if (scale > 19) { // at least 10^20: far out of range
            e.inRange = false;
            return e;
        }
        for (long k = 0; k < scale; ++k)
            magnitude *= 10;
    } else if (scale < 0) {
        u128 divisor = 1;
        for (long k = 0; k < -scale; ++k)
            divisor *= 10;
        magnitude = mantissa / divisor;
        const u128 rest = mantissa % divisor;
        if (2 * rest > divisor || (2 * rest == divisor && (magnitude & 1) != 0))
            ++magnitude;
    }
    const u128 limit = negative ? (u128{1} << 63) : (u128{1} << 63) - 1;
    e.inRange = magnitude <= limit;
    if (e.inRange)
        e.value = negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(magnitude))
                           : static_cast<std::int64_t>(magnitude);
    return e;
}

void CheckOne(std::string_view text, char separator) {
#if RTL_HAVE_X87
    // Environment: the caller's word and flags come back as they were.
    rtl::x87::ClearFlags();
    const std::uint16_t word = rtl::x87::ControlWord();
#endif
    const tax::ParseResult r = tax::ParseMoney(text, separator);
#if RTL_HAVE_X87
    {
        const tax::ParseResult unit = tax::x87::ParseMoney(text, separator);
        const tax::ParseResult soft = tax::soft::ParseMoney(text, separator);
        FUZZ_CHECK(unit.status == soft.status && unit.value == soft.value && unit.position == soft.position,
                   "the software path and the x87 unit disagree on the text");
        FUZZ_CHECK(r.status == unit.status && r.value == unit.value, "ParseMoney is neither path");
    }
    FUZZ_CHECK(rtl::x87::ControlWord() == word, "ParseMoney changed the control word");
    FUZZ_CHECK(rtl::x87::Flags() == 0, "ParseMoney left exception flags set");

    for (std::uint16_t callerWord : kCallerWords) {
        rtl::x87::ClearFlags();
        rtl::x87::SetControlWord(callerWord);
        const std::uint16_t wordBefore = rtl::x87::ControlWord(); // reserved bit 6 reads as 1
        const tax::ParseResult again = tax::ParseMoney(text, separator);
        const std::uint16_t wordAfter = rtl::x87::ControlWord();
        const std::uint16_t flagsAfter = rtl::x87::Flags();
        rtl::x87::SetControlWord(word);
        FUZZ_CHECK(wordAfter == wordBefore, "ParseMoney did not restore the caller's word");
        FUZZ_CHECK(flagsAfter == 0, "ParseMoney left flags under the caller's word");
        FUZZ_CHECK(again.status == r.status && again.value == r.value,
                   "ParseMoney depends on the caller's control word");
    }
#endif
    FUZZ_CHECK(r.ok() || r.value == 0, "a failed parse carries a count");
    FUZZ_CHECK(r.status != tax::ParseStatus::Syntax || r.position <= text.size(),
               "syntax error position beyond the text");

    // The throwing form agrees with the non-throwing one.
    bool threw = false;
    tax::TMoney thrown = 0;
    try {
        thrown = tax::TextToMoney(text, separator);
    } catch (const rtl::EConvertError& error) {
        threw = true;
        FUZZ_CHECK(error.Message() == tax::ConvertErrorMessage(text), "wrong conversion message");
        const std::string& m = error.Message();
        FUZZ_CHECK(m.size() > text.size() + 1 && m[0] == '\'' && m.compare(1, text.size(), text) == 0 &&
                       m[text.size() + 1] == '\'',
                   "the message does not quote the text exactly");
    }
    FUZZ_CHECK(threw == !r.ok(), "TextToMoney and ParseMoney disagree on validity");
    FUZZ_CHECK(threw || thrown == r.value, "TextToMoney and ParseMoney disagree on the count");

    // An independent reading of the grammar and of short values.
    const Expected expected = Reference(text, separator);
    FUZZ_CHECK(expected.syntaxOk == (r.status != tax::ParseStatus::Syntax),
               "grammar verdict differs from the reference reading");
    if (expected.exactKnown) {
        FUZZ_CHECK(expected.inRange == r.ok(), "range verdict differs from the exact value");
        FUZZ_CHECK(!r.ok() || expected.value == r.value, "count differs from the exact value");
    }

    // The exact model covers scalings below 10^64; keep the digits far from
    // overflowing the extended format, which the model does not watch.
    const int scale = expected.exponent - expected.fractionDigits + 4;
    if (expected.syntaxOk && scale > -64 && scale < 64 && expected.digits.size() <= 4000) {
        const auto modelled =
            model::AmountValue(expected.digits, expected.fractionDigits, expected.exponent, expected.negative);
        FUZZ_CHECK(modelled.has_value() == r.ok(), "validity differs from the exact model");
        FUZZ_CHECK(!modelled || *modelled == r.value, "count differs from the exact model");
    }

    if (!r.ok())
        return;

    // Round trip through the result text.
    char buffer[tax::kMaxMoneyTextLength + 8];
    const char* end = tax::MoneyToChars(buffer, r.value, separator);
    const std::string_view chars(buffer, static_cast<std::size_t>(end - buffer));
    FUZZ_CHECK(chars.size() >= 1 && chars.size() <= tax::kMaxMoneyTextLength, "result text length");
    const std::string shown = tax::MoneyToText(r.value, separator);
    FUZZ_CHECK(shown == chars, "MoneyToText and MoneyToChars differ");
    const tax::ParseResult back = tax::ParseMoney(shown, separator);
    FUZZ_CHECK(back.ok() && back.value == r.value, "round trip MoneyToText -> ParseMoney");
    CheckResultText(r.value, text, separator);

    // The scale: no exception even with three of them unmasked, nothing owed
    // up to 15000, never more than a third of the amount above it.
#if RTL_HAVE_X87
    rtl::x87::ClearFlags();
    rtl::x87::SetControlWord(0x1332);
    const tax::TMoney tax = tax::ComputeIrg2008(r.value);
    rtl::x87::SetControlWord(word);
    constexpr std::uint16_t kErrors = rtl::x87::kInvalid | rtl::x87::kZeroDivide | rtl::x87::kOverflow;
    FUZZ_CHECK((rtl::x87::Flags() & kErrors) == 0, "the scale raised an exception");
    rtl::x87::ClearFlags();
#else
    const tax::TMoney tax = tax::ComputeIrg2008(r.value);
#endif
    constexpr tax::TMoney kThreshold = 150000000;
    FUZZ_CHECK(r.value > kThreshold || tax == 0, "tax owed on 15000 or less");
    FUZZ_CHECK(r.value <= kThreshold || (tax >= 0 && tax <= r.value / 3), "tax out of bounds");
    FUZZ_CHECK(tax == model::Tax(r.value), "tax differs from the exact model");
#if RTL_HAVE_X87
    FUZZ_CHECK(tax::soft::ComputeIrg2008(r.value) == tax::x87::ComputeIrg2008(r.value),
               "the software path and the x87 unit disagree on the tax");
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckOne(text, '.');
    CheckOne(text, ',');
    // Any count at all, from the first eight bytes.
    if (size >= 8) {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < 8; ++i)
            bits = bits << 8 | data[i];
        const auto count = static_cast<tax::TMoney>(bits);
        CheckResultText(count, text.substr(0, 8), ',');
        // Small ones too: every length of integer part, every fraction.
        CheckResultText(static_cast<tax::TMoney>(bits >> (bits % 61)), text.substr(0, 8), '.');
#if RTL_HAVE_X87
        if (tax::soft::ComputeIrg2008(count) != tax::x87::ComputeIrg2008(count))
            Fail("the software path and the x87 unit disagree on the tax of the count in the first eight bytes",
                 text.substr(0, 8), '.');
#endif
    }
    return 0;
}
