#pragma once
// The command line of irg2008-cli.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Encoding.h"
#include "cli/Messages.h"

namespace cli {

enum ExitStatus : int {
    kAllValid = 0,
    kSomeInvalid = 1,
    kUsageError = 2,
    kInputOutputError = 3,
};

inline constexpr std::string_view kProgram = "irg2008-cli";
// Translated where shown.
inline constexpr char kSynopsis[] =
    N_("Usage: irg2008-cli [--separator C] [--with-amount] [AMOUNT...]\n"
       "   or: irg2008-cli --csv [--column COL] [--delimiter C] [--header | --no-header]\n"
       "                   [--separator C] [--encoding E] [--check COL] [--decimals N]\n"
       "                   [--totals] [--verbose] [FILE...]");

enum class HeaderChoice { Detect, Yes, No };

struct Options {
    bool help = false;
    bool version = false;
    bool withAmount = false;
    bool csv = false;
    std::optional<char> separator;
    std::optional<std::string> column;
    char delimiter = 0; // 0: from the file's first line
    HeaderChoice header = HeaderChoice::Detect;
    std::optional<std::string> check;
    std::optional<Encoding> encoding; // nothing: from the file's bytes
    int decimals = -1; // -1: the exact tax, all four decimals
    bool totals = false;
    bool verbose = false; // say how each file is read, and what showed it
    // Amounts (line mode) or files (CSV mode), in order.
    std::vector<std::string_view> operands;
};

// A column given as a field number from 1 ("0" gives 0), or nothing for a
// header name.
std::optional<std::size_t> FieldNumber(const std::string& wanted);

// Reads argv; on a usage error returns nothing and sets problem (translated).
std::optional<Options> ParseOptions(int argc, char** argv, std::string& problem);

} // namespace cli
