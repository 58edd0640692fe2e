#include "tax/Irg2008.h"

#include "tax/Arithmetic.h"
#include "tax/Pow10.h"

#include <algorithm>
#include <bit>

namespace tax {

namespace {

// The rates and the scale factor in the value type of each arithmetic.
template <class Arithmetic>
struct ScaleConstants {
    static constexpr auto kRates = [] {
        std::array<typename Arithmetic::Value, IrgBrackets2008.size()> r{};
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = Arithmetic::Constant(IrgBrackets2008[i].rate);
        return r;
    }();
    static constexpr auto kTenThousand = Arithmetic::Constant(detail::kPow10[kMoneyDecimals]);
};

// Runs under the process's control word: 64-bit significand, round to nearest.
template <class Arithmetic>
TMoney Compute(TMoney amount) noexcept {
    using C = ScaleConstants<Arithmetic>;
    Arithmetic a;
    // 1. Working amount: divided in extended (rounded to 64 bits), then stored
    //    as a double (rounded again, to 53 bits).
    const double x = a.ToDouble(a.Divide(a.FromInt64(amount), C::kTenThousand));

    // 2. The bracket; bounds belong to the bracket below them, and the last
    //    one has no upper bound.
    std::size_t i = 0;
    while (i < IrgBrackets2008.size() && !(x > IrgBrackets2008[i].lower && !(x > IrgBrackets2008[i].upper)))
        ++i;
    if (i == IrgBrackets2008.size())
        return 0;
    const TIrgBracket& bracket = IrgBrackets2008[i];

    // 3. Excess over the lower bound, as a double (exact).
    const double d = x - bracket.lower;
    // 4. Product in extended, rounded to 64 bits.
    const auto p = a.Multiply(C::kRates[i], a.FromDouble(d));
    // 5. Sum in extended, rounded to 64 bits; the first bracket has no base.
    const auto s = bracket.base == 0.0 ? p : a.Add(p, a.FromDouble(bracket.base));
    // 6. The tax as a double.
    const double y = a.ToDouble(s);
    // 7. Back to ten-thousandths (exact: 53 + 10 bits).
    const auto t = a.Multiply(a.FromDouble(y), C::kTenThousand);
    // 8. To the count, nearest, ties to even.
    return a.ToInt64(t);
}

// The bounds and bases of the table as whole numbers, for the integer steps.
struct TWholeBracket {
    TMoney upperCount; // the upper bound as a count; the last one unused
    std::uint64_t lower;
    std::uint64_t base;
};
constexpr auto kWholeBrackets = [] {
    std::array<TWholeBracket, IrgBrackets2008.size()> w{};
    for (std::size_t i = 0; i < w.size(); ++i) {
        const TIrgBracket& b = IrgBrackets2008[i];
        w[i].upperCount = i + 1 < w.size() ? static_cast<TMoney>(b.upper) * static_cast<TMoney>(detail::PowerOfTen(kMoneyDecimals)) : 0;
        w[i].lower = static_cast<std::uint64_t>(b.lower);
        w[i].base = static_cast<std::uint64_t>(b.base);
    }
    return w;
}();

// A 64-bit significand rounded to 53 bits, to nearest, ties to even, as the
// integer of its top 53 bits (2^53 when the rounding carries): adding just
// under one half of the dropped field, plus the lowest kept bit, carries out
// of that field exactly when the rounding goes up.
[[gnu::always_inline]] inline std::uint64_t RoundOff11(std::uint64_t v) noexcept {
    const std::uint64_t kept = v >> 11;
    return kept + (((v & 0x7FF) + 0x3FF + (kept & 1)) >> 11);
}

// floor(r x 2^64 / 10000) for r below 10000, as r x 2^60 / 625 by a
// multiplication: m = ceil(2^84 / 625) gives the exact quotient of every
// numerator below 2^74, since m x 625 - 2^84 < 2^10.
constexpr soft::u128 kFractionFactor = (soft::u128{1} << 84) / 625 + 1;
[[gnu::always_inline]] constexpr std::uint64_t FractionOfScale(std::uint64_t r) noexcept {
    return static_cast<std::uint64_t>((r * kFractionFactor) >> 24);
}
static_assert([] {
    for (std::uint64_t r = 0; r < 10000; ++r) {
        const auto n = soft::u128{r} << 64;
        if (FractionOfScale(r) != static_cast<std::uint64_t>(n / 10000))
            return false;
    }
    return true;
}());

// The same steps in integers for the software path. For amounts above the
// threshold every value is positive, normal and far inside both formats, and
// the operands are known (a count, 10000, the table), so each step is only the
// rounding it names; the generic operations would test for zeros, infinities
// and subnormal values on every call.
TMoney ComputeSoft(TMoney amount) noexcept {
    using soft::u128;
    using soft::detail::RoundPackNormal;
    constexpr std::uint64_t kScale = detail::PowerOfTen(kMoneyDecimals);
    constexpr TMoney kThreshold = static_cast<TMoney>(IrgBrackets2008[0].lower) * static_cast<TMoney>(kScale);
    // Up to the threshold x is at most its lower bound (the rounding of step 1
    // keeps the order, and the bound is exact): nothing is owed.
    if (amount <= kThreshold)
        return 0;

    // 1. Working amount. The exact quotient as a whole part (at least 15000,
    //    below 2^50) and 64 bits of fraction, the remainder as the sticky bit;
    //    normalised so that its top bit is bit 127, rounded to 64 bits, then
    //    stored as a double.
    const auto count = static_cast<std::uint64_t>(amount);
    const std::uint64_t whole = count / kScale;
    const std::uint64_t r0 = count % kScale;
    const std::uint64_t fraction = FractionOfScale(r0);
    //    r0 x 2^64 / 10000 = r0 x 2^60 / 625: the remainder is below 625, so
    //    it is exact modulo 2^64.
    const bool sticky = (r0 << 60) - fraction * (kScale / 16) != 0;
    const int lz = std::countl_zero(whole); // 14 to 50
    const u128 quotient = (u128{(whole << lz) | (fraction >> (64 - lz))} << 64) | ((fraction << lz) | sticky);
    const TExtended q = RoundPackNormal(false, 63 - lz, quotient);
    //    The store as a double: 11 bits dropped, ties to even. x is kept as
    //    its significand (2^53 after a carry) on the grid of its lowest bit,
    //    2^-39 to 2^-3 for x between 15000 and 2^50.
    const std::uint64_t x = RoundOff11(q.significand);
    const int xExponent = q.exponent + 11;

    // 2. The bracket: the number of upper bounds that x exceeds, x being above
    //    the first lower bound. The bounds are whole numbers and x is far
    //    closer to the amount than 0.0001, so comparing the count with them
    //    decides the same, without waiting for step 1.
    std::size_t i = 0;
    for (std::size_t k = 0; k + 1 < IrgBrackets2008.size(); ++k)
        i += static_cast<std::size_t>(amount > kWholeBrackets[k].upperCount);
    const TIrgBracket& bracket = IrgBrackets2008[i];
    const TWholeBracket& bounds = kWholeBrackets[i];

    // 3. Excess over the lower bound (exact): on x's grid the bound takes
    //    less than 15 + 39 bits, and x is above it.
    const std::uint64_t excess = x - (bounds.lower << -xExponent);
    const int excessShift = std::countl_zero(excess | 1); // the same: excess > 0
    const TExtended d{excess << excessShift, xExponent - excessShift};

    // 4. Product, rounded to 64 bits: two 64-bit significands give a top bit
    //    at 127 or 126.
    const u128 product = u128{bracket.rate.significand} * d.significand;
    const auto shift = static_cast<unsigned>(1 - static_cast<unsigned>(product >> 127));
    const TExtended p =
        RoundPackNormal(false, bracket.rate.exponent + d.exponent + 127 - static_cast<int>(shift), product << shift);

    // 5. Sum, rounded to 64 bits. The base is a whole number below 2^12 and
    //    p lies between 2^-17 and 2^48, so its lowest bit is at most 2^-16:
    //    on that bit's grid the exact sum takes less than 93 bits. The first
    //    bracket's base is 0 and adds nothing.
    const u128 sum = u128{p.significand} + (u128{bounds.base} << -p.exponent);
    //    Its leading zeros: 64 when it is below 2^64 (it is at least 2^63).
    const int lead = std::countl_zero((static_cast<std::uint64_t>(sum >> 64) << 1) | 1) + 1;
    const TExtended s = RoundPackNormal(false, p.exponent + 127 - lead, sum << lead);

    // 6. The tax as a double: 11 bits dropped, ties to even. A carry makes
    //    the significand 2^53, which the steps below take as it is.
    const std::uint64_t y = RoundOff11(s.significand);
    const int yExponent = s.exponent + 11;

    // 7. t = y x 10000 = (y x 625) x 2^(e + 4), exact in 64 bits (y <= 2^53).
    const std::uint64_t t = y * (kScale / 16);
    // 8. To the count, nearest, ties to even. The tax stays below 2^48, so at
    //    least one bit is dropped; a tax below 2^-15 drops all of them and
    //    gives 0 with 63 as with more.
    const int drop = std::clamp(-(yExponent + 4), 1, 63);
    //    Adding just under one half, plus the lowest kept bit, carries into
    //    the kept bits exactly when the rounding goes up; t is below 2^63.
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    return static_cast<TMoney>((t + (half - 1) + ((t >> drop) & 1)) >> drop);
}

} // namespace

TMoney ComputeIrg2008(TMoney amount) noexcept {
#if IRG_SELECTED_X87
    return Compute<detail::X87Arithmetic>(amount);
#else
    return ComputeSoft(amount);
#endif
}

TMoney soft::ComputeIrg2008(TMoney amount) noexcept { return ComputeSoft(amount); }

#if RTL_HAVE_X87
TMoney x87::ComputeIrg2008(TMoney amount) noexcept { return Compute<detail::X87Arithmetic>(amount); }
#endif

} // namespace tax
