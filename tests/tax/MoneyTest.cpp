/*
 * Checks the conversion between amount texts and TMoney counts, where 10000 counts make one unit,
 * and the tables of powers of ten behind it. Fixed tables pin down the grammar, the error message
 * and the error positions. Random texts are then judged by a second source: the integer model, or,
 * where RTL_HAVE_X87 is set, the software parser set against the x87 one. The writer is compared
 * with a plain snprintf version and its texts are fed back through the parser. Control word and
 * flags of the x87 unit outlive a test, so the test that changes them restores them before it
 * asserts.
 */
#include "tax/Money.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ExactModel.h"
#include "rtl/Exception.h"
#include "rtl/X87.h"
#include "tax/Pow10.h"

namespace {

using tax::MoneyToText;
using tax::ParseMoney;
using tax::ParseStatus;
using tax::TextToMoney;
using tax::TMoney;

// Rewrites a text written with the full stop for another separator.
std::string WithSeparator(std::string text, char separator) {
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

using namespace std::string_view_literals;

// One text the parser must take and the exact count it must give. The text is a string_view, not a
// C string, so that a row can carry bytes after a NUL.
struct Accepted {
    std::string_view text; // with the full stop
    // In ten-thousandths of a unit: "1500.5" is 15005000.
    TMoney count;
};

// An exponent mark without digits counts as exponent 0, and a lone separator is zero. "2.5e-4"
// scales to 2.5 counts, a tie that goes to the even 2, while "0.00015" scales to 1.5 and also
// gives 2. "1e14" becomes 10^18 counts, which still fits in 64 bits.
constexpr Accepted kAccepted[] = {
    {"1500", 15000000},
    {"1500.5", 15005000},
    {"00012", 120000},
    {"  12  ", 120000},
    {"+7", 70000},
    {"-7", -70000},
    {".5", 5000},
    {"5.", 50000},
    {".", 0},
    {"-.", 0},
    {"+.", 0},
    {"0", 0},
    {"0.00", 0},
    {"1e3", 10000000},
    {"1E+3", 10000000},
    {"2.5e-4", 2},
    {"1e", 10000},
    {"1e+", 10000},
    {"1e-", 10000},
    {"1e14", 1000000000000000000},
    {"1e-500", 0},
    {"0e500", 0},
    {"0e1000", 0},
    {"922337203685477.5807", INT64_MAX},
    {"-922337203685477.5808", INT64_MIN},
    // The fifth decimal decides at the fourth, ties to even.
    {"0.00005", 0},
    {"0.00015", 2},
    {"0.00025", 2},
    {"1.00005", 10000},
    {"1.000051", 10001},
    // More than 19 digits: fine while the scaled value is in range.
    {"0.000000000000000000000000000001", 0},
    {"12345678901234567890123e-18", 123456789},
    {"1.5e3 ", 15000000},
    {"7\0garbage"sv, 70000}, // a NUL ends the text
};

TEST(TextToMoney, AcceptsTheGrammarWithEitherSeparator) {
    for (const char separator : {'.', ','}) {
        for (const Accepted& a : kAccepted) {
            // Built from the view with its full length, so the bytes after the NUL in the last row
            // reach the parser too.
            const std::string text = WithSeparator(std::string(a.text), separator);
            SCOPED_TRACE("'" + text + "' separator " + separator);
            EXPECT_EQ(TextToMoney(text, separator), a.count);
        }
    }
}

// Syntax errors and values out of range stand together, since TextToMoney reports both with the
// same exception. Leading and trailing spaces are skipped but tabs are not. "1e15" fails because
// it scales to 10^19 counts, above 2^63 - 1 (about 9.22 * 10^18). "0e5000" is refused although its
// digits are zero, whereas "0e1000" is accepted above.
constexpr const char* kRejected[] = {
    "",
    "   ",
    "+",
    "-",
    "- 5",
    "+-5",
    "1 500",
    "12a",
    "a12",
    "1.2.3",
    "E5",
    "e",
    "\t5",
    "5\t",
    "\xc2\xa0" "5", // non-breaking space
    "922337203685477.5808",
    "-922337203685477.5809",
    "1e15",
    "1e499",
    "0e5000",
    "1e5000",
    "0x10",
    "١٢", // digits of another script
};

TEST(TextToMoney, RejectsWithTheMessageQuotingTheTextExactly) {
    for (const char separator : {'.', ','}) {
        for (const char* raw : kRejected) {
            // The message must quote this rewritten text, so the expected string below is built
            // from it and not from the table row. Surrounding blanks stay in the quote.
            const std::string text = WithSeparator(raw, separator);
            SCOPED_TRACE("'" + text + "' separator " + separator);
            try {
                TextToMoney(text, separator);
                // Records the failure without leaving the loop, so the remaining rows still run.
                ADD_FAILURE() << "accepted";
            } catch (const rtl::EConvertError& e) {
                EXPECT_EQ(e.Message(), "'" + text + "' n'est pas une valeur en virgule flottante correcte");
                EXPECT_STREQ(e.ClassName(), "EConvertError");
            }
        }
    }
}

// With the comma chosen, a full stop is as wrong as a letter, and the other way round; neither is
// taken as a thousands mark.
TEST(TextToMoney, TheOtherSeparatorIsAnOrdinaryCharacter) {
    EXPECT_THROW(TextToMoney("0.00", ','), rtl::EConvertError);
    EXPECT_THROW(TextToMoney("1,500", '.'), rtl::EConvertError);
    EXPECT_EQ(TextToMoney("0,00", ','), 0);
    EXPECT_EQ(TextToMoney("1500,5", ','), 15005000);
    EXPECT_EQ(TextToMoney("1,5e3", ','), 15000000);
    EXPECT_EQ(TextToMoney("0", ','), 0);
}

TEST(TextToMoney, MessageIsDataNotAFormat) {
    // Had the text been used as a printf format, "%%" would shrink to "%" and "%s" would look for
    // an argument, so comparing the whole message exposes it.
    const std::string text = "%s%n%d %% {} \\";
    try {
        TextToMoney(text, '.');
        FAIL();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'%s%n%d %% {} \\' n'est pas une valeur en virgule flottante correcte");
    }
    const std::string huge(100000, '9'); // 10^100000: overflows the extended format
    try {
        TextToMoney(huge + "a", '.');
        FAIL();
    } catch (const rtl::EConvertError& e) {
        // The 3 stands for the two quotes and the final "a"; the sum shows that a text of 100001
        // bytes is quoted without being cut.
        EXPECT_EQ(e.Message().size(), huge.size() + 3 + std::string(" n'est pas une valeur en virgule flottante correcte").size());
    }
}

// For a syntax error the position is the zero-based offset of the first character that cannot be
// accepted: in "  - 5" that is 3, the space after the minus, and in "0e5000" it is 5, the fourth
// exponent digit. The other failures concern the value as a whole and leave the position at 0.
TEST(ParseMoney, SaysWhyAndWhere) {
    struct Row {
        const char* text;
        ParseStatus status;
        std::size_t position;
    };
    const Row rows[] = {
        {"12a", ParseStatus::Syntax, 2},
        {"  - 5", ParseStatus::Syntax, 3},
        {"", ParseStatus::Syntax, 0},
        {"1.2.3", ParseStatus::Syntax, 3},
        {"0e5000", ParseStatus::Syntax, 5},
        {"1e15", ParseStatus::OutOfRange, 0},
        {"-922337203685477.5809", ParseStatus::OutOfRange, 0},
        {"1e4999", ParseStatus::Overflow, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const tax::ParseResult result = ParseMoney(r.text, '.');
        EXPECT_EQ(result.status, r.status);
        EXPECT_EQ(result.position, r.position);
    }
}

TEST(ParseMoney, DigitsBeyondTheExtendedRangeOverflowEvenWhenScaledBack) {
    // 10^4999 passes 1.19e4932 while the digits are read, although the point
    // or the exponent would bring the value back to 1.
    const std::string big = "1" + std::string(4999, '0');
    // The 5000 digits after the point are gathered as one large number before any scaling, so the
    // leading "0." does not help.
    EXPECT_EQ(ParseMoney("0." + big, '.').status, ParseStatus::Overflow);
    EXPECT_EQ(ParseMoney(big + "e-4999", '.').status, ParseStatus::Overflow);
    // 10^4899 still fits, and comes back to 1.
    EXPECT_EQ(ParseMoney("1" + std::string(4899, '0') + "e-4899", '.').value, 10000);
    // Scalings of 10^-5120 and below give 0 without dividing.
    EXPECT_EQ(ParseMoney("0." + std::string(5200, '0') + "1", '.').value, 0);
    // The point is followed by 404 digits, so the exponent 403 leaves 10^-1, or 1000 counts.
    // Neither the long run of zeros nor the large exponent may be judged alone; only their sum
    // sets the scaling.
    EXPECT_EQ(ParseMoney("0.000" + std::string(400, '0') + "1e403", '.').value, 1000);
}

// A count and its expected text with each separator, both written out so that the comma form does
// not depend on WithSeparator.
struct Shown {
    TMoney count;
    const char* point;
    const char* comma;
};

// Trailing zeros of the fraction are dropped and a whole amount gets no separator, but zeros just
// after the separator must stay: 100 is "0.01".
constexpr Shown kShown[] = {
    {0, "0", "0"},
    {1, "0.0001", "0,0001"},
    {100, "0.01", "0,01"},
    {12345, "1.2345", "1,2345"},
    {15000000, "1500", "1500"},
    {15005000, "1500.5", "1500,5"},
    {1234567890, "123456.789", "123456,789"},
    {-22500, "-2.25", "-2,25"},
    {-1, "-0.0001", "-0,0001"},
    {INT64_MAX, "922337203685477.5807", "922337203685477,5807"},
    {INT64_MIN, "-922337203685477.5808", "-922337203685477,5808"},
};

TEST(MoneyToText, WritesTheShortestTextWithAllDecimals) {
    for (const Shown& s : kShown) {
        SCOPED_TRACE(s.count);
        EXPECT_EQ(MoneyToText(s.count, '.'), s.point);
        EXPECT_EQ(MoneyToText(s.count, ','), s.comma);
    }
    // The lowest count has the longest text: a sign, 15 digits, the separator and 4 decimals make
    // 21 characters. Buffers are sized by this constant, so it must match exactly.
    EXPECT_EQ(MoneyToText(INT64_MIN, '.').size(), tax::kMaxMoneyTextLength);
}

// Every fraction with integer parts of every length (each side of each power
// of ten, and of the eight digits written at a time), both signs, against
// the text written the plain way; nothing is written past the room.
TEST(MoneyToText, EveryFractionAndLengthIsThePlainText) {
    // The reference writer: slow and simple, sharing no code with the one under test.
    auto plain = [](TMoney value) {
        // Negated as unsigned, because INT64_MIN has no positive counterpart in 64 signed bits;
        // here it gives 2^63.
        const std::uint64_t magnitude =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        char text[48];
        int n = std::snprintf(text, sizeof text, "%s%llu", value < 0 ? "-" : "",
                              static_cast<unsigned long long>(magnitude / 10000));
        char decimals[8];
        std::snprintf(decimals, sizeof decimals, "%04u", static_cast<unsigned>(magnitude % 10000));
        // Counts the decimals left after trailing zeros go: a fraction of 500 is "0500", so 3 are
        // kept and ",050" is written. At 0 the separator is left out as well.
        int kept = 4;
        while (kept != 0 && decimals[kept - 1] == '0')
            --kept;
        if (kept != 0)
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ",%.*s", kept, decimals);
        return std::string(text, static_cast<std::size_t>(n));
    };
    // Zero and the last two whole parts the range allows; the loop adds the neighbours of each
    // power of ten up to 10^14, so whole parts of 1 to 15 digits all occur.
    std::vector<std::uint64_t> wholes = {0, 922337203685476, 922337203685477};
    for (std::uint64_t p = 10; p <= 100000000000000; p *= 10)
        for (const std::uint64_t w : {p - 1, p, p + 1})
            wholes.push_back(w);
    std::vector<TMoney> counts = {INT64_MIN, INT64_MAX};
    // The last whole part only goes up to the fraction 5807, which is INT64_MAX itself; one more
    // would overflow the signed sum.
    for (const std::uint64_t w : wholes)
        for (TMoney f = 0; f < 10000; ++f)
            if (w < 922337203685477 || f <= 5807)
                counts.push_back(static_cast<TMoney>(w * 10000) + f);
    // The 8 extra bytes act as a fence behind the room the writer is promised.
    char out[tax::kMaxMoneyTextLength + 8];
    for (const TMoney count : counts) {
        // INT64_MIN cannot be negated without overflow, so it is simply tried twice.
        for (const TMoney value : {count, count == INT64_MIN ? count : -count}) {
            // Refilled for every value, so that a stray byte is blamed on the call that wrote it.
            std::fill(std::begin(out), std::end(out), '#');
            // MoneyToChars returns the end of what it wrote and the length comes from that
            // pointer; the text is not read up to a NUL.
            const std::string_view text(out, static_cast<std::size_t>(tax::MoneyToChars(out, value, ',') - out));
            // Stops at the first difference, since one fault could otherwise be reported for
            // hundreds of thousands of values.
            ASSERT_EQ(text, plain(value));
            ASSERT_EQ(std::string_view(out + tax::kMaxMoneyTextLength, 8), "########") << value;
        }
    }
}

TEST(MoneyToText, RoundTripsThroughTextToMoney) {
    // A fixed seed gives the same engine output on each run, so a failure can be repeated.
    std::mt19937_64 rng(4);
    std::vector<TMoney> counts = {INT64_MIN, INT64_MIN + 1, INT64_MAX, INT64_MAX - 1, 0, 1, -1, 9999, 10000};
    for (int i = 0; i < 100000; ++i) {
        const int bits = std::uniform_int_distribution<int>(0, 63)(rng);
        const auto magnitude = static_cast<TMoney>(rng() >> (64 - bits) >> 1);
        counts.push_back((rng() & 1) != 0 ? magnitude : -magnitude);
    }
    for (const TMoney count : counts) {
        for (const char separator : {'.', ','}) {
            const std::string text = MoneyToText(count, separator);
            // Writing must lose nothing: the text read back with the same separator has to give
            // the identical count, both ends of the range included.
            ASSERT_EQ(TextToMoney(text, separator), count) << text;
        }
    }
}

// A random amount text with its parts, for the exact model.
struct RandomText {
    std::string text;
    // Integer and fraction digits in order, without the separator, as the model expects them.
    std::string digits;
    int fractionDigits = 0;
    int exponent = 0;
    bool negative = false;
};

// Draws only texts the grammar accepts and notes their parts along the way, so that the model
// needs no parser of its own. Whatever the parser refuses here can only be due to the size of the
// value.
RandomText DrawText(std::mt19937_64& rng, char separator) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    RandomText r;
    const int integerDigits = pick(0, 24);
    r.fractionDigits = pick(0, 24);
    // Forced when there are fraction digits, and also when there are no digits at all, because a
    // lone separator is a valid zero while an empty text is an error. Otherwise one text in four
    // gets a bare trailing separator, as in "5.".
    const bool hasSeparator = r.fractionDigits > 0 || integerDigits == 0 || pick(0, 3) == 0;
    auto digits = [&](int n) {
        std::string s;
        // In a quarter of the runs the first half of the digits are zeros, so that long texts with
        // small values occur too.
        const bool leadingZeros = pick(0, 3) == 0;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + (leadingZeros && i < n / 2 ? 0 : pick(0, 9)));
        return s;
    };
    const std::string whole = digits(integerDigits);
    const std::string fraction = digits(r.fractionDigits);
    r.digits = whole + fraction;
    r.text.append(static_cast<std::size_t>(pick(0, 2)), ' ');
    // 0 writes no sign, 1 a plus and 2 a minus.
    const int sign = pick(0, 2);
    r.negative = sign == 2;
    if (sign != 0)
        r.text += r.negative ? '-' : '+';
    r.text += whole;
    if (hasSeparator)
        r.text += separator;
    r.text += fraction;
    if (pick(0, 2) == 0) {
        // Keep the scaling 4 + exponent - fraction digits within (-64, 64).
        r.exponent = pick(r.fractionDigits - 67, r.fractionDigits + 59);
        r.text += pick(0, 1) != 0 ? 'e' : 'E';
        if (r.exponent < 0)
            r.text += '-';
        else if (pick(0, 1) != 0)
            r.text += '+';
        // The sign is already written, so only the magnitude follows.
        r.text += std::to_string(r.exponent < 0 ? -r.exponent : r.exponent);
    }
    r.text.append(static_cast<std::size_t>(pick(0, 2)), ' ');
    return r;
}

