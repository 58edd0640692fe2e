#include "tax/Irg2008.h"

#include "tax/Arithmetic.h"
#include "tax/Pow10.h"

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

} // namespace

TMoney ComputeIrg2008(TMoney amount) noexcept {
#if IRG_SELECTED_X87
    return Compute<detail::X87Arithmetic>(amount);
#else
    return Compute<tax::detail::SoftArithmetic>(amount);
#endif
}

TMoney soft::ComputeIrg2008(TMoney amount) noexcept { return Compute<tax::detail::SoftArithmetic>(amount); }

#if RTL_HAVE_X87
TMoney x87::ComputeIrg2008(TMoney amount) noexcept { return Compute<detail::X87Arithmetic>(amount); }
#endif

} // namespace tax
