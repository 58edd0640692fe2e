// irg2008-cli: the I.R.G of the 2008 scale for a batch of amounts, or for the
// amount column of a payroll file.
//
// A bad line or row never stops the batch: it gets an empty result and a
// message on standard error. Memory stays bounded whatever the input; running
// out of it anyway ends with a message and the input/output status.
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/CsvMode.h"
#include "cli/LineMode.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Report.h"
#include "cli/Sink.h"
#include "cli/System.h"
#include "rtl/DecimalSeparator.h"
#include "rtl/X87.h"

namespace {

using namespace cli;

// Builds the whole help text first and writes it in one go, so a failed write is seen once, at the
// end, and decides the status. The separator passed in is only shown, as the current default.
int PrintHelp(char separator) {
    std::string text = _(kSynopsis);
    text += "\n\n";
    // Only this part goes through Format, so a literal percent sign in it or in its translations
    // would have to be doubled. The arguments follow the order of the text: %zu takes the line
    // limit, 8388608, then %c takes the separator.
    text += Format(
        _("Computes the I.R.G of the 2008 scale on each AMOUNT, or on each line of\n"
          "standard input when no AMOUNT is given (LF or CR LF line endings). Prints\n"
          "one line per amount, in order: the tax, or nothing for a text that is not\n"
          "an amount (the reason then goes to standard error, and the batch goes on).\n"
          "Amounts of 15000 and below owe 0. A line longer than %zu bytes, or holding\n"
          "a NUL byte, is not an amount.\n"
          "\n"
          "  --separator C  decimal separator of amounts and taxes: one printable ASCII\n"
          "                 character, not a digit, space, sign, 'e' or 'E'\n"
          "                 (default: the locale's, now '%c')\n"
          "  --with-amount  print the amount, a TAB, then the tax\n"
          "  -h, --help     print this help and exit\n"
          "  -V, --version  print the version and exit\n"
          "  --             end of options; arguments starting with \"--\" are options,\n"
          "                 any other (\"-7\" too) is an amount\n"),
        kMaxLineBytes, separator);
    text += "\n";
    // Appended as it stands, without Format, so a percent sign here needs no doubling. The English
    // text is also the key looked up in the catalogue: after any edit, even to the spacing, the
    // old translation is no longer found and the English shows until the catalogues follow.
    text += _("Payroll files (--csv): reads each FILE ('-' or none: standard input) as\n"
              "delimited text (RFC 4180 quotes, LF or CR LF) and writes it back with every\n"
              "byte kept and one field added to each row: the tax of the amount column,\n"
              "empty when the field is not an amount (message with file, line, column and\n"
              "reason). Amounts may be quoted and grouped by three with a space or a\n"
              "no-break space (\"45 250,75\"); otherwise the grammar is the window's.\n"
              "The added column is named 'IRG', or 'IRG calculé' when the header already\n"
              "has an 'IRG' (then 'IRG calculé 2', and so on).\n"
              "\n"
              "Decided from the first 64 KiB of each file, before anything is written:\n"
              "  encoding        UTF-8 (with or without byte-order mark), or Windows-1252\n"
              "                  when the bytes are not UTF-8; UTF-16 is refused\n"
              "  delimiter       ';' or TAB when the first line holds one (the more\n"
              "                  frequent), else ',' (unless that line is one amount with\n"
              "                  a decimal comma), else one field per row\n"
              "  header line     when a column is given by name, or when the first line's\n"
              "                  amount field is not an amount and the next row's is one\n"
              "  decimal sep.    that of the first amount written with '.' or ','; when\n"
              "                  all are whole numbers, the locale's\n"
              "\n"
              "  --column COL    the amount column: header name or field number from 1\n"
              "                  (needed unless the rows have one field)\n"
              "  --delimiter C   ';', ',' or TAB ('tab'); it may be the decimal separator\n"
              "                  when amounts are quoted (\"45 250,75\")\n"
              "  --header, --no-header\n"
              "                  the first line is, or is not, a header\n"
              "  --encoding E    utf-8, windows-1252 or windows-1256\n"
              "  --check COL     reconcile: a sheet (in the file's delimiter and encoding)\n"
              "                  of the rows whose recorded tax in COL differs from the\n"
              "                  computed one, and of the rows not valid with the reason\n"
              "                  (file, line, amount, recorded, computed, difference,\n"
              "                  reason), then a summary\n"
              "  --decimals N    the computed tax rounded to N decimals (0 to 4), halves\n"
              "                  away from zero, as payslips show it: written so, and\n"
              "                  compared so with --check\n"
              "  --totals        rows read, rows not valid, total taxable amount and\n"
              "                  total I.R.G, exact, and with --decimals the total of the\n"
              "                  rounded taxes (on standard error when computing)\n"
              "\n"
              "Several files make one sheet: they must share encoding, delimiter, decimal\n"
              "separator and (when computing) header line; the first file's header comes\n"
              "once. Standard output may not be one of the files.\n"
              "\n"
              "Example, a French export (';', comma decimals, header):\n"
              "  irg2008-cli --csv --column Salaire paie.csv > paie-irg.csv\n"
              "  irg2008-cli --csv --column Salaire --check IRG --decimals 2 paie.csv\n"
              "\n"
              "Exit status: 0 when every amount was valid (and, with --check, every row\n"
              "agreed), 1 otherwise, 2 for a usage error, 3 when reading or writing failed\n"
              "or memory ran out. A closed output pipe ends the run quietly with 3.\n");
    Sink out(sys::kStandardOutput, 8192);
    out.Append(text);
    // Flush must come before Failed: text still held in the buffer has not been tried, and the
    // Sink drops it when destroyed.
    out.Flush();
    return out.Failed() ? OutputFailed(out.Error()) : kAllValid;
}

// Chooses one mode and returns its exit status. Help comes before version when both are given, and
// both come before any reading of input. The operands are files under --csv and amounts otherwise.
int Main(int argc, char** argv) {
    std::string problem;
    const auto options = ParseOptions(argc, argv, problem);
    // ParseOptions sets problem on each path that returns nothing, so there is a text to show
    // here.
    if (!options)
        return UsageError(problem);

    // This is the locale's separator even when --separator was given, because the help text
    // describes the default.
    if (options->help)
        return PrintHelp(rtl::DecimalSeparator());
    if (options->version) {
        Sink out(sys::kStandardOutput, 256);
        // The version macro is joined to the literals beside it by the compiler, so it must expand
        // to a string literal.
        out.Append(std::string(kProgram) + " " IRG2008_VERSION "\n");
        out.Flush();
        return out.Failed() ? OutputFailed(out.Error()) : kAllValid;
    }
    // The separator is passed on as given, possibly absent; the locale's is filled in below for
    // the line mode alone.
    if (options->csv)
        return RunCsv(*options);
    const char separator = options->separator.value_or(rtl::DecimalSeparator());
    // With no operand the amounts come from standard input. A lone "-" is an operand, so here it
    // is taken as an amount rather than as standard input.
    if (options->operands.empty())
        return RunLines(separator, options->withAmount);
    return RunAmounts(options->operands, separator, options->withAmount);
}

} // namespace