TEST(ParseMoney, AgreesWithTheExactModelOnRandomTexts) {
    std::mt19937_64 rng(1500);
    int mismatches = 0;
    // Gives up after 10 mismatches, which are enough to see a pattern.
    for (int i = 0; i < 200000 && mismatches < 10; ++i) {
        const char separator = (i & 1) != 0 ? ',' : '.';
        const RandomText r = DrawText(rng, separator);
        const auto expected = model::AmountValue(r.digits, r.fractionDigits, r.exponent, r.negative);
        const tax::ParseResult actual = ParseMoney(r.text, separator);
        // The model's empty result can only mean a count out of range here, because DrawText keeps
        // the scaling within what the model covers. The parser must then say OutOfRange and not
        // merely fail.
        const bool agree = expected ? (actual.ok() && actual.value == *expected)
                                    : actual.status == ParseStatus::OutOfRange;
        if (!agree) {
            ++mismatches;
            ADD_FAILURE() << "'" << r.text << "': x87 " << (actual.ok() ? std::to_string(actual.value) : "error")
                          << ", model " << (expected ? std::to_string(*expected) : "error");
        }
    }
}

#if RTL_HAVE_X87
// Texts of every kind for the two paths: short amounts (the exact-integer
// path), the fifth-decimal ties, long digit strings (the rounding path),
// exponents over their whole range, values near the ends of the count's
// range, digits near the top of the extended format, long fractions of
// zeros, and broken texts.
std::string DrawAnyText(std::mt19937_64& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto digits = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>('0' + pick(0, 9));
        return s;
    };
    // Writes a negative exponent with its minus and the others with or without a plus, after
    // either form of the letter.
    auto exponent = [&](int lo, int hi) {
        const int x = pick(lo, hi);
        return std::string(pick(0, 1) != 0 ? "e" : "E") + (x < 0 ? "-" : pick(0, 1) != 0 ? "+" : "") +
               std::to_string(x < 0 ? -x : x);
    };
    std::string t = pick(0, 3) == 0 ? "-" : "";
    // The number of labels on a case is its weight in 20: plain amounts take four shares, most of
    // the extreme kinds one.
    switch (pick(0, 19)) {
    case 0:
    case 1:
    case 2:
    case 3: // payroll amounts
        t += digits(pick(1, 15)) + (pick(0, 1) != 0 ? "." + digits(pick(0, 4)) : "");
        break;
    case 4:
    case 5: // a fifth decimal, and digits after it
        t += digits(pick(0, 15)) + "." + digits(4) + "5" + (pick(0, 1) != 0 ? digits(pick(0, 20)) : "");
        break;
    case 6:
    case 7:
    case 8:
    case 9: { // 20 to 60 digits, the point anywhere, a moderate exponent
        std::string d = digits(pick(20, 60));
        // The position may be 0 or the full length, so the point can also lead or trail.
        d.insert(static_cast<std::size_t>(pick(0, static_cast<int>(d.size()))), ".");
        t += d + (pick(0, 1) != 0 ? exponent(-60, 60) : "");
        break;
    }
    case 10:
    case 11:
    case 12: // any exponent
        t += digits(pick(1, 30)) + (pick(0, 1) != 0 ? "." + digits(pick(0, 30)) : "") + exponent(-4999, 4999);
        break;
    case 13:
    case 14: // near the ends of the count's range
        // The 14 fixed digits plus one drawn digit give 922337203685470 to 922337203685479, on
        // both sides of the limit 922337203685477.5807. With none, two or three drawn digits the
        // value lies clearly inside or outside, unless an exponent shifts it.
        t += "92233720368547" + digits(pick(0, 3)) + "." + digits(pick(0, 30)) + (pick(0, 3) == 0 ? exponent(-3, 3) : "");
        break;
    case 15: // long fractions of zeros: scalings to 10^-5120 and beyond
        t += "0." + std::string(static_cast<std::size_t>(pick(0, 5300)), '0') + digits(pick(1, 25)) +
             (pick(0, 1) != 0 ? exponent(-500, 4999) : "");
        break;
    case 16: // digits around the top of the extended format (about 1.19e4932)
        // Texts of thousands of digits are slow to read, so only one in a hundred of this case is
        // of that kind; the rest reach the same size through the exponent.
        if (pick(0, 99) == 0) {
            std::string d = "1" + digits(pick(4925, 4935));
            d.insert(static_cast<std::size_t>(pick(0, static_cast<int>(d.size()))), ".");
            t += d + exponent(-4999, 0);
        } else {
            t += digits(pick(1, 5)) + exponent(4900, 4999);
        }
        break;
    case 17: // near the tiny end
        t += digits(pick(1, 30)) + exponent(-4999, -4900);
        break;
    case 18: // broken
        // Index 8 is the literal's closing NUL, so a text may also end early there. Not every
        // result is an error: a point or an "e" between digits makes a valid amount.
        t += digits(pick(0, 5)) + std::string(1, "a.e+- \t,"[pick(0, 8)]) + digits(pick(0, 5));
        break;
    default: // zeros, large and small
        t += std::string(static_cast<std::size_t>(pick(1, 40)), '0') + exponent(-4999, 4999);
        break;
    }
    return t;
}

