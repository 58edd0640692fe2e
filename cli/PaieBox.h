#pragma once
// What irg2008-paie.exe's message box says about the files of one run: each
// file's lines, at most a screen's worth in all. A file past that is counted,
// not kept, and so is each row message past a file's first few: the box's
// memory does not grow with the files or their rows.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class PaieBox {
public:
    static constexpr std::size_t kLines = 30;    // a screen's worth of a box's text
    static constexpr std::size_t kRowsShown = 3; // row messages shown for one file
    static constexpr std::size_t kLineBytes = 160; // a line of the box, about

    // One file: its summary lines and its row messages, in any order, then
    // EndFile. A row message that will not be shown need not be made.
    void Line(std::string_view text);
    bool ShowsRow() const { return moreFiles_ == 0 && currentRows_ < kRowsShown; }
    void Row(std::string_view text);
    void EndFile(bool sheetWritten);

    std::string Text() const;

private:
    std::vector<std::string> shown_;   // lines of the files kept
    std::size_t shownLines_ = 0;       // the box's lines they take
    std::vector<std::string> current_, currentRowLines_; // the file being told
    unsigned long long currentRows_ = 0, moreFiles_ = 0, moreWithoutSheet_ = 0;
};

} // namespace cli
