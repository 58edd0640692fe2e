#include "cli/Columns.h"

#include <algorithm>

#include "cli/Escape.h"
#include "cli/Messages.h"

namespace cli {

bool ResolveColumn(const std::string& wanted, bool header, const std::vector<std::string>& names,
                   std::string_view display, ColumnChoice& choice, std::string& problem) {
    const std::string file(display);
    const auto number = FieldNumber(wanted);
    if (number) {
        choice.index = *number - 1;
        if (header && choice.index < names.size())
            choice.name = Escaped(names[choice.index]);
        return true;
    }
    // The name on the command line is in the user's encoding: UTF-8, or else
    // Windows' own.
    std::string target;
    std::string_view trimmed = wanted;
    while (!trimmed.empty() && trimmed.front() == ' ')
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.remove_suffix(1);
    AppendUtf8(target, trimmed, IsValidUtf8(wanted) ? Encoding::Utf8 : Encoding::Windows1252);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; header && i < names.size(); ++i)
        if (names[i] == target)
            found.push_back(i);
    if (found.empty()) {
        problem = Format(_("%s: no column '%s' in the header line"), file.c_str(), Escaped(target).c_str());
        return false;
    }
    if (found.size() > 1) {
        problem = Format(_("%s: column '%s' is in the header line twice, fields %zu and %zu: give its number"),
                         file.c_str(), Escaped(target).c_str(), found[0] + 1, found[1] + 1);
        return false;
    }
    choice.index = found[0];
    choice.name = Escaped(target);
    return true;
}

namespace {

// The header names of a taxable amount, lower case, without accents.
bool NamesTaxableAmount(std::string_view utf8) {
    std::string name;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\xC3' && i + 1 < utf8.size() && (utf8[i + 1] == '\xA9' || utf8[i + 1] == '\x89' ||
                                                  utf8[i + 1] == '\xA8' || utf8[i + 1] == '\x88')) {
            name += 'e'; // é É è È
            ++i;
        } else {
            name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    for (std::string_view known : {"salaire", "montant", "remuneration", "assiette", "brut", "revenu"})
        if (name == known)
            return true;
    return name.find("imposable") != std::string::npos;
}

} // namespace

bool FindTaxableColumn(const std::vector<std::string>& names, std::string_view display, std::string& found,
                       std::string& problem) {
    const std::string file(display);
    std::vector<std::string> taxable;
    for (const auto& name : names)
        if (NamesTaxableAmount(name))
            taxable.push_back(name);
    if (taxable.size() == 1) {
        found = taxable.front();
        return true;
    }
    problem = taxable.empty() ? Format(_("%s: no column of the header line names the taxable amount"), file.c_str())
                              : Format(_("%s: several columns may hold the taxable amount ('%s', '%s')"),
                                       file.c_str(), Escaped(taxable[0]).c_str(), Escaped(taxable[1]).c_str());
    return false;
}

std::string AddedColumnName(const std::vector<std::string>& names, Encoding encoding) {
    std::string chosen = "IRG";
    for (int n = 1; std::any_of(names.begin(), names.end(),
                                [&](const std::string& x) { return EqualIgnoringAsciiCase(x, chosen); });
         ++n)
        chosen = n == 1 ? "IRG calculé" : "IRG calculé " + std::to_string(n);
    std::string name;
    AppendEncoded(name, chosen, encoding);
    return name;
}

} // namespace cli