// Both parsers get the same text and must agree in status, value and position, on failures too.
TEST(ParseMoney, TheSoftwarePathAgreesWithTheUnitOnRandomTexts) {
    std::mt19937_64 rng(4932);
    long cases = 0;
    long disagreements = 0;
    // Indexed by the numeric value of ParseStatus, so the order of the enumerators must match the
    // labels printed below.
    long byStatus[4] = {};
    for (int i = 0; i < 3000000 && disagreements < 10; ++i) {
        const std::string text = DrawAnyText(rng);
        const tax::ParseResult unit = tax::x87::ParseMoney(text, '.');
        const tax::ParseResult soft = tax::soft::ParseMoney(text, '.');
        ++cases;
        ++byStatus[static_cast<int>(unit.status)];
        if (unit.status != soft.status || unit.value != soft.value || unit.position != soft.position) {
            ++disagreements;
            // Cut to 200 characters because a text can run to more than 5000; the full size is
            // printed beside it.
            ADD_FAILURE() << "'" << text.substr(0, 200) << "' (" << text.size() << " bytes): unit "
                          << static_cast<int>(unit.status) << " " << unit.value << ", software "
                          << static_cast<int>(soft.status) << " " << soft.value;
        }
    }
    std::printf("texts: %ld cases (%ld amounts, %ld syntax errors, %ld out of range, %ld overflows), "
                "%ld disagreements\n",
                cases, byStatus[0], byStatus[1], byStatus[2], byStatus[3], disagreements);
    EXPECT_EQ(disagreements, 0);
    for (const long n : byStatus)
        EXPECT_GT(n, 1000); // the texts reach every outcome
}

