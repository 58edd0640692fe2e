#include "tax/Irg2008.h"

#include <cfloat>

#include "rtl/X87.h"

namespace tax {

namespace {
// A store as a double: the one rounding to 53 bits, to nearest. Where doubles
// are evaluated as doubles (SSE) the conversion is that store; where they may
// stay in x87 registers, only a trip through memory rounds them.
inline double StoreDouble(long double v) noexcept {
#if FLT_EVAL_METHOD == 0
    return static_cast<double>(v);
#else
    volatile double stored = static_cast<double>(v);
    return stored;
#endif
}
} // namespace

// Runs under the process's control word: 64-bit significand, round to nearest.
TMoney ComputeIrg2008(TMoney amount) noexcept {
    // 1. Working amount: divided in extended (rounded to 64 bits), then stored
    //    as a double (rounded again, to 53 bits).
    const long double quotient = static_cast<long double>(amount) / 10000.0L;
    const double x = StoreDouble(quotient);

    // 2. The bracket; bounds belong to the bracket below them.
    const TIrgBracket* bracket = nullptr;
    for (std::size_t i = 0; i + 1 < IrgBrackets2008.size(); ++i) {
        if (x > IrgBrackets2008[i].lower && !(x > IrgBrackets2008[i].upper)) {
            bracket = &IrgBrackets2008[i];
            break;
        }
    }
    if (bracket == nullptr && x > IrgBrackets2008.back().lower)
        bracket = &IrgBrackets2008.back();
    if (bracket == nullptr)
        return 0;

    // 3. Excess over the lower bound, as a double (exact).
    const double d = x - bracket->lower;
    // 4. Product in extended, rounded to 64 bits.
    const long double p = bracket->rate * static_cast<long double>(d);
    // 5. Sum in extended, rounded to 64 bits; the first bracket has no base.
    const long double s = bracket->base == 0.0L ? p : p + bracket->base;
    // 6. The tax as a double.
    const double y = StoreDouble(s);
    // 7. Back to ten-thousandths (exact: 53 + 10 bits).
    const long double t = static_cast<long double>(y) * 10000.0L;
    // 8. To the count, nearest, ties to even.
    return rtl::x87::ToInt64(t);
}

} // namespace tax
