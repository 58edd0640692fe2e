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

// Builds the whole help in one string before writing any of it, so the text goes out through a
// single Sink and one check covers it all. The separator only fills the '%c' of the first part;
// nothing is parsed or computed with it.
int PrintHelp(char separator) {
    std::string text = _(kSynopsis);
    text += "\n\n";
    // This part goes through Format, so a translation must keep %zu and then %c, in that order and
    // with those types, to match the two arguments below. A literal percent sign added here would
    // have to be doubled.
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
    // Appended without Format, so nothing is filled in and a percent sign would print as it
    // stands. The sizes are typed by hand: 64 KiB is kLookAhead (64 << 10 = 65536 bytes) and 1 MiB
    // is kLookAheadBound (1 << 20 = 1048576 bytes), so a change to either constant must be made
    // here too. The English text is also the catalogue key: after any edit, its translation is no
    // longer found until the catalogue follows.
    text += _("Payroll files (--csv): reads each FILE ('-' or none: standard input) as\n"
              "delimited text (RFC 4180 quotes, LF or CR LF) and writes it back with every\n"
              "byte kept and the tax of the amount column added to each row as the field\n"
              "after the header's last (a short row gets empty fields first), empty when\n"
              "the field is not an amount (message with file, row and reason). Rows are\n"
              "numbered as a spreadsheet shows them. Amounts may be quoted, grouped by three\n"
              "with a space or a no-break space (\"45 250,75\"), or with the other of '.'\n"
              "and ',' once the separator is known; U+2212 and U+2013 are minus signs,\n"
              "U+066B a decimal mark, and a final DA, DZD or the Arabic dinar sign is\n"
              "dropped. The added column is named 'IRG', or 'IRG calculé' when a header\n"
              "name reads as IRG (\"IRG retenu\"; then 'IRG calculé 2', and so on).\n"
              "\n"
              "Decided from the first 64 KiB of each file (to the end of its first row, up\n"
              "to 1 MiB), before anything is written; what the file does not show is asked\n"
              "(status 2, with the option that settles it), never guessed:\n"
              "  encoding        UTF-8 (with or without byte-order mark), or Windows-1252\n"
              "                  when the bytes are not UTF-8; UTF-16 is refused\n"
              "  delimiter       ';' or TAB when the first row holds one (the more\n"
              "                  frequent), else ',' when it splits the rows and is not a\n"
              "                  decimal comma (\"1001,50000\" on every row is asked)\n"
              "  header line     when a column is given by name, or when the first row's\n"
              "                  amount field is text that is not an amount; an empty one\n"
              "                  or a year (\"2024\") is asked\n"
              "  decimal sep.    from the amounts' own marks, the amount column first:\n"
              "                  both '.' and ',' (the last is decimal), one mark repeated\n"
              "                  (grouping), one mark followed by 1, 2 or 4+ digits, or\n"
              "                  after a lone 0 or 4+ digits; \"50,000\" tells nothing;\n"
              "                  marks that disagree, or only amounts like \"50,000\", are\n"
              "                  asked; whole numbers only: the locale's, for the taxes\n"
              "\n"
              "  --column COL    the amount column: header name (case and accents aside)\n"
              "                  or field number from 1 (needed unless the rows have one\n"
              "                  field)\n"
              "  --delimiter C   ';', ',' or TAB ('tab'); it may be the decimal separator\n"
              "                  when amounts are quoted (\"45 250,75\")\n"
              "  --header, --no-header\n"
              "                  the first line is, or is not, a header\n"
              "  --encoding E    utf-8, windows-1252 or windows-1256\n"
              "  --check COL     reconcile: a sheet (in the file's delimiter and encoding)\n"
              "                  of the rows whose recorded tax in COL differs from the\n"
              "                  computed one, has no recorded figure, or is not valid\n"
              "                  (file, row, identifier = the row's first field, amount,\n"
              "                  recorded, computed, difference, reason), then a summary;\n"
              "                  texts are written so that no spreadsheet runs them\n"
              "  --decimals N    the computed tax rounded to N decimals (0 to 4), halves\n"
              "                  away from zero, as payslips show it: written so, and\n"
              "                  compared so with --check (without it, --check compares\n"
              "                  at the recorded figures' most decimals)\n"
              "  --totals        rows read, rows not valid, total taxable amount and\n"
              "                  total I.R.G, exact, and with --decimals the total of the\n"
              "                  rounded taxes (on standard error when computing)\n"
              "  --verbose       say how each file is read, and which row showed it\n"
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
              "agreed), 1 otherwise, 2 for a usage error or a file that cannot be read as\n"
              "a payroll without an option, 3 when reading or writing failed or memory ran\n"
              "out. A closed output pipe ends the run quietly with 3.\n");
    // The capacity does not limit the text. A translation longer than 8192 bytes makes Append
    // flush and, being over half the capacity (4096), go straight to the writer.
    Sink out(sys::kStandardOutput, 8192);
    out.Append(text);
    // Sink's destructor does not flush: without this call a text still in the buffer would be
    // lost, and Failed below would report success because no write had been tried.
    out.Flush();
    return out.Failed() ? OutputFailed(out.Error()) : kAllValid;
}