// The caller's control word and sticky flags survive every call.
TEST(ParseMoney, LeavesTheCallersFloatingPointStateAlone) {
    // Taken before the first change, so that the surrounding setting can be put back after every
    // call.
    const std::uint16_t saved = rtl::x87::ControlWord();
    struct Caller {
        const char* name;
        // The low six bits are set in both words, which masks all x87 exceptions: flags can be
        // raised without a trap.
        std::uint16_t word;  // 53-bit precision, round down; 24-bit, toward zero
        std::uint16_t flags;
    };
    const Caller callers[] = {{"double precision, down", 0x027F | 0x0400, 0},
                              {"single precision, toward zero, flags set", 0x007F | 0x0C00,
                               rtl::x87::kPrecision | rtl::x87::kUnderflow}};
    for (const Caller& c : callers) {
        SCOPED_TRACE(c.name);
        // One text for each way out of the parser, plus a tie and a value that vanishes to 0, so
        // that an early return which skips the restoring would show.
        for (const char* text : {"30000.0005", "12a", "1e4999", "1e15", "0.00015", "1e-500"}) {
            SCOPED_TRACE(text);
            rtl::x87::SetControlWord(c.word);
            rtl::x87::SetFlags(c.flags);
            const tax::ParseResult r = ParseMoney(text, '.');
            // Word and flags are read straight after the call, before any other code can touch the
            // unit.
            const std::uint16_t wordAfter = rtl::x87::ControlWord();
            const std::uint16_t flagsAfter = rtl::x87::Flags();
            // Put back before the checks, so that a failing one does not report, or leave the
            // test, under the caller's unusual setting.
            rtl::x87::SetControlWord(saved);
            rtl::x87::ClearFlags();
            EXPECT_EQ(wordAfter, c.word);
            EXPECT_EQ(flagsAfter, c.flags);
            // The result does not depend on the caller's precision or rounding.
            rtl::x87::SetControlWord(saved);
            EXPECT_EQ(r.ok(), ParseMoney(text, '.').ok());
            EXPECT_EQ(r.value, ParseMoney(text, '.').value);
        }
    }
    // The comparisons above only show that two results are equal; this one ties them to a known
    // number.
    EXPECT_EQ(ParseMoney("30000.0005", '.').value, 300000005);
}

