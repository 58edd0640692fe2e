/*
 * Turns the command line into an Options value, or into nothing plus a message in problem. A first
 * pass over the arguments sets the plain switches, collects operands and keeps the raw text of
 * valued options; only then are those texts checked and stored, so the order of options on the
 * line does not matter. The checks run in a fixed order and stop at the first mistake, which
 * decides the message the user sees.
 */
#include "cli/Options.h"

#include "cli/Escape.h"
#include "cli/Messages.h"
#include "rtl/DecimalSeparator.h"

namespace cli {

namespace {

// An option that takes a value ("--name VALUE" or "--name=VALUE"), and where
// that value is stored.
struct Valued {
    std::string_view name;
    std::optional<std::string_view>* value;
};

} // namespace

// Tells a field number from a header name: digits alone give a number, anything else gives nothing
// and is taken as a name. Zero is returned as a number, and ParseOptions refuses it.
std::optional<std::size_t> FieldNumber(const std::string& wanted) {
    // Nine digits at most keep std::stoul within a 32-bit unsigned long, so it cannot throw; a
    // longer run of digits counts as a name.
    if (wanted.empty() || wanted.size() > 9 || wanted.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<std::size_t>(std::stoul(wanted));
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& problem) {
    Options o;
    bool options = true;
    // Kept as two flags until the end of the pass, so that giving both can be reported instead of
    // the last one winning.
    bool header = false, noHeader = false;
    // Empty optional means the option was not given, which differs from an empty value such as
    // "--column=". A repeated option overwrites its earlier value.
    std::optional<std::string_view> separator, column, delimiter, check, decimals, encoding;
    const Valued valued[] = {{"--separator", &separator},
                             {"--encoding", &encoding},
                             {"--column", &column},
                             {"--delimiter", &delimiter},
                             {"--check", &check},
                             {"--decimals", &decimals}};
    // Options that make sense only with --csv, in command line order; whether --csv was given is
    // known only after the pass.
    std::vector<std::string_view> csvOnly;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && (arg == "-h" || arg == "-V")) {
            (arg == "-h" ? o.help : o.version) = true;
            continue;
        }
        // A single dash does not make an option, so a negative amount such as "-1000" is an
        // operand. After "--", even texts starting with two dashes are.
        if (!options || arg.size() < 2 || arg.substr(0, 2) != "--") {
            o.operands.push_back(arg);
            continue;
        }
        bool known = true;
        if (arg == "--") {
            options = false;
        } else if (arg == "--with-amount") {
            o.withAmount = true;
        } else if (arg == "--help") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--csv") {
            o.csv = true;
        } else if (arg == "--header") {
            header = true;
            csvOnly.push_back(arg);
        } else if (arg == "--no-header") {
            noHeader = true;
            csvOnly.push_back(arg);
        } else if (arg == "--totals") {
            o.totals = true;
            csvOnly.push_back(arg);
        } else if (arg == "--verbose") {
            o.verbose = true;
            csvOnly.push_back(arg);
        } else {
            known = false;
            for (const auto& v : valued) {
                // The name must match whole or be followed by '=', so "--columns" is not taken for
                // "--column".
                if (arg != v.name && !(arg.size() > v.name.size() && arg.substr(0, v.name.size()) == v.name &&
                                       arg[v.name.size()] == '='))
                    continue;
                known = true;
                // Without '=', the next argument is the value whatever it looks like, even
                // "--csv", and ++i keeps the loop from reading it again.
                if (arg.size() > v.name.size()) {
                    *v.value = arg.substr(v.name.size() + 1);
                } else if (i + 1 < argc) {
                    *v.value = argv[++i];
                } else {
                    problem = Format(_("option '%s' needs a value"), std::string(v.name).c_str());
                    return std::nullopt;
                }
                // The table's name is stored rather than arg, so the message shows "--column" and
                // not "--column=3". The separator is left out because it serves both modes.
                if (v.name != "--separator")
                    csvOnly.push_back(v.name);
                break;
            }
        }
        if (!known) {
            problem = Format(_("unknown option '%s'"), Escaped(arg).c_str());
            return std::nullopt;
        }
    }
    // Help and version skip the checks below, but an unknown option or a missing value has already
    // failed in the loop.
    if (o.help || o.version)
        return o;

    if (separator) {
        if (separator->size() != 1 || !rtl::IsUsableDecimalSeparator((*separator)[0])) {
            problem = Format(_("invalid separator '%s': one printable ASCII character, not a digit, space, sign, 'e' or 'E'"),
                             Escaped(*separator).c_str());
            return std::nullopt;
        }
        o.separator = (*separator)[0];
    }
    if (!o.csv) {
        if (!csvOnly.empty()) {
            // The first such option on the command line is the one named.
            problem = Format(_("option '%s' needs --csv"), std::string(csvOnly.front()).c_str());
            return std::nullopt;
        }
        return o;
    }
    if (o.withAmount) {
        problem = _("option '--with-amount' is for amounts, not for --csv");
        return std::nullopt;
    }
    if (header && noHeader) {
        problem = _("options '--header' and '--no-header' exclude each other");
        return std::nullopt;
    }
    o.header = header ? HeaderChoice::Yes : noHeader ? HeaderChoice::No : HeaderChoice::Detect;
    if (delimiter) {
        if (*delimiter == ";" || *delimiter == "," || *delimiter == "\t") {
            o.delimiter = (*delimiter)[0];
        } else if (*delimiter == "tab" || *delimiter == "TAB") {
            o.delimiter = '\t';
        } else {
            problem = Format(_("invalid delimiter '%s': ';', ',' or TAB ('tab')"), Escaped(*delimiter).c_str());
            return std::nullopt;
        }
    }
    // A quote or a delimiter inside an amount would be read as the file's
    // structure, never as a decimal separator.
    if (o.separator && (*o.separator == '"' || *o.separator == '\'' || *o.separator == ';')) {
        problem = Format(_("invalid separator '%c' for --csv: a quote or a delimiter cannot be the decimal separator"),
                         *o.separator);
        return std::nullopt;
    }
    if (encoding) {
        o.encoding = EncodingFromName(*encoding);
        if (!o.encoding) {
            problem = Format(_("invalid encoding '%s': utf-8, windows-1252 or windows-1256"), Escaped(*encoding).c_str());
            return std::nullopt;
        }
    }
    // Both columns follow the same rule; one that was not given leaves its target untouched.
    for (const auto& [value, target] : {std::pair{column, &o.column}, std::pair{check, &o.check}}) {
        if (!value)
            continue;
        if (value->empty()) {
            problem = _("a column is a header name or a field number from 1");
            return std::nullopt;
        }
        *target = std::string(*value);
    }
    if (decimals) {
        // Exactly one character is accepted, so "04" is refused although its value would be in
        // range.
        if (decimals->size() != 1 || (*decimals)[0] < '0' || (*decimals)[0] > '4') {
            problem = Format(_("invalid number of decimals '%s': 0 to 4"), Escaped(*decimals).c_str());
            return std::nullopt;
        }
        o.decimals = (*decimals)[0] - '0';
    }
    // Checked last: the columns' form comes after every other mistake.
    for (const auto* wanted : {&o.column, &o.check}) {
        if (!*wanted)
            continue;
        const auto number = FieldNumber(**wanted);
        // An optional without a value never equals 0, so a header name passes this test, while "0"
        // and "00" are refused.
        if (number == std::size_t{0}) {
            problem = _("a column is a header name or a field number from 1");
            return std::nullopt;
        }
        // Only an explicit --no-header rules a name out here; with Detect, the name is let
        // through.
        if (!number && o.header == HeaderChoice::No) {
            problem = Format(_("column '%s' is a name: the files need their header line"), Escaped(**wanted).c_str());
            return std::nullopt;
        }
    }
    return o;
}

} // namespace cli
