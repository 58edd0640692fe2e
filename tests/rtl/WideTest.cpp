/*
 * Checks the 128-bit integers built from two 64-bit halves, signed and unsigned. Pseudo-random
 * operands go through each operator and, where the compiler has a native 128-bit type, the results
 * are compared bit for bit with its own. The other tests need no native type: they rely on
 * identities between division and multiplication, and on known decimal texts. Decimal also prints
 * the operands when an assertion fails, and it uses the division under test.
 */
#include "rtl/Wide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

namespace {

using rtl::TPortableInt128;
using rtl::TPortableUInt128;

// All 64 bits set: as a low half, adding one to it must carry into the high half.
constexpr std::uint64_t kAll = ~std::uint64_t{0};

// Operands of every shape: a random bit length (so that small divisors,
// empty halves and carries across the halves all come up), or one of the
// values at the edges of the halves.
class Operands {
public:
    // About one call in eight gives an edge value; zero can come from either path, so callers that
    // divide must check for it.
    TPortableUInt128 Next() {
        if (random_() % 8 == 0) {
            static constexpr std::uint64_t kEdges[][2] = {
                {0, 0}, {0, 1}, {0, 0xFFFFFFFF}, {0, 0x100000000}, {0, std::uint64_t{1} << 63}, {0, kAll},
                {1, 0}, {1, kAll}, {std::uint64_t{1} << 63, 0}, {kAll >> 1, kAll}, {kAll, kAll}, {kAll, 0},
            };
            const auto& e = kEdges[random_() % std::size(kEdges)];
            return TPortableUInt128::FromHalves(e[0], e[1]);
        }
        // From 0 to 128 inclusive, hence the modulus of 129.
        const auto length = static_cast<unsigned>(random_() % 129);
        const TPortableUInt128 v = TPortableUInt128::FromHalves(random_(), random_());
        // Length 3 shifts by 125 and leaves a value from 0 to 7. Length 0 would need a shift by
        // 128, the full width, so it is answered apart.
        return length == 0 ? TPortableUInt128{} : v >> (128 - length);
    }
    // Stops at 127, since shifting the native type by its full width is undefined.
    unsigned Shift() { return static_cast<unsigned>(random_() % 128); }

private:
    // The fixed seed makes a failing run repeatable; each test builds its own Operands and so
    // starts from the same state.
    std::mt19937_64 random_{2008};
};

} // namespace

namespace rtl {
// Takes digits from the lowest up and puts each in front. The loop tests at its end so that zero
// gives "0" and not an empty text.
std::string Decimal(TPortableUInt128 v) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<unsigned>(v % 10)));
        v /= 10;
    } while (v != 0);
    return text;
}
// Failures show numbers, not bytes.
void PrintTo(TPortableUInt128 v, std::ostream* out) { *out << Decimal(v); }
// The lowest value negates to itself, but its bits read as unsigned are 2^127, so the digits still
// come out right. It stands in namespace rtl so that GoogleTest finds it by the argument's type.
void PrintTo(TPortableInt128 v, std::ostream* out) {
    *out << (v < 0 ? "-" : "") << Decimal(static_cast<TPortableUInt128>(v < 0 ? -v : v));
}
} // namespace rtl

namespace {
using rtl::Decimal;

#if defined(__SIZEOF_INT128__)
// The __extension__ mark keeps pedantic builds from warning about a type outside the standard.
__extension__ using Native = unsigned __int128;
__extension__ using NativeSigned = __int128;

Native ToNative(TPortableUInt128 v) { return (Native{v.High()} << 64) | v.Low(); }
Native ToNative(TPortableInt128 v) { return ToNative(static_cast<TPortableUInt128>(v)); }

TEST(Wide, TheTwoHalvesFormMatchesTheNativeIntegers) {
    Operands operands;
    for (int i = 0; i < 300000; ++i) {
        const TPortableUInt128 a = operands.Next(), b = operands.Next();
        const Native na = ToNative(a), nb = ToNative(b);
        SCOPED_TRACE(Decimal(a) + " and " + Decimal(b));
        ASSERT_EQ(ToNative(a + b), na + nb);
        ASSERT_EQ(ToNative(a - b), na - nb);
        ASSERT_EQ(ToNative(a * b), na * nb);
        // The full 128-bit product of two 64-bit numbers: one factor is widened first, or the
        // native product would lose its upper half.
        ASSERT_EQ(ToNative(TPortableUInt128::Multiply64(a.Low(), b.Low())),
                  Native{static_cast<std::uint64_t>(na)} * static_cast<std::uint64_t>(nb));
        if (b != 0) {
            ASSERT_EQ(ToNative(a / b), na / nb);
            ASSERT_EQ(ToNative(a % b), na % nb);
        }
        ASSERT_EQ(ToNative(a & b), na & nb);
        ASSERT_EQ(ToNative(a | b), na | nb);
        ASSERT_EQ(ToNative(a ^ b), na ^ nb);
        ASSERT_EQ(ToNative(~a), static_cast<Native>(~na));
        ASSERT_EQ(ToNative(-a), static_cast<Native>(-na));
        const unsigned n = operands.Shift();
        ASSERT_EQ(ToNative(a << n), na << n);
        ASSERT_EQ(ToNative(a >> n), na >> n);
        ASSERT_EQ(a == b, na == nb);
        ASSERT_EQ(a < b, na < nb);
        ASSERT_EQ(a <= b, na <= nb);
        ASSERT_EQ(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(na));
        ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(na));

        // The same bits, signed.
        const TPortableInt128 sa{a}, sb{b};
        const auto nsa = static_cast<NativeSigned>(na), nsb = static_cast<NativeSigned>(nb);
        // Expected sums, differences and products come from the unsigned natives, because signed
        // overflow is undefined while the wrapped bits are the same.
        ASSERT_EQ(ToNative(sa + sb), static_cast<Native>(na + nb));
        ASSERT_EQ(ToNative(sa - sb), static_cast<Native>(na - nb));
        ASSERT_EQ(ToNative(sa * sb), static_cast<Native>(na * nb));
        ASSERT_EQ(ToNative(-sa), static_cast<Native>(-na));
        // Here the signed native is needed: the shift must fill with the sign bit, not with zeros.
        ASSERT_EQ(ToNative(sa >> n), static_cast<Native>(nsa >> n));
        ASSERT_EQ(sa < sb, nsa < nsb);
        ASSERT_EQ(sa >= sb, nsa >= nsb);
        ASSERT_EQ(sa == sb, nsa == nsb);
        ASSERT_EQ(static_cast<std::int64_t>(sa), static_cast<std::int64_t>(nsa));
    }
}