#endif

// The expected values come from big-integer powers rounded once, so an error in a table cannot
// hide behind the same floating-point steps.
TEST(Pow10, TablesHoldTheNearestExtendedValues) {
    auto check = [](const tax::TExtended& actual, int k) {
        SCOPED_TRACE("10^" + std::to_string(k));
        model::Float expected = model::PowerOfTenRounded(k);
        // The model leaves short numbers unshifted, while the tables keep the top bit of the
        // significand set. Shifting left and lowering the exponent keeps the value: 10^0 goes from
        // 1 * 2^0 to 2^63 * 2^-63.
        while (model::BitLength(expected.m) < 64) {
            expected.m <<= 1;
            --expected.e;
        }
        EXPECT_EQ(actual.significand, static_cast<std::uint64_t>(expected.m));
        EXPECT_EQ(actual.exponent, expected.e);
        EXPECT_FALSE(actual.negative);
    };
    // The tables step by 1, 32 and 512, so one entry of each reaches any power up to 4608 + 480 +
    // 31 = 5119; 4999, for instance, is 9 * 512 + 12 * 32 + 7.
    for (int k = 0; k < 32; ++k)
        check(tax::detail::kPow10[k], k);
    for (int k = 0; k < 16; ++k)
        check(tax::detail::kPow10By32[k], 32 * k);
    for (int k = 0; k < 10; ++k)
        check(tax::detail::kPow10By512[k], 512 * k);
}

} // namespace
