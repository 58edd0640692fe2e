/*
 * Checks the software version of the 80-bit extended format, where a value is significand *
 * 2^exponent with a separate sign. Fixed cases cover ties, overflow and the smallest values on any
 * platform. Where the x87 unit exists, random operands go through the unit and the software, and
 * both results and flags must match exactly. Operands draws the values, ToUnit and FromUnit carry
 * them to and from long double, and Tally counts cases and failures for the final report.
 */
#include "tax/SoftExtended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "rtl/X87.h"
#include "tests/support/ExactModel.h"

namespace {

using tax::TExtended;
namespace soft = tax::soft;

// Compares the representation, not the number: +0 and -0 differ here, although == on
// floating-point values would call them equal.
bool Same(const TExtended& a, const TExtended& b) {
    return a.significand == b.significand && a.exponent == b.exponent && a.negative == b.negative;
}

// Exact cases any platform must get right, checked against the integer model
// where it reaches.
TEST(SoftExtended, RoundsTiesToEvenAndKeepsExactValues) {
    // Shared by a run of calls and checked at its end, so a flag raised along the way shows there.
    // It goes back to 0 before a run that expects something else.
    unsigned flags = 0;
    // 2^64 - 1 is exact; + 1 carries into a new top bit; (2^64 - 1) + 0.5 is a
    // tie that goes to the even neighbour 2^64.
    const TExtended max64 = soft::FromUInt64(UINT64_MAX);
    EXPECT_TRUE(Same(max64, {UINT64_MAX, 0, false}));
    EXPECT_TRUE(Same(soft::Add(max64, soft::FromInt64(1), flags), {std::uint64_t{1} << 63, 1, false}));
    // 2^63 * 2^-64 is 0.5.
    const TExtended half{std::uint64_t{1} << 63, -64, false};
    EXPECT_TRUE(Same(soft::Add(max64, half, flags), {std::uint64_t{1} << 63, 1, false}));
    // x - x is +0; 1/3 and 2/3 against the model.
    EXPECT_TRUE(Same(soft::Add(max64, soft::Negate(max64), flags), soft::Zero()));
    const model::Float third = model::Divide(model::Integer(1), model::Integer(3), 64);
    const TExtended t = soft::Divide(soft::FromInt64(1), soft::FromInt64(3), flags);
    EXPECT_EQ(t.significand, static_cast<std::uint64_t>(third.m));
    EXPECT_EQ(t.exponent, third.e);
    // Integers, ties to even, and the edges of the 64-bit range.
    EXPECT_EQ(soft::ToInt64({std::uint64_t{5} << 61, -62, false}, flags), 2); // 2.5
    // 7 * 2^61 * 2^-62 is 3.5, half-way between 3 and 4; the even neighbour is 4, and the sign
    // follows.
    EXPECT_EQ(soft::ToInt64({std::uint64_t{7} << 61, -62, true}, flags), -4); // -3.5
    EXPECT_EQ(soft::ToInt64({std::uint64_t{1} << 63, 0, true}, flags), INT64_MIN);
    EXPECT_EQ(flags, 0u);
    // +2^63 is one past INT64_MAX. The result is the same INT64_MIN that -2^63 gives exactly two
    // lines up, so the flag alone tells them apart.
    EXPECT_EQ(soft::ToInt64({std::uint64_t{1} << 63, 0, false}, flags), INT64_MIN);
    EXPECT_EQ(flags, soft::kInvalid);
    // Overflow to infinity, and the smallest values.
    flags = 0;
    const TExtended big{UINT64_MAX, soft::kMaxExponent, false};
    EXPECT_TRUE(Same(soft::Multiply(big, soft::FromInt64(2), flags), {std::uint64_t{1} << 63, soft::kInfinity, false}));
    EXPECT_EQ(flags, soft::kOverflow);
    flags = 0;
    const TExtended tiny{std::uint64_t{1} << 63, soft::kMinExponent, false}; // 2^-16382
    // A quarter of the smallest normal value cannot lower the exponent further, so the significand
    // moves down two bits and loses its top bit.
    EXPECT_TRUE(Same(soft::Divide(tiny, soft::FromInt64(4), flags), {std::uint64_t{1} << 61, soft::kMinExponent, false}));
    EXPECT_TRUE(Same(soft::Divide({1, soft::kMinExponent, false}, soft::FromInt64(2), flags), soft::Zero()));
    // 3 / 2 is 1.5 units of the last place and goes to the even 2, while 1 / 2 above goes to 0.
    // Neither sets a flag: tiny or inexact results are not reported.
    EXPECT_TRUE(Same(soft::Divide({3, soft::kMinExponent, false}, soft::FromInt64(2), flags), {2, soft::kMinExponent, false}));
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(soft::ToDouble({std::uint64_t{1} << 63, -1074 - 63, false}, flags), 0x1p-1074);
    EXPECT_EQ(soft::ToDouble({std::uint64_t{1} << 63, -1075 - 63, false}, flags), 0.0); // a tie, to even
    // 3 * 2^62 * 2^-1138 is three quarters of 2^-1074, the smallest double, so it rounds up to it.
    EXPECT_EQ(soft::ToDouble({std::uint64_t{3} << 62, -1075 - 63, false}, flags), 0x1p-1074);
    EXPECT_EQ(flags, 0u);
}

#if RTL_HAVE_X87

// ---------------------------------------------------------------------------
// Against the unit: every operation on random operands over the whole format,
// values and flags compared bit for bit.

constexpr unsigned kWatched = soft::kOverflow | soft::kInvalid;

std::string Show(const TExtended& v) {
    char buffer[64];
    // The significand is printed in hexadecimal so that a difference in the last bit can be seen.
    std::snprintf(buffer, sizeof buffer, "%c0x%016llX*2^%d", v.negative ? '-' : '+',
                  static_cast<unsigned long long>(v.significand), v.exponent);
    return buffer;
}

TExtended FromUnit(long double v) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    TExtended r;
    // The format stores the 64-bit significand first, lowest byte first, then two bytes with the
    // sign and the biased exponent. The rest of a long double is padding and is ignored.
    std::memcpy(&r.significand, bytes, 8);
    std::uint16_t top;
    std::memcpy(&top, bytes + 8, 2);
    r.negative = (top & 0x8000) != 0;
    const int biased = top & 0x7FFF;
    // The bias is 16383, and 63 more makes the significand an integer: 1.0 has 16383 stored and
    // gives -63. A stored 0 marks zeros and subnormal values, which share the exponent of a stored
    // 1.
    r.exponent = biased == 0 ? soft::kMinExponent : biased == 0x7FFF ? soft::kInfinity : biased - 16383 - 63;
    return r;
}

