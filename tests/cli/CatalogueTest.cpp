// The catalogue reader of systems without gettext, on the French catalogue
// that msgfmt built: the same texts as gettext gives, and nothing from a
// damaged file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cli/Catalogue.h"

namespace {

std::string FrenchCatalogue() {
    std::ifstream in(IRG2008_LOCALEDIR "/fr/LC_MESSAGES/irg2008-cli.mo", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Catalogue, TranslatesWhatMsgfmtWrote) {
    const std::string bytes = FrenchCatalogue();
    ASSERT_FALSE(bytes.empty());
    const cli::Catalogue fr(bytes);
    EXPECT_STREQ(fr.Translate("(standard input)"), "(entrée standard)");
    EXPECT_STREQ(fr.Translate("%s: argument %llu: "), "%s: argument %llu : ");
    EXPECT_STREQ(fr.Translate("not in the catalogue"), "not in the catalogue");
    EXPECT_STREQ(fr.Translate(""), ""); // the header is no translation
}

TEST(Catalogue, DamagedFilesTranslateNothing) {
    std::string bytes = FrenchCatalogue();
    ASSERT_GT(bytes.size(), 64u);
    for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), bytes.substr(0, 19), std::string(40, '\xff'),
                                       std::string("\xde\x12\x04\x95") + std::string(16, '\x7f')}) {
        const cli::Catalogue c(damaged);
        EXPECT_TRUE(c.Empty());
        EXPECT_STREQ(c.Translate("(standard input)"), "(standard input)");
    }
}

} // namespace
