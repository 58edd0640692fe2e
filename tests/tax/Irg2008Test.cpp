/*
 * Checks the tax computed on an amount against two references: captions of worked examples and an
 * exact model. Amounts and taxes are counts of ten-thousandths, so 150000000 stands for 15000. The
 * tests go from fixed texts to the bracket table and then to random and half-way counts, where the
 * rounding of the last digit shows. Where the x87 unit is available, its path and the software
 * path are also compared with each other.
 */
#include "tax/Irg2008.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>

#include "tests/support/ExactModel.h"
#include "tests/support/WorkedExamples.h"

namespace {

using tax::ComputeIrg2008;
using tax::TMoney;

// The amount must come back as the text it was read from, so the examples have to be in the
// shortest form: 1500.5 passes, 1500.50 would not.
TEST(Irg2008, WorkedExamplesFromTextToLabel) {
    for (const support::TWorkedExample& e : support::kWorkedExamples) {
        SCOPED_TRACE(e.amount);
        const TMoney amount = tax::TextToMoney(e.amount, '.');
        EXPECT_EQ(tax::MoneyToText(amount, '.'), e.amount);
        EXPECT_EQ(tax::MoneyToText(ComputeIrg2008(amount), '.'), e.caption);
    }
}

// ComputeIrg2008 takes no part here: a wrong caption fails against the model alone, which tells it
// apart from a wrong computation.
TEST(Irg2008, WorkedExamplesAgreeWithTheModel) {
    for (const support::TWorkedExample& e : support::kWorkedExamples) {
        SCOPED_TRACE(e.amount);
        EXPECT_EQ(model::Tax(tax::TextToMoney(e.amount, '.')), tax::TextToMoney(e.caption, '.'));
    }
}

// INT64_MIN is in the list because subtracting a bracket bound from it would overflow.
TEST(Irg2008, NothingOwedUpToTheThreshold) {
    for (const TMoney amount : {TMoney{150000000}, TMoney{0}, TMoney{1}, TMoney{-1}, TMoney{-300000005}, INT64_MIN,
                                TMoney{149999999}}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(ComputeIrg2008(amount), 0);
    }
}

TEST(Irg2008, BracketConstantsAreTheNearestExtendedValues) {
    // One fraction per bracket, in the table's order. The loop runs to the table's size, so a new
    // bracket needs a new entry here.
    const struct {
        std::uint64_t numerator, denominator;
    } rates[] = {{1, 5}, {3, 25}, {1, 5}, {3, 10}};
    for (std::size_t i = 0; i < tax::IrgBrackets2008.size(); ++i) {
        SCOPED_TRACE(i);
        // With 64 significant bits, 1/5 is m * 2^-66 with m between 2^63 and 2^64.
        const model::Float nearest =
            model::Divide(model::Integer(rates[i].numerator), model::Integer(rates[i].denominator), 64);
        EXPECT_EQ(tax::IrgBrackets2008[i].rate.significand, static_cast<std::uint64_t>(nearest.m));
        EXPECT_EQ(tax::IrgBrackets2008[i].rate.exponent, nearest.e);
        EXPECT_FALSE(tax::IrgBrackets2008[i].rate.negative);
    }
    // Continuity: each base is the tax at the top of the bracket below.
    for (std::size_t i = 1; i < tax::IrgBrackets2008.size(); ++i) {
        const auto& below = tax::IrgBrackets2008[i - 1];
        const TMoney top = static_cast<TMoney>(below.upper) * 10000;
        EXPECT_EQ(ComputeIrg2008(top), static_cast<TMoney>(tax::IrgBrackets2008[i].base) * 10000);
    }
    // The last bracket reaches the largest amount.
    EXPECT_GT(tax::IrgBrackets2008.back().upper, static_cast<double>(INT64_MAX));
}

// Draws counts over every magnitude, with extra weight where the last digit
// is decided: near the bounds and with a fourth decimal of 5.
TMoney DrawCount(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> kind(0, 3);
    switch (kind(rng)) {
    case 0: { // log-uniform over the whole positive range
        std::uniform_int_distribution<int> bits(20, 63);
        // Drawing the width first gives small amounts their share: 20 bits reach up to 1048575, or
        // 104.8575, while a single uniform draw over the range would nearly always be huge.
        const int b = bits(rng);
        const std::uint64_t top = b == 63 ? std::uint64_t{INT64_MAX} : (std::uint64_t{1} << b) - 1;
        return static_cast<TMoney>(std::uniform_int_distribution<std::uint64_t>(0, top)(rng));
    }
    case 1: { // around a bound
        static constexpr TMoney bounds[] = {150000000, 225000000, 287500000, 300000000};
        const TMoney b = bounds[std::uniform_int_distribution<int>(0, 3)(rng)];
        return b + std::uniform_int_distribution<TMoney>(-1000, 1000)(rng);
    }
    case 2: // bracket 4, fourth decimal 5
        // The last digit becomes 5, so 3/10 of the excess over 300000000 ends in a half: 300000007
        // turns into 300000005, and 3 * 5 / 10 = 1.5.
        return std::uniform_int_distribution<TMoney>(300000000, 2290000000000000)(rng) / 10 * 10 + 5;
    default: // amounts of everyday payrolls
        return std::uniform_int_distribution<TMoney>(0, 5000000000)(rng);
    }
}

TEST(Irg2008, AgreesWithTheExactModelOnRandomCounts) {
    std::mt19937_64 rng(20080101);
    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 10; ++i) {
        const TMoney count = DrawCount(rng);
        const TMoney expected = model::Tax(count);
        const TMoney actual = ComputeIrg2008(count);
        if (actual != expected) {
            ++mismatches;
            ADD_FAILURE() << "count " << count << ": x87 " << actual << ", model " << expected;
        }
    }
}