long double ToUnit(const TExtended& v) {
    // The inverse of FromUnit. A significand without its top bit is stored with a biased exponent
    // of 0 whatever v.exponent says, so such a value must come with kMinExponent.
    const int biased = v.exponent == soft::kInfinity ? 0x7FFF
                       : (v.significand >> 63) == 0 ? 0
                                                     : v.exponent + 63 + 16383;
    const auto top = static_cast<std::uint16_t>(biased | (v.negative ? 0x8000 : 0));
    // Zeroed so that the padding bytes have a definite value when they are copied.
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &v.significand, 8);
    std::memcpy(bytes + 8, &top, 2);
    long double r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

// Operands spread over the whole format: any exponent, the edges of the
// range, values near 1, subnormal values, zeros and infinities; significands
// of any width, so that exact ties happen too.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::uint64_t Significand() {
        // Keeps the top bit and clears the low ones: a width of 3 leaves a number from 4 to 7
        // shifted up by 61. Short significands are what makes exact ties likely.
        const int width = Pick(1, 64);
        std::uint64_t s = rng_() | std::uint64_t{1} << 63;
        if (width < 64)
            s &= ~((std::uint64_t{1} << (64 - width)) - 1);
        return s;
    }
    int Exponent() {
        switch (Pick(0, 4)) {
        case 0:
        case 1:
            return Pick(soft::kMinExponent, soft::kMaxExponent);
        case 2:
            return soft::kMinExponent + Pick(0, 200);
        case 3:
            return soft::kMaxExponent - Pick(0, 200);
        default:
            // With the top bit set, an exponent of -63 means a value from 1 up to 2, so this
            // spreads 80 binary places to both sides of 1.
            return -63 + Pick(-80, 80);
        }
    }
    TExtended Finite() {
        const bool negative = (rng_() & 1) != 0;
        const int kind = Pick(0, 39);
        if (kind == 0)
            return {0, soft::kMinExponent, negative};
        // Shifting by at least 1 clears the top bit, and by at most 63 keeps that bit somewhere
        // below, so the value is subnormal but not zero.
        if (kind <= 2)
            return {Significand() >> Pick(1, 63), soft::kMinExponent, negative};
        return {Significand(), Exponent(), negative};
    }
    // A normal value with the exponent e, or any finite value when e is out of range.
    TExtended WithExponent(int e) {
        if (e < soft::kMinExponent || e > soft::kMaxExponent)
            return Finite();
        return {Significand(), e, (rng_() & 1) != 0};
    }
    // Infinity has just the top bit set in its significand.
    TExtended Infinite() { return {std::uint64_t{1} << 63, soft::kInfinity, (rng_() & 1) != 0}; }
    // An exponent whose value's top bit is near one of the format's ends or 1.
    int EdgeTop() {
        // The smallest and largest normal powers of two, 1, and 2^-16446, half of the smallest
        // subnormal value, where a result turns into zero.
        static constexpr int kTops[] = {-16382, 16383, 0, -16382 - 64};
        return kTops[Pick(0, 3)] + Pick(-70, 70);
    }
    std::mt19937_64& Rng() { return rng_; }

