#pragma once
// Payroll files: the I.R.G column of a delimited text file, computed or
// checked against a recorded one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"
#include "cli/SheetFormat.h"
#include "cli/Sink.h"

namespace cli {

// What a run says besides its sheet or report. Texts are UTF-8, translated,
// without the program's name and without a final line break.
class CsvMessages {
public:
    virtual ~CsvMessages() = default;
    // A row that is not valid, while computing (reconciling, it goes into the
    // report): the file as messages name it, its row, then the column and
    // the reason.
    virtual void Row(std::string_view file, std::uint64_t row, std::string_view text) = 0;
    // A word about the run: a decision and what showed it, a doubt.
    virtual void Note(std::string_view text) = 0;
    // A line of the totals, while computing (reconciling, they end the report).
    virtual void Totals(std::string_view line) = 0;
    // The run stopped before its end. usage: the command line is at fault
    // (irg2008-cli then shows its synopsis).
    virtual void Stop(std::string_view text, bool usage) = 0;
    // Everything said so far is delivered; false when some of it was lost.
    virtual bool Flush() { return true; }
};

// irg2008-cli's way: "irg2008-cli: FILE:ROW: TEXT." and so on, buffered, to a
// writer (standard error).
class StreamMessages final : public CsvMessages {
public:
    explicit StreamMessages(Writer& writer) : err_(writer, std::size_t{1} << 16) {}
    void Row(std::string_view file, std::uint64_t row, std::string_view text) override;
    void Note(std::string_view text) override;
    void Totals(std::string_view line) override;
    void Stop(std::string_view text, bool usage) override;
    bool Flush() override;

private:
    Sink err_;
};

// Where a run writes; nullptr for either is the standard stream.
struct CsvSinks {
    Writer* output = nullptr;         // the computed sheet, or the report
    CsvMessages* messages = nullptr;  // else StreamMessages on standard error
};

// One file of a run, as it was read.
struct CsvFileSummary {
    std::string display; // the file's name in messages, UTF-8
    SheetFormat format;
    unsigned long long rows = 0, invalid = 0, differ = 0;
};

// What a run did, for a caller that reports it its own way.
struct CsvSummary {
    unsigned long long rows = 0, invalid = 0, differ = 0;
    std::string column;   // the amount column's name or number
    std::string totalTax; // exact, with the file's decimal separator
    std::vector<CsvFileSummary> files; // those whose format was decided, in order
};

// The files are options.operands, in order; "-" (or no file at all) is
// standard input, which is read from the standard input descriptor whatever
// the sinks.
int RunCsv(const Options& options, const CsvSinks& sinks, CsvSummary* summary = nullptr);
int RunCsv(const Options& options, CsvSummary* summary = nullptr);

} // namespace cli
