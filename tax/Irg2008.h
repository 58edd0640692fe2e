#pragma once
// The I.R.G scale of 2008.
#include <array>

#include "tax/Money.h"

namespace tax {

struct TIrgBracket {
    double lower;      // excluded; whole numbers, exact in every format
    double upper;      // included; ignored for the last bracket
    long double rate;  // the extended value nearest to the decimal rate
    long double base;  // tax at the lower bound
};

// Rates as extended constants (significand x 2^exponent), the nearest values
// to 0.2, 0.12 and 0.3:
//   0.2  = 0xCCCCCCCCCCCCCCCD x 2^-66  (2.7e-21 above)
//   0.12 = 0xF5C28F5C28F5C28F x 2^-67  (2.4e-21 below)
//   0.3  = 0x999999999999999A x 2^-65  (1.1e-20 above)
inline constexpr std::array<TIrgBracket, 4> IrgBrackets2008{{
    {15000.0, 22500.0, 0xCCCCCCCCCCCCCCCDp-66L, 0.0L},
    {22500.0, 28750.0, 0xF5C28F5C28F5C28Fp-67L, 1500.0L},
    {28750.0, 30000.0, 0xCCCCCCCCCCCCCCCDp-66L, 2250.0L},
    {30000.0, 0.0, 0x999999999999999Ap-65L, 2500.0L},
}};

// The tax on an amount. Amounts of 15000 and below owe nothing: 0.
// Every step rounds as the x87 does under a 64-bit significand, round to
// nearest; the last digit of the tax depends on it.
TMoney ComputeIrg2008(TMoney amount) noexcept;

} // namespace tax