private:
    std::mt19937_64 rng_;
};

struct Tally {
    long cases = 0;
    long disagreements = 0;
    long overflows = 0; // results that overflowed
    long subnormal = 0; // non-zero results below the normal range
    // The classes are taken from the software's result and flags. The comparison with the unit is
    // a separate step, so a disagreeing case is counted here too.
    void Count(const TExtended& r, unsigned flags) {
        ++cases;
        overflows += (flags & soft::kOverflow) != 0;
        subnormal += r.significand != 0 && (r.significand >> 63) == 0;
    }
    void Disagree(const std::string& what) {
        // The total goes on counting, but at most ten failures are printed.
        if (++disagreements <= 10)
            ADD_FAILURE() << what;
    }
};

// One binary operation on both, compared; f is the unit's, g the software's.
template <class Unit, class Soft>
void Compare(Tally& tally, const char* name, const TExtended& a, const TExtended& b, Unit f, Soft g) {
    // Volatile operands and result keep the operation at run time and between the two flag calls;
    // folded or moved, it would leave the flags read below without meaning.
    const volatile long double ua = ToUnit(a);
    const volatile long double ub = ToUnit(b);
    rtl::x87::ClearFlags();
    const volatile long double ur = f(ua, ub);
    // The unit also records inexact and tiny results, which the software does not report, so they
    // are masked out. The comparison relies on the two kept flags having the same bits on both
    // sides.
    const unsigned unitFlags = rtl::x87::Flags() & kWatched;
    rtl::x87::ClearFlags();
    unsigned softFlags = 0;
    const TExtended sr = g(a, b, softFlags);
    tally.Count(sr, softFlags);
    const TExtended expected = FromUnit(ur);
    if (!Same(expected, sr) || unitFlags != softFlags)
        tally.Disagree(std::string(name) + " " + Show(a) + ", " + Show(b) + ": unit " + Show(expected) + " flags " +
                       std::to_string(unitFlags) + ", software " + Show(sr) + " flags " + std::to_string(softFlags));
}

class AgainstTheUnit : public ::testing::Test {
protected:
    void SetUp() override {
        // The process's word: 64-bit significand, to nearest, all masked.
        ASSERT_EQ(rtl::x87::ControlWord() & 0x0F3F, 0x033F);
    }
    void Report(const char* what, const Tally& t) {
        std::printf("%s: %ld cases (%ld overflows, %ld subnormal results), %ld disagreements\n", what, t.cases,
                    t.overflows, t.subnormal, t.disagreements);
        RecordProperty(what, std::to_string(t.cases));
        EXPECT_EQ(t.disagreements, 0);
    }
};

