#pragma once
// Powers of ten for scaling amounts, as the nearest extended values.
//
// The compiler converts each decimal literal with correct rounding (to
// nearest, ties to even, 64-bit significand); 10^0 to 10^27 are exact. The
// tests check every entry against the power computed in big integers.
// Scaling by 10^m multiplies (or divides) by kPow10[m % 32], then by
// kPow10By32[(m / 32) % 16], then by kPow10By512[m / 512].

namespace tax::detail {

inline constexpr long double kPow10[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
inline constexpr long double kPow10By32[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
inline constexpr long double kPow10By512[10] = {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

} // namespace tax::detail

