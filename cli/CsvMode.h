#pragma once
// Payroll files: the I.R.G column of a delimited text file, computed or
// checked against a recorded one.
#include "cli/Options.h"

namespace cli {

// The files are options.operands, in order; "-" (or no file at all) is
// standard input. The decimal separator is options.separator, or each file's
// own, or the locale's.
int RunCsv(const Options& options);

} // namespace cli
