#pragma once
// Payroll files: the I.R.G column of a delimited text file, computed or
// checked against a recorded one.
#include <string>

#include "cli/Options.h"

namespace cli {

// What a run did, for a caller that reports it its own way.
struct CsvSummary {
    unsigned long long rows = 0, invalid = 0, differ = 0;
    std::string column;   // the amount column's name or number
    std::string totalTax; // exact, with the file's decimal separator
};

// The files are options.operands, in order; "-" (or no file at all) is
// standard input. The decimal separator is options.separator, or each file's
// own, or the locale's.
int RunCsv(const Options& options, CsvSummary* summary = nullptr);

} // namespace cli
