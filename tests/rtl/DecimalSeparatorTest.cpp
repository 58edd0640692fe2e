/*
 * Checks how the decimal separator is derived from a locale name, from the environment and from a
 * system locale handed over on reload. The fixture builds its locales once for the suite, points
 * LOCPATH at them and clears the locale variables before each of its tests. Those tests set
 * variables, load or reload, and read the separator back, each step replacing what the previous
 * one left. The character rule needs no locale and runs without the fixture.
 */
#include "rtl/DecimalSeparator.h"
#include "tests/support/TestLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Builds the locales the tests need into a private LOCPATH in the build tree
// (once), so that the result does not depend on what the machine has installed.
class DecimalSeparatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(IRG_TEST_LOCALE_DIR);
        // The build call stands before && so that a failure for one name does not stop the others
        // from being tried; a single failure still leaves built_ false.
        for (const char* name : {"fr_FR", "en_US", "ps_AF"})
            built_ = support::BuildTestLocale(*dir_, name) && built_;
        ::setenv("LOCPATH", dir_->c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete dir_;
        ::unsetenv("LOCPATH");
    }
    void SetUp() override {
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so a missing locale is
        // not mistaken for a wrong separator.
        ASSERT_TRUE(built_) << "localedef could not build the test locales (package 'locales')";
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
            ::unsetenv(name);
    }
    static void Env(const char* name, const char* value) { ::setenv(name, value, 1); }

    static inline fs::path* dir_ = nullptr;
    static inline bool built_ = true;
};

TEST_F(DecimalSeparatorTest, OneByteRadixOrTheFullStop) {
    struct Row {
        const char* locale;
        char separator;
    };
    const Row rows[] = {
        {"fr_FR.UTF-8", ','},  // one byte
        {"en_US.UTF-8", '.'},
        {"ps_AF.UTF-8", '.'},  // U+066B, two bytes in UTF-8
        {"xx_YY.UTF-8", '.'},  // not installed
        {"C", '.'},
        {"", '.'},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.locale);
        EXPECT_EQ(rtl::SeparatorOfLocale(r.locale), r.separator);
    }
}

TEST(DecimalSeparatorRule, PrintableAsciiThatCannotBePartOfAnAmount) {
    for (char good : {',', '.', ';', '\'', '_', '/', '#', 'a', 'Z', '~', '!'}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(rtl::IsUsableDecimalSeparator(good));
    }
    for (char bad : {'\0', '\t', '\n', '\x1b', ' ', '0', '9', '+', '-', 'e', 'E', '\x7f', '\xa0', '\xff'}) {
        // Goes through unsigned char so that '\xa0' is traced as 160, not as -96 where char is
        // signed.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(bad)));
        EXPECT_FALSE(rtl::IsUsableDecimalSeparator(bad));
    }
}

TEST_F(DecimalSeparatorTest, FollowsPosixOrderOfTheEnvironment) {
    Env("LANG", "fr_FR.UTF-8");
    rtl::LoadDecimalSeparator();
    EXPECT_EQ(rtl::DecimalSeparator(), ',');

    Env("LC_NUMERIC", "en_US.UTF-8");
    rtl::LoadDecimalSeparator();
    EXPECT_EQ(rtl::DecimalSeparator(), '.');

    Env("LC_ALL", "fr_FR.UTF-8");
    rtl::LoadDecimalSeparator();
    EXPECT_EQ(rtl::DecimalSeparator(), ',');

    // LC_NUMERIC (en_US) decides again; falling through to LANG (fr_FR) would give a comma.
    Env("LC_ALL", ""); // empty counts as unset
    rtl::LoadDecimalSeparator();
    EXPECT_EQ(rtl::DecimalSeparator(), '.');
}

TEST_F(DecimalSeparatorTest, ReloadTakesTheNewSystemLocaleUnlessTheUserChoseOne) {
    Env("LANG", "en_US.UTF-8");
    rtl::LoadDecimalSeparator();
    EXPECT_EQ(rtl::DecimalSeparator(), '.');

    rtl::ReloadDecimalSeparator("fr_FR.UTF-8", "en_US.UTF-8"); // LC_NUMERIC of the system
    EXPECT_EQ(rtl::DecimalSeparator(), ',');
    rtl::ReloadDecimalSeparator("", "en_US.UTF-8"); // then its LANG
    EXPECT_EQ(rtl::DecimalSeparator(), '.');
    rtl::ReloadDecimalSeparator("", "fr_FR.UTF-8");
    EXPECT_EQ(rtl::DecimalSeparator(), ',');
    // The comma left by the previous call must not survive: LANG is still en_US.
    rtl::ReloadDecimalSeparator("", ""); // nothing new: the environment's LANG
    EXPECT_EQ(rtl::DecimalSeparator(), '.');

    // The arguments alone would give a comma, so the full stop shows that LC_NUMERIC was
    // preferred.
    Env("LC_NUMERIC", "en_US.UTF-8"); // the user's own choice wins
    rtl::ReloadDecimalSeparator("fr_FR.UTF-8", "fr_FR.UTF-8");
    EXPECT_EQ(rtl::DecimalSeparator(), '.');
    Env("LC_ALL", "fr_FR.UTF-8");
    rtl::ReloadDecimalSeparator("en_US.UTF-8", "en_US.UTF-8");
    EXPECT_EQ(rtl::DecimalSeparator(), ',');
}

} // namespace
