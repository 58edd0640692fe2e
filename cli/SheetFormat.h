#pragma once
// How a payroll file is read, decided once from the start of the file (the
// look-ahead) and the options, before anything is written: a pure function of
// those bytes, so that a file and a pipe holding them read alike.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Encoding.h"
#include "cli/Options.h"

namespace cli {

// What showed a decision: a row of the sheet (numbered as a spreadsheet
// shows it, the first line being row 1), an option, or nothing at all.
struct Evidence {
    std::uint64_t row = 0; // 0: not a row
    std::string what;      // UTF-8: the option, or the cell's text; empty for a default
};

struct ColumnChoice {
    std::size_t index = 0;
    std::string name; // from the header line, as UTF-8, for messages
};

struct SheetFormat {
    Encoding encoding = Encoding::Utf8;
    Evidence encodingFrom;
    char delimiter = ';';
    Evidence delimiterFrom;
    bool header = false;
    Evidence headerFrom;
    char separator = '.';
    bool separatorFound = false; // from the file's amounts, or given
    Evidence separatorFrom;
    std::string grouping;        // of the recorded figures, in the file's encoding
    int decimals = -1;           // reconciling without --decimals: those of the recorded figures
    Evidence decimalsFrom;
    ColumnChoice amount, recorded;
    std::string addedName;       // the computed column's header name, in the file's encoding
    std::string headerRaw;       // the header line's bytes
    std::size_t fieldCount = 0;  // fields of the header line, or of the first row
    std::string ending = "\n";   // the file's first line ending
    bool hadBom = false;
};

// The start of a file as read.
struct LookAhead {
    std::string_view bytes; // without the byte-order mark
    bool whole = false;     // the bytes are the whole file
    bool hadBom = false;
};

struct FormatDecision {
    std::optional<SheetFormat> format; // nothing: the run stops with problem
    std::string problem;               // translated, UTF-8
    bool usage = true;                 // the problem is the command line's
    std::vector<std::string> notes;    // said before the rows
    bool needMore = false;             // no complete row yet: give a longer look-ahead
};

// How many bytes of a file's start the decision reads, the same from a file
// and from a pipe; extended, up to kLookAheadBound, to the end of the first
// row that is not blank (a long header line).
inline constexpr std::size_t kLookAhead = std::size_t{64} << 10;
inline constexpr std::size_t kLookAheadBound = std::size_t{1} << 20;

// display: the file as messages name it. localeSeparator: the decimal
// separator of the user's locale, for a file whose amounts show none.
FormatDecision DecideFormat(const LookAhead& start, const Options& options, std::string_view display,
                            char localeSeparator);

} // namespace cli

namespace cli {

// The decisions and what showed them, one line for messages ("delimiter ';'
// (row 1), header row 1, decimal separator ',' (row 3: '45 000,55')...").
std::string DescribeFormat(const SheetFormat& format);

} // namespace cli
