#include "tax/Irg2008.h"

#include "tax/Arithmetic.h"
#include "tax/Pow10.h"

#include <algorithm>
#include <bit>

namespace tax {

namespace {

constexpr std::uint64_t kScale = detail::PowerOfTen(kMoneyDecimals);
constexpr auto kScaleCount = static_cast<TMoney>(kScale);
// Up to this count the working amount is at most the first lower bound
// (step 1's roundings keep the order, and the bound is exact): nothing is owed.
constexpr TMoney kThreshold = static_cast<TMoney>(IrgBrackets2008[0].lower) * kScaleCount;
// The upper bounds as counts; the last bracket has none.
constexpr auto kUpperCounts = [] {
    std::array<TMoney, IrgBrackets2008.size() - 1> u{};
    for (std::size_t i = 0; i < u.size(); ++i)
        u[i] = static_cast<TMoney>(IrgBrackets2008[i].upper) * kScaleCount;
    return u;
}();

// Step 2, the bracket of an amount above the threshold: the number of upper
// bounds it exceeds. The bounds are whole numbers and the working amount x is
// far closer to the amount than 0.0001, so the count decides as x would,
// without waiting for step 1 and without a branch to mispredict.
[[gnu::always_inline]] inline std::size_t BracketOf(TMoney amount) noexcept {
    std::size_t i = 0;
    for (const TMoney upper : kUpperCounts)
        i += static_cast<std::size_t>(amount > upper);
    return i;
}

#if RTL_HAVE_X87
// The rates and the scale factor as the unit's values.
constexpr auto kX87Rates = [] {
    std::array<long double, IrgBrackets2008.size()> r{};
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = detail::X87Arithmetic::Constant(IrgBrackets2008[i].rate);
    return r;
}();
constexpr long double kX87TenThousand = detail::X87Arithmetic::Constant(detail::kPow10[kMoneyDecimals]);

// The steps on the x87 unit, under the process's control word: 64-bit
// significand, round to nearest.
TMoney ComputeX87(TMoney amount) noexcept {
    detail::X87Arithmetic a;
    // 1. Working amount: divided in extended (rounded to 64 bits), then stored
    //    as a double (rounded again, to 53 bits).
    const double x = a.ToDouble(a.Divide(a.FromInt64(amount), kX87TenThousand));

    // 2. The bracket; bounds belong to the bracket below them, and the last
    //    one has no upper bound.
    if (amount <= kThreshold)
        return 0;
    const std::size_t i = BracketOf(amount);
    const TIrgBracket& bracket = IrgBrackets2008[i];

    // 3. Excess over the lower bound, as a double (exact).
    const double d = x - bracket.lower;
    // 4. Product in extended, rounded to 64 bits.
    const long double p = a.Multiply(kX87Rates[i], a.FromDouble(d));
    // 5. Sum in extended, rounded to 64 bits; the first bracket has no base.
    const long double s = bracket.base == 0.0 ? p : a.Add(p, a.FromDouble(bracket.base));
    // 6. The tax as a double.
    const double y = a.ToDouble(s);
    // 7. Back to ten-thousandths (exact: 53 + 10 bits).
    const long double t = a.Multiply(a.FromDouble(y), kX87TenThousand);
    // 8. To the count, nearest, ties to even.
    return a.ToInt64(t);
}
#endif

// A 64-bit significand rounded to 53 bits, to nearest, ties to even, as the
// integer of its top 53 bits (2^53 when the rounding carries): adding just
// under one half of the dropped field, plus the lowest kept bit, carries out
// of that field exactly when the rounding goes up.
[[gnu::always_inline]] inline std::uint64_t RoundOff11(std::uint64_t v) noexcept {
    const std::uint64_t kept = v >> 11;
    return kept + (((v & 0x7FF) + 0x3FF + (kept & 1)) >> 11);
}

// Whether kept goes up by one when rest, the bits dropped below it read as a
// fraction of 2^64, is rounded off to nearest, ties to even: the same carry,
// out of a whole word.
[[gnu::always_inline]] inline std::uint64_t RoundsUp(std::uint64_t kept, std::uint64_t rest) noexcept {
    const std::uint64_t sum = rest + ((std::uint64_t{1} << 63) - 1 + (kept & 1));
    return static_cast<std::uint64_t>(sum < rest);
}

// r x 2^64 / 10000 for r below 10000, by one multiplication, rounded down
// and less than 3 below the exact quotient: m = floor(2^77 / 10000) is less
// than 1 below 2^77 / 10000, which r x 2^-13 (below 2) scales.
constexpr std::uint64_t kFractionFactor = static_cast<std::uint64_t>((soft::u128{1} << 77) / 10000);
[[gnu::always_inline]] constexpr std::uint64_t FractionOfScale(std::uint64_t r) noexcept {
    return static_cast<std::uint64_t>((soft::u128{r} * kFractionFactor) >> 13);
}
static_assert([] {
    for (std::uint64_t r = 0; r < 10000; ++r) {
        const auto exact = static_cast<std::uint64_t>((soft::u128{r} << 64) / 10000);
        if (exact - FractionOfScale(r) > 2)
            return false;
    }
    return true;
}());
// The top 14 bits of a fraction are never all ones (9999 / 10000 is below
// 1 - 2^-14): rounding a whole part and a fraction to 64 bits never carries
// out of the word.
static_assert(FractionOfScale(9999) >> 50 != 0x3FFF);

// What the integer steps need of each bracket.
struct TBracketSteps {
    std::uint64_t lower;  // a whole number below 2^15
    std::uint64_t rate;   // the rate's significand
    std::uint64_t base;   // a whole number below 2^12
    int baseShift;        // less b: where the base lands in the sum's high word
    int dropFromTwoPower; // less b and j: the bits the last step drops
};
constexpr auto kSteps = [] {
    std::array<TBracketSteps, IrgBrackets2008.size()> w{};
    for (std::size_t i = 0; i < w.size(); ++i) {
        const TIrgBracket& b = IrgBrackets2008[i];
        w[i].lower = static_cast<std::uint64_t>(b.lower);
        w[i].rate = b.rate.significand;
        w[i].base = static_cast<std::uint64_t>(b.base);
        // The product of step 4 lies on the grid 2^(e + b - 54), e the rate's
        // exponent: the base is base x 2^(54 - b - e) there, at least 2^69.
        w[i].baseShift = 54 - 64 - b.rate.exponent;
        // The tax, y x 2^(j + 11) on that grid, times 10000 = 625 x 2^4, is
        // (y x 625) x 2^-(39 - e - b - j).
        w[i].dropFromTwoPower = 39 - b.rate.exponent;
    }
    return w;
}();

// The same steps in integers for the software path. For amounts above the
// threshold every value is positive, normal and far inside both formats, and
// the operands are known (a count, 10000, the table), so each step is only the
// rounding it names, at a position found once, on two 64-bit words; the
// generic operations would test for zeros, infinities and subnormal values and
// normalise on every call.
TMoney ComputeSoft(TMoney amount) noexcept {
    using soft::u128;
    if (amount <= kThreshold)
        return 0;

    // 1. Working amount. The quotient is a whole part of b bits (at least
    //    15000, below 2^50) and 64 bits of fraction; rounded to its top 64
    //    bits, then to 53 for the store as a double.
    //    On the grid of the last kept bit the exact quotient is
    //    count x 2^(60 - b) / 625: what is dropped is m / 625 for a whole m,
    //    never a tie, and at least 2^b / 1250 > 13 units of 2^-64 away from
    //    one. The fraction, less than 3 units short, rounds the same way.
    const auto count = static_cast<std::uint64_t>(amount);
    const std::uint64_t whole = count / kScale;
    const std::uint64_t fraction = FractionOfScale(count % kScale);
    const int lz = std::countl_zero(whole); // 14 to 50
    const int b = 64 - lz;
    const std::uint64_t q = ((whole << lz) | (fraction >> b)) + ((fraction >> (b - 1)) & 1);
    //    x on the grid 2^(b - 53); 2^53 after a carry.
    const std::uint64_t x = RoundOff11(q);

    // 2. The bracket.
    const TBracketSteps& s = kSteps[BracketOf(amount)];

    // 3. Excess over the lower bound (exact), on x's grid: the bound takes
    //    less than 15 + 39 bits there, and x is above it.
    const std::uint64_t excess = x - (s.lower << (53 - b));

    // 4. Product, rounded to 64 bits. With the excess doubled it is at least
    //    2^64 (the rate's top bit is set) and below 2^119: the high word's k
    //    bits (1 to 55) say how many low bits are dropped.
    const u128 product = u128{s.rate} * (excess << 1);
    auto high = static_cast<std::uint64_t>(product >> 64);
    auto low = static_cast<std::uint64_t>(product);
    const int k = 64 - std::countl_zero(high | 1); // high >= 1
    const std::uint64_t dropped = (std::uint64_t{1} << k) - 1;
    const std::uint64_t rounded = low + (dropped >> 1) + ((low >> k) & 1);
    high += static_cast<std::uint64_t>(rounded < low);
    low = rounded & ~dropped;

    // 5. Sum, rounded to 64 bits. On the product's grid the base falls in the
    //    high word, below 2^55 there, and the sum is below 2^121: the high
    //    word's j bits (1 to 57) say how many low bits are dropped. The first
    //    bracket's base is 0.
    high += s.base << (s.baseShift - b);
    const int j = 64 - std::countl_zero(high | 1); // high >= 1
    std::uint64_t sum = (high << (64 - j)) | (low >> j);
    sum += RoundsUp(sum, low << (64 - j));
    //    A carry out of all ones makes 2^64, which rounds to 53 bits as all
    //    ones does: both give 2^53.
    sum -= static_cast<std::uint64_t>(sum == 0);

    // 6. The tax as a double: 11 bits dropped, ties to even (2^53 after a
    //    carry, which the steps below take as it is).
    const std::uint64_t y = RoundOff11(sum);

    // 7. t = y x 10000 = (y x 625) x 2^4, exact in 64 bits (y <= 2^53).
    const std::uint64_t t = y * (kScale / 16);
    // 8. To the count, nearest, ties to even. The tax is at most about
    //    0.3 x 2^63 ten-thousandths, less than t's least value 625 x 2^52, so
    //    at least one bit is dropped; past 63 bits the count is below one half
    //    (t < 2^63).
    const int drop = std::max(s.dropFromTwoPower - b - j, 1);
    if (drop > 63) [[unlikely]]
        return 0;
    //    Adding just under one half, plus the lowest kept bit, carries into
    //    the kept bits exactly when the rounding goes up; t is below 2^63.
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    return static_cast<TMoney>((t + (half - 1) + ((t >> drop) & 1)) >> drop);
}

} // namespace

TMoney ComputeIrg2008(TMoney amount) noexcept {
#if IRG_SELECTED_X87
    return ComputeX87(amount);
#else
    return ComputeSoft(amount);
#endif
}

TMoney soft::ComputeIrg2008(TMoney amount) noexcept { return ComputeSoft(amount); }

#if RTL_HAVE_X87
TMoney x87::ComputeIrg2008(TMoney amount) noexcept { return ComputeX87(amount); }
#endif

} // namespace tax