#if RTL_HAVE_X87
TEST(Irg2008, TheSoftwarePathAgreesWithTheUnitOnRandomCounts) {
    std::mt19937_64 rng(16445);
    long cases = 0;
    long disagreements = 0;
    // One count in four is a raw 64-bit pattern, which brings in negative counts. The loop gives
    // up after ten disagreements.
    for (int i = 0; i < 4000000 && disagreements < 10; ++i) {
        // Every bracket and its edges, the halves of bracket 4, and any count at all.
        const TMoney count = (i & 3) != 0 ? DrawCount(rng) : static_cast<TMoney>(rng());
        const TMoney unit = tax::x87::ComputeIrg2008(count);
        const TMoney soft = tax::soft::ComputeIrg2008(count);
        ++cases;
        if (unit != soft) {
            ++disagreements;
            ADD_FAILURE() << "count " << count << ": unit " << unit << ", software " << soft;
        }
    }
    std::printf("counts: %ld cases, %ld disagreements\n", cases, disagreements);
    EXPECT_EQ(disagreements, 0);
}
#endif

TEST(Irg2008, HalfwayAmountsAboveThirtyThousandGoBothWays) {
    // Neither decimal rounding rule explains bracket 4's halves: both
    // directions occur between 30000 and 40000.
    int up = 0;
    int down = 0;
    // The step is a multiple of 10, so the last digit stays 5 over some 81000 counts.
    for (TMoney count = 300000005; count < 400000000; count += 1230) {
        const TMoney c = count / 10 * 10 + 5;
        // For 300000005 the exact tax is 25000001.5. The integer division below gives 25000001; a
        // result equal to it counts as down, 25000002 as up.
        const TMoney tax = ComputeIrg2008(c);
        ASSERT_EQ(tax, model::Tax(c)) << c;
        // 10000 T = 3 (C - 300000000) / 10 + 25000000, exactly half-way.
        const TMoney floor = (3 * (c - 300000000)) / 10 + 25000000;
        (tax == floor ? down : up) += 1;
    }
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
}

} // namespace
