#pragma once
// Payroll files: the I.R.G column of a delimited text file, computed or
// checked against a recorded one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"

namespace cli {

struct CsvSettings {
    char separator = '.';
    std::optional<std::string> column;
    char delimiter = 0; // 0: from each file's first line
    HeaderChoice header = HeaderChoice::Detect;
    std::optional<std::string> check; // reconcile instead of compute
    int decimals = -1;
    bool totals = false;
};

// Files in order; "-" (or no file at all) is standard input.
int RunCsv(const CsvSettings& settings, std::vector<std::string_view> files);

} // namespace cli