TEST(Wide, BuiltInIntegersConvertAsIntoTheNativeIntegers) {
    for (const std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-10000}, INT64_MIN, INT64_MAX}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(ToNative(TPortableUInt128{v}), static_cast<Native>(v));
        EXPECT_EQ(ToNative(TPortableInt128{v}), static_cast<Native>(static_cast<NativeSigned>(v)));
        // Made unsigned first, -1 fills only the low half; converted directly, as above, its sign
        // extends through the high half too.
        EXPECT_EQ(ToNative(TPortableUInt128{static_cast<std::uint64_t>(v)}),
                  static_cast<Native>(static_cast<std::uint64_t>(v)));
    }
    EXPECT_EQ(ToNative(TPortableUInt128{-1}), static_cast<Native>(-1));
    EXPECT_EQ(ToNative(TPortableUInt128{true}), Native{1});
}
#endif

// Without the native type to compare with, on every target: what division
// and multiplication must satisfy, and decimal texts known by heart.
TEST(Wide, DivisionAndProductHoldTogether) {
    Operands operands;
    for (int i = 0; i < 100000; ++i) {
        const TPortableUInt128 a = operands.Next(), b = operands.Next();
        if (b == 0)
            continue;
        SCOPED_TRACE(Decimal(a) + " by " + Decimal(b));
        const TPortableUInt128 q = a / b, r = a % b;
        ASSERT_LT(r, b);
        ASSERT_EQ(q * b + r, a);
        // Holds even when a is less than b: 0 - 1 wraps to all ones, and adding 1 wraps back to 0.
        ASSERT_EQ(a - b + b, a);
        if (b.Low() != 0) {
            const TPortableUInt128 p = TPortableUInt128::Multiply64(a.Low(), b.Low());
            // A product of two 64-bit numbers always fits in 128 bits, so dividing it back is
            // exact.
            ASSERT_EQ(p / b.Low(), a.Low());
            ASSERT_EQ(p % b.Low(), 0);
        }
    }
}

TEST(Wide, DecimalTextsOfTheEnds) {
    const TPortableUInt128 top = TPortableUInt128::FromHalves(kAll, kAll);
    EXPECT_EQ(Decimal(top), "340282366920938463463374607431768211455");
    EXPECT_EQ(Decimal(TPortableUInt128{1} << 127), "170141183460469231731687303715884105728");
    // (2^64 - 1) squared is 2^128 - 2^65 + 1, the largest product Multiply64 can give.
    EXPECT_EQ(Decimal(TPortableUInt128::Multiply64(kAll, kAll)), "340282366920938463426481119284349108225");
    // 10^19 still fits in 64 bits, and its square, 10^38, in 128.
    EXPECT_EQ(Decimal(TPortableUInt128{10000000000000000000u} * 10000000000000000000u),
              "100000000000000000000000000000000000000");
    // Only the top bit is set, which read as signed is -2^127.
    const TPortableInt128 lowest{TPortableUInt128{1} << 127};
    EXPECT_LT(lowest, 0);
    EXPECT_LT(lowest, TPortableInt128{INT64_MIN});
    EXPECT_GT(TPortableInt128{-1}, lowest);
    EXPECT_EQ(lowest >> 127, -1);
    EXPECT_EQ(TPortableInt128{-10000} + 7, -9993);
    // 2^63 is one more than a signed 64-bit integer holds, so the negation must be done in the
    // wide type.
    EXPECT_EQ(Decimal(static_cast<TPortableUInt128>(-TPortableInt128{INT64_MIN})), "9223372036854775808");
}

} // namespace
