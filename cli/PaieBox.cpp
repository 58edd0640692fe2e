/*
 * Builds a message box's text one file at a time. Line and Row fill two buffers; EndFile joins
 * them, measures the block and either keeps it or counts the file in moreFiles_. Once that count
 * leaves zero, later files are counted too, however short, so the text shows the first files of
 * the run without a gap.
 */
#include "cli/PaieBox.h"

#include "cli/Messages.h"

namespace cli {

namespace {

// A line cut at a character's edge.
std::string Cut(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes)
        return std::string(text);
    std::size_t end = bytes;
    // text[end] is the first byte left out: while it continues a UTF-8 character, the cut moves
    // back. With "é" (C3 A9) split before A9, both bytes go.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "\u2026";
}

} // namespace

void PaieBox::Line(std::string_view text) {
    if (moreFiles_ == 0)
        current_.push_back(Cut(text, 4 * kLineBytes));
}

void PaieBox::Row(std::string_view text) {
    if (ShowsRow())
        currentRowLines_.push_back("  " + Cut(text, kLineBytes));
    // Counted even when the text is not kept: EndFile gets the number of hidden rows from it.
    ++currentRows_;
}

void PaieBox::EndFile(bool sheetWritten) {
    current_.insert(current_.end(), currentRowLines_.begin(), currentRowLines_.end());
    currentRowLines_.clear();
    if (currentRows_ > kRowsShown) {
        const unsigned long long more = currentRows_ - kRowsShown;
        current_.push_back("  " + (more == 1 ? std::string(_("and 1 more row not valid"))
                                              : Format(_("and %llu more rows not valid"), more)));
    }
    // A long line takes several of the box's; two are kept for "and N more files".
    std::size_t lines = shown_.empty() ? 0 : 1;
    // A line of 159 bytes takes 1 line, one of 160 takes 2.
    for (const std::string& line : current_)
        lines += 1 + line.size() / kLineBytes;
    if (moreFiles_ == 0 && shownLines_ + lines + 2 <= kLines) {
        if (!shown_.empty())
            shown_.emplace_back();
        shown_.insert(shown_.end(), current_.begin(), current_.end());
        shownLines_ += lines;
    } else {
        ++moreFiles_;
        moreWithoutSheet_ += sheetWritten ? 0 : 1;
    }
    current_.clear();
    currentRows_ = 0;
}

std::string PaieBox::Text() const {
    std::string text;
    for (const std::string& line : shown_)
        text += line + "\n";
    if (moreFiles_ != 0) {
        text += "\n";
        text += moreFiles_ == 1 ? std::string(_("and 1 more file")) : Format(_("and %llu more files"), moreFiles_);
        if (moreWithoutSheet_ != 0)
            text += Format(_("; without a sheet: %llu"), moreWithoutSheet_);
        text += "\n";
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace cli