TEST_F(AgainstTheUnit, Multiply) {
    Operands draw(1);
    Tally t;
    auto unit = [](long double a, long double b) { return a * b; };
    for (int i = 0; i < 1500000 && t.disagreements < 10; ++i) {
        // The top bits lie at exponent + 63, so those of a product add up to a.exponent +
        // b.exponent + 126; solving for b places the product near a chosen edge. With a.exponent
        // at -63 and a target of 16383, b gets 16320.
        const TExtended a = draw.Pick(0, 99) == 0 ? draw.Infinite() : draw.Finite();
        // Products near the ends of the range, or anywhere.
        TExtended b = draw.Pick(0, 1) == 0 ? draw.WithExponent(draw.EdgeTop() - a.exponent - 126) : draw.Finite();
        // Infinity times zero is a NaN, which the comparison is not meant to cover; b becomes a
        // normal value instead.
        if (a.exponent == soft::kInfinity && b.significand == 0)
            b = draw.WithExponent(0);
        Compare(t, "multiply", a, b, unit, soft::Multiply);
    }
    Report("multiply", t);
    EXPECT_GT(t.overflows + t.subnormal, 1000); // the generator reaches both ends
}

TEST_F(AgainstTheUnit, Divide) {
    Operands draw(2);
    Tally t;
    auto unit = [](long double a, long double b) { return a / b; };
    for (int i = 0; i < 1500000 && t.disagreements < 10; ++i) {
        const bool infinite = draw.Pick(0, 99) == 0;
        const TExtended a = infinite ? draw.Infinite() : draw.Finite();
        // The quotient's top bit is at a.exponent - b.exponent or one lower, so the target is
        // subtracted from a's exponent and the two 63s cancel. With a.exponent at -63 and a target
        // of -16382, b gets 16319.
        TExtended b = draw.Pick(0, 1) == 0 ? draw.WithExponent(a.exponent + 63 - draw.EdgeTop() - 63) : draw.Finite();
        if (b.significand == 0) // no zero divide, no 0/0
            b = draw.WithExponent(-63);
        // Drawn only for a finite a, since infinity over infinity is a NaN.
        if (!infinite && draw.Pick(0, 99) == 0)
            b = draw.Infinite();
        Compare(t, "divide", a, b, unit, soft::Divide);
    }
    Report("divide", t);
    EXPECT_GT(t.overflows + t.subnormal, 1000); // the generator reaches both ends
}

TEST_F(AgainstTheUnit, Add) {
    Operands draw(3);
    Tally t;
    auto unit = [](long double a, long double b) { return a + b; };
    for (int i = 0; i < 1500000 && t.disagreements < 10; ++i) {
        TExtended a = draw.Finite();
        // Within 80 places the two 64-bit significands overlap, touch or just miss each other,
        // which is where the bits shifted out decide the rounding.
        TExtended b = draw.Pick(0, 3) != 0 ? draw.WithExponent(a.exponent + draw.Pick(-80, 80)) : draw.Finite();
        if (draw.Pick(0, 99) == 0) {
            a = draw.Infinite();
            if (b.exponent == soft::kInfinity)
                b.negative = a.negative;
        }
        Compare(t, "add", a, b, unit, soft::Add);
    }
    Report("add", t);
    EXPECT_GT(t.subnormal, 1000); // the generator reaches the subnormal values
}