// Prepares the process, runs Main on UTF-8 arguments and turns an escaping exception into a
// message and status 3.
int main(int argc, char** argv) {
    sys::Start();
    rtl::x87::Initialise();
    try {
        // Comes before Main so that usage errors and help are already translated, and inside the
        // try because finding the catalogue builds strings and paths that may throw.
        sys::StartMessages();
        // Owns the argument texts. The operands are views into these strings, so the vector must
        // stay alive and unchanged until Main returns.
        std::vector<std::string> arguments = sys::Arguments(argc, argv);
        std::vector<char*> pointers;
        // The pointers are taken once the vector is complete: adding an argument later could move
        // the strings and leave the pointers dangling. The loop goes by reference for the same
        // reason, as a copy would die at the end of each turn.
        for (auto& argument : arguments)
            pointers.push_back(argument.data());
        // Keeps the convention that argv[argc] is null. The count passed below is that of the
        // arguments, so this entry is not included in it.
        pointers.push_back(nullptr);
        return Main(static_cast<int>(arguments.size()), pointers.data());
    } catch (const std::bad_alloc&) {
        // Nothing more may be allocated here: plain writes.
        const char* const what = _("out of memory");
        (void)sys::Write(sys::kStandardError, "irg2008-cli: ", 13);
        (void)sys::Write(sys::kStandardError, what, std::strlen(what));
        (void)sys::Write(sys::kStandardError, "\n", 1);
    } catch (const std::exception& error) {
        Say(std::string(kProgram) + ": " + error.what() + "\n");
    }
    // Reached only after one of the handlers above; a normal run returns Main's status from inside
    // the try.
    return kInputOutputError;
}