// Picks one mode and returns its exit status. The tests run in order and the first match wins:
// with both help and csv set, only the help is printed and no file is opened.
int Main(int argc, char** argv) {
    std::string problem;
    // An empty result means the command line was refused, and problem then holds the reason that
    // UsageError is given.
    const auto options = ParseOptions(argc, argv, problem);
    if (!options)
        return UsageError(problem);

    // Passes the locale's separator even when --separator was given, because the help presents it
    // as the default ("the locale's, now").
    if (options->help)
        return PrintHelp(rtl::DecimalSeparator());
    if (options->version) {
        Sink out(sys::kStandardOutput, 256);
        // IRG2008_VERSION must be a string literal: the compiler joins it with the space and the
        // line feed around it before the addition to the program's name.
        out.Append(std::string(kProgram) + " " IRG2008_VERSION "\n");
        out.Flush();
        return out.Failed() ? OutputFailed(out.Error()) : kAllValid;
    }
    // Comes before the operands are looked at, since with --csv they are file names, not amounts.
    // The options go in whole and no locale separator is settled here, because each file's own
    // amounts may decide it.
    if (options->csv)
        return RunCsv(*options);
    // An explicit --separator wins over the locale: with --separator , the character is ',' even
    // where the locale uses '.'.
    const char separator = options->separator.value_or(rtl::DecimalSeparator());
    // No operand means standard input, so a bare call on a terminal waits for lines instead of
    // printing the help.
    if (options->operands.empty())
        return RunLines(separator, options->withAmount);
    return RunAmounts(options->operands, separator, options->withAmount);
}

} // namespace

int main(int argc, char** argv) {
    // Precedes every write, so that a closed pipe comes back to Sink as -1 with errno set and can
    // become an exit status.
    sys::Start();
    rtl::x87::Initialise();
    // Opens before StartMessages because finding the catalogue and copying the arguments already
    // allocate and may throw.
    try {
        // Must come before Main, whose help and usage errors are translated as they are built.
        sys::StartMessages();
        // Owns the texts that pointers refers to, so it must stay unchanged until Main returns.
        std::vector<std::string> arguments = sys::Arguments(argc, argv);
        std::vector<char*> pointers;
        // The reference matters: with a copy, each pointer would dangle as soon as its pass of the
        // loop ended.
        for (auto& argument : arguments)
            pointers.push_back(argument.data());
        // Ends the array as C's argv does. The count passed on comes from arguments and leaves
        // this entry out: two arguments give argc 2 and three pointers.
        pointers.push_back(nullptr);
        return Main(static_cast<int>(arguments.size()), pointers.data());
    } catch (const std::bad_alloc&) {
        // Nothing more may be allocated here: plain writes.
        const char* const what = _("out of memory");
        (void)sys::Write(sys::kStandardError, "irg2008-cli: ", 13);
        (void)sys::Write(sys::kStandardError, what, std::strlen(what));
        (void)sys::Write(sys::kStandardError, "\n", 1);
    } catch (const std::exception& error) {
        // Builds strings, which the handler above must not do. That one has to stay first:
        // std::bad_alloc derives from std::exception and would otherwise be caught here.
        Say(std::string(kProgram) + ": " + error.what() + "\n");
    }
    // Reached only from the two handlers, as the try block returns Main's status itself. Bytes
    // still held in a Sink when the exception passed through it are not written.
    return kInputOutputError;
}
