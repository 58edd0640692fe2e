// irg2008-paie.exe's box: a screen's worth, whatever the files and their rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/PaieBox.h"

namespace {

TEST(PaieBox, AtMostAScreen) {
    // The expected counts show the layout: a file shows two lines, at most three rows and one line
    // for the rest. With 4 rows that is 6 lines, so two files and the line between them make 13.
    const struct {
        int files;
        unsigned long long rows; // not valid, in each file
        bool everyOtherWithoutSheet;
        std::size_t lines;
        const char* last;
    } cases[] = {
        {1, 0, false, 2, "Total I.R.G: 0"},
        {1, 3, false, 5, "  row 3"},
        {1, 1'000'000, false, 6, "  and 999997 more rows not valid"},
        {2, 4, false, 13, "  and 1 more row not valid"},
        {5, 4, false, 29, "and 1 more file"},
        {500, 10, true, 29, "and 496 more files; without a sheet: 248"},
    };
    for (const auto& c : cases) {
        cli::PaieBox box;
        for (int f = 0; f < c.files; ++f) {
            box.Line("file " + std::to_string(f) + ": sheet written beside it");
            box.Line("Total I.R.G: 0");
            for (unsigned long long r = 1; r <= c.rows; ++r)
                box.Row("row " + std::to_string(r));
            // Odd files have no sheet, so of the 496 files left out after the first four, 4 to
            // 499, 248 are counted.
            box.EndFile(!c.everyOtherWithoutSheet || f % 2 == 0);
        }
        const std::string text = box.Text();
        // The text has no newline at its end, hence the extra one.
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') + 1), c.lines) << text;
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.last) << text;
        EXPECT_LE(c.lines, cli::PaieBox::kLines);
    }
}

TEST(PaieBox, LongCellCutAtACharacter) {
    cli::PaieBox box;
    // The two-byte character straddles the limit of kLineBytes, so it goes whole; the indent and
    // the ellipsis are not counted in that limit.
    box.Row(std::string(cli::PaieBox::kLineBytes - 1, 'x') + "\xc3\xa9" + std::string(100000, 'y'));
    box.EndFile(true);
    EXPECT_EQ(box.Text(), "  " + std::string(cli::PaieBox::kLineBytes - 1, 'x') + "\u2026");
}

} // namespace
