#include "tax/Irg2008.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <random>

#include "ExactModel.h"

namespace {

using tax::ComputeIrg2008;
using tax::TMoney;

struct Example {
    const char* amount;
    TMoney count;
    TMoney tax;
    const char* shown; // with the full stop
};

// The published examples, including the halfway cases that only the exact
// floating-point steps decide.
constexpr Example kExamples[] = {
    {"15000.0001", 150000001, 0, "0"},
    {"15000.0003", 150000003, 1, "0.0001"},
    {"18000", 180000000, 6000000, "600"},
    {"20000", 200000000, 10000000, "1000"},
    {"22500", 225000000, 15000000, "1500"},
    {"22500.0001", 225000001, 15000000, "1500"},
    {"22500.0005", 225000005, 15000001, "1500.0001"},
    {"25000", 250000000, 18000000, "1800"},
    {"25000.001", 250000010, 18000001, "1800.0001"},
    {"28750", 287500000, 22500000, "2250"},
    {"28750.0001", 287500001, 22500000, "2250"},
    {"29500", 295000000, 24000000, "2400"},
    {"30000", 300000000, 25000000, "2500"},
    {"30000.0001", 300000001, 25000000, "2500"},
    {"30000.0005", 300000005, 25000001, "2500.0001"},
    {"30000.0075", 300000075, 25000023, "2500.0023"},
    {"30000.3125", 300003125, 25000938, "2500.0938"},
    {"30000.9375", 300009375, 25002812, "2500.2812"},
    {"35000", 350000000, 40000000, "4000"},
    {"45000.55", 450005500, 70001650, "7000.165"},
    {"92649.2205", 926492205, 212947661, "21294.7661"},
    {"100000", 1000000000, 235000000, "23500"},
    {"183980.1945", 1839801945, 486940584, "48694.0584"},
    {"1000000", 10000000000, 2935000000, "293500"},
    {"922337203685477.5807", INT64_MAX, 2767011610991432812, "276701161099143.2812"},
};

TEST(Irg2008, WorkedExamplesFromTextToLabel) {
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.amount);
        const TMoney amount = tax::TextToMoney(e.amount, '.');
        EXPECT_EQ(amount, e.count);
        EXPECT_EQ(ComputeIrg2008(amount), e.tax);
        EXPECT_EQ(tax::MoneyToText(ComputeIrg2008(amount), '.'), e.shown);
    }
}

TEST(Irg2008, WorkedExamplesAgreeWithTheModel) {
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.amount);
        EXPECT_EQ(model::Tax(e.count), e.tax);
    }
}

TEST(Irg2008, NothingOwedUpToTheThreshold) {
    for (const TMoney amount : {TMoney{150000000}, TMoney{0}, TMoney{1}, TMoney{-1}, TMoney{-300000005}, INT64_MIN,
                                TMoney{149999999}}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(ComputeIrg2008(amount), 0);
    }
}

TEST(Irg2008, BracketConstantsAreTheNearestExtendedValues) {
    EXPECT_EQ(tax::IrgBrackets2008[0].rate, 0.2L);
    EXPECT_EQ(tax::IrgBrackets2008[1].rate, 0.12L);
    EXPECT_EQ(tax::IrgBrackets2008[2].rate, 0.2L);
    EXPECT_EQ(tax::IrgBrackets2008[3].rate, 0.3L);
    // Continuity: each base is the tax at the top of the bracket below.
    for (std::size_t i = 1; i < tax::IrgBrackets2008.size(); ++i) {
        const auto& below = tax::IrgBrackets2008[i - 1];
        const TMoney top = static_cast<TMoney>(below.upper) * 10000;
        EXPECT_EQ(ComputeIrg2008(top), static_cast<TMoney>(tax::IrgBrackets2008[i].base) * 10000);
    }
}

// Draws counts over every magnitude, with extra weight where the last digit
// is decided: near the bounds and with a fourth decimal of 5.
TMoney DrawCount(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> kind(0, 3);
    switch (kind(rng)) {
    case 0: { // log-uniform over the whole positive range
        std::uniform_int_distribution<int> bits(20, 63);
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

TEST(Irg2008, HalfwayAmountsAboveThirtyThousandGoBothWays) {
    // Neither decimal rounding rule explains bracket 4's halves: both
    // directions occur between 30000 and 40000.
    int up = 0;
    int down = 0;
    for (TMoney count = 300000005; count < 400000000; count += 1230) {
        const TMoney c = count / 10 * 10 + 5;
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