TEST_F(AgainstTheUnit, StoreAsDouble) {
    Operands draw(4);
    Tally t;
    for (int i = 0; i < 1000000 && t.disagreements < 10; ++i) {
        // Around the double's range, its subnormal values and below.
        const int top = draw.Pick(0, 2) == 0 ? draw.EdgeTop() : draw.Pick(0, 1) == 0 ? 1023 + draw.Pick(-70, 70)
                                                                                      : -1022 + draw.Pick(-70, 70);
        // Subtracting 63 turns the position of the top bit into an exponent.
        const TExtended a = draw.Pick(0, 9) == 0 ? draw.Finite() : draw.WithExponent(top - 63);
        const volatile long double ua = ToUnit(a);
        rtl::x87::ClearFlags();
        const volatile double ur = static_cast<double>(ua);
        const unsigned unitFlags = rtl::x87::Flags() & kWatched;
        rtl::x87::ClearFlags();
        unsigned softFlags = 0;
        const double sr = soft::ToDouble(a, softFlags);
        ++t.cases;
        t.overflows += (softFlags & soft::kOverflow) != 0;
        t.subnormal += std::fpclassify(sr) == FP_SUBNORMAL;
        const double expected = ur;
        // Comparing bytes tells -0 from +0 and catches a difference in the last bit.
        if (std::memcmp(&expected, &sr, sizeof sr) != 0 || unitFlags != softFlags)
            t.Disagree("to double " + Show(a) + ": unit " + std::to_string(expected) + " flags " +
                       std::to_string(unitFlags) + ", software " + std::to_string(sr) + " flags " +
                       std::to_string(softFlags));
    }
    Report("store as double", t);
    EXPECT_GT(t.overflows, 1000);
    EXPECT_GT(t.subnormal, 1000);
}

TEST_F(AgainstTheUnit, LoadDoubleAndInteger) {
    Operands draw(5);
    Tally t;
    for (int i = 0; i < 500000 && t.disagreements < 10; ++i) {
        // Any finite double, subnormal values included.
        std::uint64_t bits = draw.Rng()();
        // An exponent field of all ones means infinity or NaN; clearing bit 62 makes it 0x3FF, an
        // ordinary value.
        if ((bits >> 52 & 0x7FF) == 0x7FF)
            bits &= ~(std::uint64_t{1} << 62);
        // Keeps the sign and the 52 fraction bits, so the exponent field is 0 and the double is
        // subnormal or zero.
        if (draw.Pick(0, 9) == 0)
            bits &= (std::uint64_t{1} << 63) | ((std::uint64_t{1} << 52) - 1);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const volatile double vd = d;
        ++t.cases;
        // Flags are not compared: a double or a 64-bit integer fits the extended format exactly,
        // so loading rounds nothing.
        if (!Same(FromUnit(static_cast<long double>(vd)), soft::FromDouble(d)))
            t.Disagree("from double " + std::to_string(d));

        const auto n = static_cast<std::int64_t>(draw.Rng()() >> draw.Pick(0, 63)) * ((draw.Rng()() & 1) != 0 ? -1 : 1);
        const volatile std::int64_t vn = n;
        ++t.cases;
        if (!Same(FromUnit(static_cast<long double>(vn)), soft::FromInt64(n)))
            t.Disagree("from integer " + std::to_string(n));
    }
    Report("load double and integer", t);
}

TEST_F(AgainstTheUnit, ToInteger) {
    Operands draw(6);
    Tally t;
    for (int i = 0; i < 1000000 && t.disagreements < 10; ++i) {
        // Around the ends of the 64-bit range, around 1, and anywhere.
        const int kind = draw.Pick(0, 9);
        // An exponent of -1 gives values from 2^62 up to 2^63, and 0 gives 2^63 and more, which no
        // longer fit apart from -2^63 itself. The last group reaches down to 2^-67, past the tie
        // at 0.5. Infinities are kept, since converting them has a defined outcome: INT64_MIN with
        // the invalid flag.
        const TExtended a = kind == 0   ? draw.Finite()
                            : kind == 1 ? draw.Infinite()
                            : kind <= 5 ? draw.WithExponent(draw.Pick(-2, 0))
                                        : draw.WithExponent(draw.Pick(-130, -1));
        const volatile long double ua = ToUnit(a);
        rtl::x87::ClearFlags();
        const std::int64_t ur = rtl::x87::ToInt64(ua);
        const unsigned unitFlags = rtl::x87::Flags() & kWatched;
        rtl::x87::ClearFlags();
        unsigned softFlags = 0;
        const std::int64_t sr = soft::ToInt64(a, softFlags);
        ++t.cases;
        if (ur != sr || unitFlags != softFlags)
            t.Disagree("to integer " + Show(a) + ": unit " + std::to_string(ur) + " flags " + std::to_string(unitFlags) +
                       ", software " + std::to_string(sr) + " flags " + std::to_string(softFlags));
    }
    Report("to integer", t);
}

#endif

} // namespace
