// Amount fields with grouped digits: accepted forms give the window's amount
// for the ungrouped text; ambiguous grouping is rejected.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "cli/Escape.h"
#include "cli/GroupedAmount.h"
#include "tax/Money.h"

namespace {

#define NBSP "\xc2\xa0"
#define NNBSP "\xe2\x80\xaf"

TEST(GroupedAmount, AcceptedAndRejected) {
    struct Row {
        const char* text;
        const char* ungrouped; // nullptr: rejected
        bool singleByte = false; // Windows-1252 text: 0xA0 is the no-break space
    };
    const Row rows[] = {
        {"45 250,75", "45250,75"},
        {"45" NBSP "250,75", "45250,75"},
        {"-1" NNBSP "000,5", "-1000,5"},
        {"1 234 567", "1234567"},
        {"  18 000  ", "  18000  "},
        {"+0 500", nullptr},
        {"0 050 000", nullptr},
        {"0,5", "0,5"},
        {"45\xa0" "250,75", "45250,75", true},
        {"45\xa0" "250,75", nullptr},
        {"45" NBSP "250,75", nullptr, true},
        {"1 000e3", "1000e3"},
        {"922 337 203 685 477,5807", "922337203685477,5807"},
        {"45250,75", "45250,75"},
        {"1 23 456", nullptr},
        {"12 3456", nullptr},
        {"1 234 56", nullptr},
        {"1234 567", nullptr},
        {"1 234" NBSP "567", nullptr},
        {"1 234,567 8", nullptr},
        {NBSP "18000", nullptr},
        {"18000" NBSP, nullptr},
        {"- 1 000", nullptr},
        {"1  000", nullptr},
        {"1 ", "1 "},
        {" 1 000 ,5", nullptr},
        {"922 337 203 685 477,5808", nullptr},
    };
    std::string scratch;
    for (const auto& row : rows) {
        const std::string text = row.text;
        SCOPED_TRACE(cli::Escaped(text));
        const tax::ParseResult got = cli::ParseGroupedAmount(text, ',', scratch, row.singleByte);
        if (row.ungrouped == nullptr) {
            EXPECT_FALSE(got.ok());
            continue;
        }
        const tax::ParseResult window = tax::ParseMoney(row.ungrouped, ',');
        ASSERT_TRUE(window.ok());
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(got.value, window.value);
    }
    // The NUL row, built with its length.
    EXPECT_FALSE(cli::ParseGroupedAmount(std::string("18000\0GARBAGE", 13), ',', scratch).ok());
    EXPECT_FALSE(cli::ParseGroupedAmount(std::string("18000\0", 6), ',', scratch).ok());
}

// The reading of the usual fields against the long way, with both
// separators, in UTF-8 and in a code page: the same verdict, position and
// count.
::testing::AssertionResult AsTheLongWay(const std::string& text) {
    std::string scratch;
    for (const char separator : {',', '.'}) {
        for (const bool singleByte : {false, true}) {
            const tax::ParseResult fast = cli::ParseGroupedAmount(text, separator, scratch, singleByte);
            const tax::ParseResult slow = cli::ParseGroupedStepwise(text, separator, scratch, singleByte);
            if (fast.status != slow.status || fast.value != slow.value || fast.position != slow.position)
                return ::testing::AssertionFailure() << cli::Escaped(text) << " with '" << separator << "'"
                                                     << (singleByte ? " (single byte)" : "") << ": " << fast.value
                                                     << " against " << slow.value;
        }
    }
    return ::testing::AssertionSuccess();
}

struct Random {
    std::uint32_t state = 2008;
    std::uint32_t operator()(std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
};

// Texts made of the pieces where the two could part: groups of every length,
// the three grouping characters and their bytes alone, both separators,
// signs, exponents, NUL, spaces, up to 14 digits and past them.
TEST(GroupedAmount, OnePassIsTheLongWay) {
    static const char* const kPieces[] = {"0", "1", "7", "9", "12", "345", "0000", "999", " ", "  ", NBSP, NNBSP,
                                          "\xa0", "\xc2", "\xe2\x80", ",", ".", "-", "+", "e", "E3", "(NUL)"};
    Random next;
    std::string text;
    for (int round = 0; round < 300000; ++round) {
        text.clear();
        for (std::uint32_t k = next(12); k != 0; --k) {
            const std::uint32_t piece = next(std::size(kPieces));
            text += piece + 1 == std::size(kPieces) ? std::string(1, '\0') : std::string(kPieces[piece]);
        }
        ASSERT_TRUE(AsTheLongWay(text));
    }
}

// The shapes of the usual fields, "145 640,08", "5,75", "12 000", read in one
// word: every length of group around them, each mark and the bytes of one,
// the decimals from none to five, then often one byte changed into one that
// could pass for another part (a digit or its neighbours, a mark's byte or
// its neighbours, a separator, NUL).
TEST(GroupedAmount, OnePassIsTheLongWayAroundTheUsualShape) {
    static const char* const kMarks[] = {" ", NBSP, NNBSP, "\xa0", "\xc2", "\xc2 ", "\xa0\xa0", "", "  "};
    static const char kBytes[] = {'0', '1', '9', '/', ':', '?', '\xb5', ' ', '!', '\xa0', '\xa1', '\xc2', '\xc3', '\xe2', '\x80', '\xaf', ',', '.', '\0', '-', 'e'};
    Random next;
    auto digits = [&](std::uint32_t n) {
        std::string s;
        for (; n != 0; --n)
            s += static_cast<char>('0' + (next(4) == 0 ? 0 : next(10)));
        return s;
    };
    std::string text;
    for (int round = 0; round < 300000; ++round) {
        const std::string mark = kMarks[next(std::size(kMarks))];
        text = digits(1 + next(next(8) == 0 ? 18 : 4));
        for (std::uint32_t groups = next(8) == 0 ? next(7) : next(6) == 0 ? 0 : 1; groups != 0; --groups)
            text += (next(16) == 0 ? std::string(kMarks[next(std::size(kMarks))]) : mark) + digits(next(6) == 0 ? 2 + next(3) : 3);
        if (next(6) != 0)
            text += std::string(1, ",.,. "[next(5)]) + digits(next(5) == 0 ? next(6) : 2);
        if (next(4) == 0)
            text[next(static_cast<std::uint32_t>(text.size()))] = kBytes[next(std::size(kBytes))];
        ASSERT_TRUE(AsTheLongWay(text));
    }
}

TEST(Escape, ControlBytesBecomeVisible) {
    EXPECT_EQ(cli::Escaped(std::string("a\tb\r\n\0\x1b[2J\x7f", 11)), "a\\tb\\r\\n\\0\\x1B[2J\\x7F");
    EXPECT_EQ(cli::Escaped("\xc2\x9b" "1m"), "\\xC2\\x9B1m");             // CSI as a C1 control
    EXPECT_EQ(cli::Escaped("45" NBSP "250 \xc3\xa9\\"), "45" NBSP "250 \xc3\xa9\\"); // the rest as it is
    EXPECT_EQ(cli::Escaped("R\xe9mun\xc3"), "R\\xE9mun\\xC3"); // bytes that are not UTF-8
}

} // namespace
