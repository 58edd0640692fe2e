// The separator on Windows: LOCALE_SDECIMAL of the thread's locale, under
// the rule every platform shares. Run under Wine with LANG=C.UTF-8, where the
// user's locale is en-US and its separator the full stop.
#include "rtl/DecimalSeparator.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalSeparatorWindows, LoadsTheThreadLocalesSetting) {
    rtl::SetDecimalSeparator(',');
    rtl::LoadDecimalSeparator();
    EXPECT_EQ(rtl::DecimalSeparator(), '.');
}

TEST(DecimalSeparatorWindows, SetKeepsTheValueUntilTheNextLoad) {
    rtl::SetDecimalSeparator(',');
    EXPECT_EQ(rtl::DecimalSeparator(), ',');
    rtl::LoadDecimalSeparator();
    EXPECT_EQ(rtl::DecimalSeparator(), '.');
}

TEST(DecimalSeparatorWindows, UsableSeparators) {
    EXPECT_TRUE(rtl::IsUsableDecimalSeparator(','));
    EXPECT_TRUE(rtl::IsUsableDecimalSeparator('.'));
    EXPECT_FALSE(rtl::IsUsableDecimalSeparator('5'));
    EXPECT_FALSE(rtl::IsUsableDecimalSeparator(' '));
    EXPECT_FALSE(rtl::IsUsableDecimalSeparator('e'));
}

} // namespace
