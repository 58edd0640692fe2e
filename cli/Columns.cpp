/*
 * Turns the column the user typed into a field index and a display name, and picks the header of
 * the column the tool adds. ResolveColumn tries three readings in turn, a field number, the exact
 * header name, then the folded name, each only when the one before found nothing. Both functions
 * compare through FoldName, so what counts as the same name is decided in one place. Neither keeps
 * state between calls.
 */
#include "cli/Columns.h"

#include <algorithm>

#include "cli/CsvReader.h"
#include "cli/Escape.h"
#include "cli/Messages.h"

namespace cli {

bool ResolveColumn(const std::string& wanted, bool header, const std::vector<std::string>& names,
                   std::string_view display, ColumnChoice& choice, std::string& problem) {
    const std::string file(display);
    const auto number = FieldNumber(wanted);
    // A number wins over a header with the same text: 3 gives index 2. One past the names is
    // accepted here, and choice.name then keeps what it held.
    if (number) {
        choice.index = *number - 1;
        if (header && choice.index < names.size())
            choice.name = Escaped(names[choice.index]);
        return true;
    }
    // The name on the command line is in the user's encoding: UTF-8, or else
    // Windows' own.
    std::string target;
    AppendUtf8(target, TrimSpaces(wanted), IsValidUtf8(wanted) ? Encoding::Utf8 : Encoding::Windows1252);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; header && i < names.size(); ++i)
        if (names[i] == target)
            found.push_back(i);
    // An exact match ends the search: with Salaire and SALAIRE both in the header, Salaire finds
    // one field, while salaire finds both and is refused below.
    if (found.empty()) {
        // "salaire" for "Salaire", "remuneration" for "Rémunération".
        const std::string folded = FoldName(target);
        for (std::size_t i = 0; header && i < names.size(); ++i)
            if (FoldName(names[i]) == folded)
                found.push_back(i);
    }
    if (found.empty()) {
        std::string listed;
        for (std::size_t i = 0; i < names.size() && i < 30; ++i)
            listed += (i == 0 ? "'" : ", '") + Escaped(names[i]) + "'";
        if (names.size() > 30)
            listed += ", ...";
        problem = header ? Format(_("%s: no column '%s' in the header line; its columns are %s"), file.c_str(),
                                  Escaped(target).c_str(), listed.c_str())
                         : Format(_("%s: no column '%s': the file has no header line"), file.c_str(),
                                  Escaped(target).c_str());
        return false;
    }
    if (found.size() > 1) {
        problem = Format(_("%s: column '%s' is in the header line twice, fields %zu and %zu: give its number"),
                         file.c_str(), Escaped(target).c_str(), found[0] + 1, found[1] + 1);
        return false;
    }
    choice.index = found[0];
    choice.name = Escaped(names[found[0]]);
    return true;
}

std::string AddedColumnName(const std::vector<std::string>& names, Encoding encoding) {
    // Beside "IRG retenu", a column named "IRG" would read as a recorded one.
    const bool recorded = std::any_of(names.begin(), names.end(), [](const std::string& x) {
        const std::string folded = FoldName(x);
        return folded == "irg" || folded.rfind("irg ", 0) == 0;
    });
    std::string chosen = recorded ? "IRG calculé" : "IRG";
    // With IRG and IRG calculé in the header, the start value is taken and the loop ends at IRG
    // calculé 2.
    for (int n = 2; std::any_of(names.begin(), names.end(),
                                [&](const std::string& x) { return FoldName(x) == FoldName(chosen); });
         ++n)
        chosen = "IRG calculé " + std::to_string(n);
    std::string name;
    AppendEncoded(name, chosen, encoding);
    return name;
}

} // namespace cli
