// The separator on Windows: LOCALE_SDECIMAL of the thread's locale, under
// the rule every platform shares. Run under Wine with LANG=C.UTF-8, where the
// user's locale is en-US and its separator the full stop.
#include "rtl/DecimalSeparator.h"

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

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

// The setting as the program's stand-in file gives it (what the window test
// uses for the reload), from one character that fits to the ones that do not:
// the Arabic decimal separator, one character but no single byte, is refused
// here as a two-byte radix character is on POSIX.
TEST(DecimalSeparatorWindows, SettingsThatAreNotOneUsableByteGiveTheFullStop) {
    wchar_t dir[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, dir), 0u);
    const std::wstring path = std::wstring(dir) + L"irg2008-sdecimal-test.txt";
    struct Row {
        const char* setting;
        char separator;
    };
    const Row rows[] = {
        {",", ','},
        {"/", '/'},
        {"\xD9\xAB", '.'}, // U+066B ARABIC DECIMAL SEPARATOR
        {"\xD9\xAC", '.'}, // U+066C ARABIC THOUSANDS SEPARATOR
        {"\xC2\xB7", '.'}, // U+00B7 MIDDLE DOT: one byte in code page 1252, not ASCII
        {",,", '.'},
        {"", '.'},
        {"5", '.'},
    };
    ASSERT_TRUE(SetEnvironmentVariableW(L"IRG2008_SDECIMAL_STANDIN", path.c_str()));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.setting);
        FILE* f = _wfopen(path.c_str(), L"wb");
        ASSERT_NE(f, nullptr);
        std::fputs(r.setting, f);
        std::fclose(f);
        rtl::SetDecimalSeparator('#');
        rtl::LoadDecimalSeparator();
        EXPECT_EQ(rtl::DecimalSeparator(), r.separator);
    }
    SetEnvironmentVariableW(L"IRG2008_SDECIMAL_STANDIN", nullptr);
    DeleteFileW(path.c_str());
}

} // namespace
