#pragma once
// The taxable column of a payroll file dropped on irg2008-paie.exe, which
// takes no options: chosen from the header's names, or not at all.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Encoding.h"

namespace cli {

struct PaieColumn {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t index = kNone; // from 0
    // When no column is chosen: the columns that tie where the rule decides
    // (none when no name qualifies at all).
    std::vector<std::size_t> tied;
};

// In this order: a name holding "imposable" (not after "non" or "hors") or
// "assiette"; else a name that is exactly "salaire" or "montant". Never a
// name with a word "brut", "base", "net", "exonéré" or "hors". One name at the
// first rank that has any decides; several decide nothing.
PaieColumn ChoosePaieColumn(const std::vector<std::string>& names);

// The names of the first line that is not blank, in UTF-8, from the start of
// a file (its encoding and delimiter told as the batch tool tells them).
std::vector<std::string> HeaderNames(std::string_view start, bool atEnd);

} // namespace cli
