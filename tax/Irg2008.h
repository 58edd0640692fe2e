#pragma once
// The I.R.G scale of 2008.
#include <array>
#include <limits>

#include "rtl/X87.h"
#include "tax/Money.h"
#include "tax/SoftExtended.h"

namespace tax {

struct TIrgBracket {
    double lower;   // excluded; whole numbers, exact in every format
    double upper;   // included; the last bracket's is infinity
    TExtended rate; // the extended value nearest to the decimal rate
    double base;    // tax at the lower bound
};

// Rates as extended constants (significand x 2^exponent), the nearest values
// to 0.2, 0.12 and 0.3:
//   0.2  = 0xCCCCCCCCCCCCCCCD x 2^-66  (2.7e-21 above)
//   0.12 = 0xF5C28F5C28F5C28F x 2^-67  (2.4e-21 below)
//   0.3  = 0x999999999999999A x 2^-65  (1.1e-20 above)
inline constexpr std::array<TIrgBracket, 4> IrgBrackets2008{{
    {15000.0, 22500.0, {0xCCCCCCCCCCCCCCCD, -66}, 0.0},
    {22500.0, 28750.0, {0xF5C28F5C28F5C28F, -67}, 1500.0},
    {28750.0, 30000.0, {0xCCCCCCCCCCCCCCCD, -66}, 2250.0},
    {30000.0, std::numeric_limits<double>::infinity(), {0x999999999999999A, -65}, 2500.0},
}};

// The tax on an amount. Amounts of 15000 and below owe nothing: 0.
// Every step rounds as the x87 does under a 64-bit significand, round to
// nearest; the last digit of the tax depends on it.
TMoney ComputeIrg2008(TMoney amount) noexcept;

// The two ways of the extended steps, by name, for the cross-checks; the
// function above is one of them.
namespace soft {
TMoney ComputeIrg2008(TMoney amount) noexcept;
}
#if RTL_HAVE_X87
namespace x87 {
TMoney ComputeIrg2008(TMoney amount) noexcept;
}
#endif

} // namespace tax
