// irg2008-cli --csv: payroll files computed and reconciled, as a process.
// Runs have LC_ALL=C unless a test says otherwise.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tax/Irg2008.h"
#include "tax/Money.h"
#include "tests/cli/RunCli.h"

namespace {

using clitest::Outcome;
using clitest::ArgsName;
using clitest::RunCli;

// The three are string literals, so the compiler joins them with their neighbours. Ending the
// literal also ends the hex escape: in "45\xa0250" the digits 250 would be read as part of the
// escape, while "45" NBSP "250,75" keeps them as text.
#define NBSP "\xc2\xa0"
#define NNBSP "\xe2\x80\xaf"
#define BOM "\xEF\xBB\xBF"

// The window's tax for an amount written with '.', shown with sep.
std::string Tax(const char* amount, char sep = ',') {
    // The expected value comes from the same tax functions, so a case that uses it checks that the
    // tool reads, rounds and writes the amount as the library does. The figures themselves are
    // held by the literals elsewhere, such as 600 for 18000 or 2500,0023 for 30000,0075.
    return tax::MoneyToText(tax::ComputeIrg2008(tax::TextToMoney(amount, '.')), sep);
}

// Gives back the full path, which the tests need twice: as an argument of the tool and inside the
// expected messages, which name the file. A second call with the same name replaces the first
// content, so each name belongs to one fixture.
std::string WriteFile(const std::string& name, const std::string& content) {
    const std::string path = std::string(IRG2008_CLI_TEST_DIR) + "/" + name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before a caller starts the tool on it. Binary mode keeps CR LF and NUL
    // bytes as given.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// This form, with ';' and a bare LF, fits only the runs whose input has them, since the report
// takes both from the file. A CR LF input needs its own header text.
const std::string kReportHeader = "file;row;identifier;amount;recorded;computed;difference;reason\n";

// The report's summary: the counts, then how the file was read.
std::string Checked(int rows, int agree, int differ, int missing, int invalid) {
    // The total is not derived from the other counts, so the caller must give figures that add up:
    // in Checked(7, 4, 2, 0, 1) the 7 is 4 + 2 + 0 + 1. The line ends with a bare LF, as for
    // kReportHeader.
    return "rows checked: " + std::to_string(rows) + ", agree: " + std::to_string(agree) + ", differ: " +
           std::to_string(differ) + ", no recorded figure: " + std::to_string(missing) + ", not valid: " +
           std::to_string(invalid) + "\n";
}

// The sentence after the quoted text is French even in runs under LC_ALL=C. The text must be given
// as the message shows it, with control bytes already escaped: an ESC byte is passed as the four
// characters \x1B and a NUL as \0.
std::string Bad(const std::string& where, const std::string& text) {
    return "irg2008-cli: " + where + ": '" + text + "' n'est pas une valeur en virgule flottante correcte.\n";
}

// A run of the tool on a small file: its output bytes, status and, when err
// is given, a part of standard error ("" for nothing there).
struct FileCase {
    // Shown with a failure through SCOPED_TRACE, which is how one entry of a long table is found.
    const char* name;
    std::vector<std::string> args; // after --csv
    // Fed to standard input, so messages call the file "(standard input)".
    std::string in;
    // Expect compares the whole output with it; ReportRowsAClerkActsOn takes it as the start only,
    // because the line on how the file was read follows.
    std::string out;
    // In these tests 0 means every row was usable and agreed, 1 that some row was not valid,
    // differed or had no recorded figure, 2 that the run was refused before any output, and 3 that
    // writing or memory failed.
    int status;
    // Three states: nullopt leaves standard error unchecked, "" demands that it be empty, and
    // other text must occur somewhere in it. The default lets a case end at its status.
    std::optional<std::string> err = std::nullopt;
};

// Uses EXPECT and not ASSERT, so one failing case does not hide the checks that follow it in the
// same table.
void Expect(const FileCase& c, const std::vector<std::string>& env) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"--csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = RunCli(args, c.in, env);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status) << r.err;
    // This return must come before the dereference below, as an empty optional has no string to
    // look at.
    if (!c.err)
        return;
    if (c.err->empty())
        EXPECT_EQ(r.err, "");
    else
        EXPECT_NE(r.err.find(*c.err), std::string::npos) << r.err;
}

// A French export: byte-order mark, CR LF, ';', quoted fields with a
// delimiter, a doubled quote and a line break inside, amounts grouped by the
// three grouping characters.
TEST(Csv, ComputeKeepsEveryByteAndAddsTheTax) {
    // The last record has no line end on purpose: the tool must add the tax there without adding a
    // line end. The blank line and the line break inside quotes test that neither is taken for a
    // row to compute.
    const std::string in = BOM "Matricule;Nom;Salaire;Service\r\n"
                               "1;\"Ben Ali; Karim\";\"45" NBSP "250,75\";Paie\r\n"
                               "2;\"Saïd \"\"le grand\"\"\";18 000;\"Compta\r\nsiège\"\r\n"
                               "3;Amrani;\"1" NNBSP "000" NNBSP "000\";\r\n"
                               "\r\n"
                               "4;Zerrouki;30000,0075;x";
    // The new field goes just before each record's own line end. Amrani's last field is empty, so
    // its row ends in ";;293500": the first ';' closes the empty field's left side, the second
    // starts the tax. The blank record gets no delimiter at all.
    const std::string expected = BOM "Matricule;Nom;Salaire;Service;IRG\r\n"
                                     "1;\"Ben Ali; Karim\";\"45" NBSP "250,75\";Paie;" + Tax("45250.75") + "\r\n"
                                     "2;\"Saïd \"\"le grand\"\"\";18 000;\"Compta\r\nsiège\";600\r\n"
                                     "3;Amrani;\"1" NNBSP "000" NNBSP "000\";;293500\r\n"
                                     "\r\n"
                                     "4;Zerrouki;30000,0075;x;2500,0023";
    // Both runs must give the same bytes: first with the column by name and the delimiter and
    // header found from the file, then with the column by number, the "--option=value" form, and
    // the delimiter and header stated.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--csv", "--column", "Salaire", "--separator", ","},
                                                 {"--csv", "--column=3", "--separator=,", "--delimiter", ";", "--header"}}) {
        const Outcome r = RunCli(args, in);
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(Csv, BadRowsGetAnEmptyFieldAndAMessage) {
    // The header is row 1, so A is row 2, the two-line "B\nb" row 3, C row 4, D row 5 and E row 6.
    // Each of B to D breaks in a different way: ungroupable digits, a missing field, a control
    // sequence after the number.
    const std::string a = WriteFile("bad-a.csv", "Nom,Salaire\n"
                                                 "A,12a\n"
                                                 "\"B\nb\",1 23 456\n"
                                                 "C\n"
                                                 "D,\"18000\x1b[2J\"\n"
                                                 "E,18000\n");
    const std::string b = WriteFile("bad-b.csv", "Nom,Salaire\nF,\"1 500,5\"\n");
    // The order of the files matters: the output follows it, and the header written is the first
    // one's.
    const Outcome r = RunCli({"--csv", "--column", "Salaire", a, b});
    // One sheet: b's header is a's; b's quoted amount tells the comma for both.
    // Row numbers are the spreadsheet's: the record with a line break is one row.
    EXPECT_EQ(r.out, "Nom,Salaire,IRG\nA,12a,\n\"B\nb\",1 23 456,\nC,,\nD,\"18000\x1b[2J\",\nE,18000,600\n"
                     "F,\"1 500,5\",0\n");
    // Messages come in row order and name file, row and column. The ESC byte is kept raw in the
    // output, which holds the file's bytes, but is escaped here so that a terminal does not act on
    // it. C is padded to "C,," so that its empty tax still falls in the IRG column.
    EXPECT_EQ(r.err, Bad(a + ": row 2: column 2 (Salaire)", "12a") + Bad(a + ": row 3: column 2 (Salaire)", "1 23 456") +
                         "irg2008-cli: " + a + ": row 4: column 2 (Salaire): no such field in this row.\n" +
                         Bad(a + ": row 5: column 2 (Salaire)", "18000\\x1B[2J"));
    // Bad rows do not stop the run, as E and F are still computed; they only turn the status into
    // 1.
    EXPECT_EQ(r.status, 1);
}

// A NUL inside a field is corruption, not the end of the amount.
TEST(Csv, NulByteIsNotAnAmount) {
    // The length is given because a string built from the literal alone would stop at the NUL. It
    // counts 6 bytes for "20000\n", 5 for "18000", 1 for the NUL, 7 for GARBAGE and 1 for the last
    // LF: 20.
    const Outcome r = RunCli({"--csv"}, std::string("20000\n18000\0GARBAGE\n", 20));
    // Six bytes more than the input: ";1000" in the first row and a lone ';' in the second. The
    // NUL must come through unchanged, and 18000 must not be taxed as if the field ended there.
    EXPECT_EQ(r.out, std::string("20000;1000\n18000\0GARBAGE;\n", 26));
    EXPECT_EQ(r.err, Bad("(standard input): row 2: column 1", "18000\\0GARBAGE"));
    EXPECT_EQ(r.status, 1);
}

TEST(Csv, DelimiterAndHeaderFromTheFile) {
    // The tax takes the decimal separator of the file's amounts: 18000.5 gives 600.1 and 45000,55
    // gives 7000,165. A file with a single field has no delimiter to copy, so ';' is added.
    // "1;12a" alone could be a header or a bad row, so it is refused with 2, whereas --no-header
    // makes "x;Salaire" a plain bad row with status 1.
    const FileCase cases[] = {
        {"commas, dot decimals", {"--column", "2"}, "id,amount\n1,18000.5\n", "id,amount,IRG\n1,18000.5,600.1\n", 0},
        {"tabs", {"--column", "amount"}, "id\tamount\n1\t20000\n", "id\tamount\tIRG\n1\t20000\t1000\n", 0},
        {"semicolons beat commas", {"--column", "2", "--separator", ","}, "1;45000,55;x\n",
         "1;45000,55;x;7000,165\n", 0},
        {"no header: first amount valid", {"--column", "2"}, "1;18000\n", "1;18000;600\n", 0},
        {"a first amount with digits and nothing below: asked", {"--column", "2"}, "1;12a\n", "", 2},
        {"header forced off", {"--column", "2", "--no-header"}, "x;Salaire\n", "x;Salaire;\n", 1},
        {"one field, no header", {}, "18000\n20000\n", "18000;600\n20000;1000\n", 0},
        {"one field with a header, comma decimals", {"--separator", ","}, "Salaire\n\"45 000,55\"\n",
         "Salaire;IRG\n\"45 000,55\";7000,165\n", 0},
        {"empty input", {"--column", "2"}, "", "", 0},
        {"blank lines before the header", {"--column", "Salaire"}, "\r\n\nNom,Salaire\r\nA,18000\r\n",
         "\r\n\nNom,Salaire,IRG\r\nA,18000,600\r\n", 0},
        {"CR LF kept", {"--column", "2"}, "a;18000\r\n", "a;18000;600\r\n", 0},
    };
    for (const auto& c : cases)
        Expect(c, {"LC_ALL=C"});
}

TEST(Csv, UsageErrors) {
    // Some of these are wrong by themselves, others only against the input used below, which has
    // two fields split by ',' and a header: --column 3, --column Absent and a bare --csv belong to
    // the second kind. Changing that input can make them valid.
    const std::vector<std::vector<std::string>> cases = {
        {"--column", "2"},                               // needs --csv
        {"--totals"},                                    // needs --csv
        {"--csv", "--with-amount"},
        {"--csv", "--delimiter", "|"},
        {"--csv", "--header", "--no-header"},
        {"--csv", "--column", "0"},
        {"--csv", "--column", "2", "--check", "3", "--decimals", "5"},
        {"--csv", "--column", "Salaire", "--no-header"},
        {"--csv", "--column", "Absent"},                 // not in the header
        {"--csv"},                                       // several fields, no --column
        {"--csv", "--column", "3"},                      // past the end of the first line
        {"--csv", "--column", "2", "--separator", "\""},
        {"--csv", "--column", "2", "--separator", ";"},
        {"--csv", "--column", "2", "--encoding", "latin9"},
        {"--csv", "--separator", "\n"},
        {"--csv", "--separator", "\t"},
        {"--separator", "\n"},
        {"--separator", "\t"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(ArgsName(args));
        const Outcome r = RunCli(args, "Nom,Salaire\nA,18000\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Calling rfind with position 0 tests for a prefix: it can match only at the very start
        // and gives npos otherwise.
        EXPECT_EQ(r.err.rfind("irg2008-cli: ", 0), 0u) << r.err;
    }
}

// Payslips hold the tax to the centime; the auditor's rounding is the
// commercial one: halves away from zero on the exact ten-thousandths.
TEST(Csv, ReconcileListsOnlyTheRowsThatDiffer) {
    // E checks an exponent and a grouped recorded figure at once: 1e5 is 100000, whose tax 23500
    // matches "23 500". Four rows agree (A, C, D, E), two differ (B, G) and one is not valid (F).
    const std::string in = "Nom;Salaire;IRG\n"
                           "A;45000,55;7000,17\n"   // 7000.165 -> 7000.17
                           "B;45000,55;7000,16\n"   // differs by a centime
                           "C;30000,0075;2500\n"     // 2500.0023 -> 2500
                           "D;18000;600\n"
                           "E;1e5;\"23 500\"\n"
                           "F;12a;0\n"
                           "G;20000;900\n";
    // With --decimals 2 the computed tax is rounded before the comparison, so A's 7000.165 becomes
    // 7000.17 and agrees, while B's 7000,16 is off by 0,01.
    const Outcome r = RunCli({"--csv", "--column", "Salaire", "--check", "IRG", "--decimals", "2", "--separator", ","}, in);
    // A sheet in the file's delimiter: the recorded figure as the file holds
    // it, ours with two decimals and grouped like the file's ("23 500").
    EXPECT_EQ(r.out, kReportHeader +
                         "(standard input);3;B;45000,55;7000,16;7 000,17;-0,01;\n"
                         "(standard input);7;F;12a;0;;;column 2 (Salaire): '12a' n'est pas une valeur en virgule "
                         "flottante correcte\n"
                         "(standard input);8;G;20000;900;1 000,00;-100,00;\n" +
                         Checked(7, 4, 2, 0, 1) +
                         "\"encoding UTF-8; delimiter ';' (row 1); header line (--column); decimal separator ',' "
                         "(--separator); amount column 2 (Salaire)\"\n");
    // An invalid row is told in the report's reason column here, so nothing goes to standard
    // error, unlike a run that adds the tax.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);

    // Without --decimals, at the recorded figures' own precision; all rows
    // agreeing gives 0.
    const Outcome exact = RunCli({"--csv", "--column", "2", "--check", "3"}, "1;30000.0075;2500.0023\n2;15000;0\n");
    // The fixed precision comes from the recorded '2500.0023', which has four decimals. Because no
    // --decimals was given, a further line states the precision and the rounding used.
    EXPECT_EQ(exact.out, kReportHeader + Checked(2, 2, 0, 0, 0) +
                             "\"encoding UTF-8; delimiter ';' (row 1); no header line (row 1: '30000.0075'); decimal "
                             "separator '.' (row 1: '30000.0075'); amount column 2; decimals compared: 4 (row 1: "
                             "'2500.0023')\"\n"
                             "decimals compared: 4, the computed tax rounded half away from zero\n");
    EXPECT_EQ(exact.status, 0);
    const Outcome strict = RunCli({"--csv", "--column", "2", "--check", "3"}, "1;30000.0075;2500.0020\n");
    // The difference is recorded minus computed: 2500.0020 - 2500.0023 = -0.0003. Only the start
    // of the report is compared, as the summary is covered above.
    EXPECT_EQ(strict.out.rfind(kReportHeader + "(standard input);1;1;30000.0075;2500.0020;2500.0023;-0.0003;\n", 0), 0u)
        << strict.out;
    EXPECT_EQ(strict.status, 1);

    // Halves go away from zero, just below a half goes down.
    ASSERT_EQ(Tax("18002.5", '.'), "600.5");
    // These two are premises, hence ASSERT: if the taxes were not exactly on the half and just
    // below it, the run that follows would say nothing about rounding.
    ASSERT_EQ(Tax("18002.4995", '.'), "600.4999");
    const Outcome units = RunCli({"--csv", "--column", "2", "--check", "3", "--decimals", "0"},
                                 "1;18002.5;601\n2;18002.4995;600\n3;18002.5;600\n");
    // 600.5 rounds to 601 and 600.4999 to 600, so rows 1 and 2 agree and are not listed. Row 3
    // being the first one after the header proves that, and its 600 against 601 gives -1.
    EXPECT_EQ(units.out.rfind(kReportHeader + "(standard input);3;3;18002.5;600;601;-1;\n", 0), 0u) << units.out;
}

TEST(Csv, TotalsAreExact) {
    // Two amounts near the top of the range: their sum no longer fits in 64 bits.
    const Outcome r = RunCli({"--csv", "--column", "2", "--totals"},
                             "a;900000000000000\nb;900000000000000.0001\nc;x\nd;30000.0075\n");
    // Row 3, 'x', causes the status. It counts among the rows read but adds nothing to either
    // total.
    EXPECT_EQ(r.status, 1);
    // The total is the sum of the taxes of the separate rows, not the tax of the summed amounts,
    // which would differ since the tax is not proportional to the amount.
    tax::TMoney irg = 0;
    for (const char* amount : {"900000000000000", "900000000000000.0001", "30000.0075"})
        irg += tax::ComputeIrg2008(tax::TextToMoney(amount, '.'));
    // In a run that adds the tax, the totals go to standard error, so that the output stays a
    // plain sheet. The ten-thousandths must survive: .0001 + .0075 = .0076.
    EXPECT_EQ(r.err, Bad("(standard input): row 3: column 2", "x") +
                         "rows read: 4\nrows not valid: 1\n"
                         "total taxable amount: 1800000000030000.0076\n"
                         "total I.R.G: " + tax::MoneyToText(irg, '.') + "\n");
}

TEST(Csv, FrenchMessagesAndHelp) {
    // An empty path means that the locale could not be built; without it the program would answer
    // in English and the checks would fail for a reason outside it, so the test is skipped.
    const std::string locales = clitest::FrenchLocaleDir();
    if (locales.empty())
        GTEST_SKIP() << "localedef could not build fr_FR.UTF-8 (package 'locales')";
    const auto fr = clitest::FrenchEnvironment(locales);
    const Outcome help = RunCli({"-h"}, {}, fr);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Utilisation : irg2008-cli [--separator C] [--with-amount] [MONTANT...]\n", 0), 0u)
        << help.out.substr(0, 200);
    const Outcome row = RunCli({"--csv", "--column", "Salaire", "--totals"}, "Nom;Salaire\nA;12a\nB;\"45 000,55\"\n", fr);
    EXPECT_EQ(row.out, "Nom;Salaire;IRG\nA;12a;\nB;\"45 000,55\";7000,165\n");
    // The totals use the file's decimal comma, and the bad row is left out of them: only 45000,55
    // and its tax 7000,165 remain. The output itself does not change with the language.
    EXPECT_EQ(row.err, "irg2008-cli: (entrée standard): ligne 2: colonne 2 (Salaire) : "
                       "'12a' n'est pas une valeur en virgule flottante correcte.\n"
                       "lignes lues : 2\nlignes non valides : 1\n"
                       "total imposable : 45000,55\ntotal I.R.G : 7000,165\n");
    // Without --csv the amount is an argument, so this covers the translated message that names an
    // argument rather than a file and row.
    const Outcome line = RunCli({"12a"}, {}, fr);
    EXPECT_EQ(line.err, "irg2008-cli: argument 1 : '12a' n'est pas une valeur en virgule flottante correcte.\n");

    // Run from the build tree, the program finds its catalogue by itself.
    const Outcome found = RunCli({"12a"}, {}, {"LOCPATH=" + locales, "LANG=fr_FR.UTF-8"});
    // This environment gives no IRG2008_LOCALEDIR, so equality with the French message shows that
    // the catalogue was found without it.
    EXPECT_EQ(found.err, line.err);

    // The same runs in English elsewhere.
    const Outcome en = RunCli({"--help"}, {}, {"LANG=C", "IRG2008_LOCALEDIR=" IRG2008_LOCALEDIR});
    // The catalogue's directory is given here, so it is the C locale that must keep the text in
    // English.
    EXPECT_EQ(en.out.rfind("Usage: irg2008-cli", 0), 0u);
}

TEST(Csv, ClosedPipeAndFullDiskForEveryOutput) {
    // The input comes to about 1.6 MB, so the output is far larger than one small write, and the
    // tool meets the broken pipe while rows are still to come.
    std::string big = "Nom;Salaire\n";
    for (int i = 0; i < 200000; ++i)
        big += "A;18000\n";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // RunCli takes a path for standard output, and this one names the pipe's write end. The read
    // end is already closed, so a write has no reader; the write end must stay open here until the
    // run is over, or the path would lead nowhere.
    const std::string path = "/proc/self/fd/" + std::to_string(fds[1]);
    const Outcome closed = RunCli({"--csv", "--column", "2"}, big, {"LC_ALL=C"}, path.c_str());
    ::close(fds[1]);
    EXPECT_EQ(closed.status, 3);
    // A reader that has gone is no news to the user: the status tells it and no message is
    // printed, in contrast to the full disk below.
    EXPECT_EQ(closed.err, "");

    // Writes to /dev/full fail as on a full disk, but not every system has it. The skip comes
    // after the closed-pipe checks, which have run by then.
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    // These outputs are short, so they may sit in a buffer until the program ends. A failure then
    // shows only when the buffer is flushed, and the help and version texts must report it just
    // like the rows.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--version"}, {"-V"}, {"--csv", "--column", "2"}}) {
        SCOPED_TRACE(args.front());
        const Outcome full = RunCli(args, "a;18000\n", {"LC_ALL=C"}, "/dev/full");
        EXPECT_EQ(full.status, 3);
        // Only the fixed start of the message is checked, as the system's own reason follows the
        // colon.
        EXPECT_NE(full.err.find("irg2008-cli: write error on standard output: "), std::string::npos) << full.err;
    }
}

// Runs a shell command line with CLI set to the program; gives its outcome.
Outcome Shell(const std::string& script) {
    // The script finds the program in $CLI and should quote it, in case the path holds spaces. The
    // outcome's status is that of the shell, hence of the script's last command; a script that
    // ends in something else must print $? itself.
    return RunCli({"-c", script}, {}, {"LC_ALL=C", "CLI=" IRG2008_CLI}, nullptr, "/bin/sh");
}

// Input without a line end must not be kept whole: with 200 MB of address
// space, 300 MB of zeros are one rejected line, and the batch goes on. (The
// CSV mode passes the row's bytes through, as it keeps every byte.)
TEST(Csv, EndlessLinesUseBoundedMemory) {
    for (const char* mode : {"", "--csv"}) {
        SCOPED_TRACE(mode);
        // The limit is counted in KiB, so 200000 is about 205 MB, less than the 300 MB line. It
        // applies to every process of the pipeline. The status goes to standard error since the
        // pipeline's own status would be that of tail, which keeps just the last 12 bytes.
        const Outcome r = Shell(std::string("ulimit -v 200000; { head -c 300000000 /dev/zero; printf '\\n18000\\n'; } | "
                                            "{ \"$CLI\" ") + mode + "; echo \"status $?\" >&2; } | tail -c 12");
        // In CSV mode the last 12 bytes are the end of the zeros' row, an empty tax, and then the
        // good row. In plain mode the whole output is 5 bytes: an empty line for the rejected
        // amount, then 600.
        EXPECT_EQ(r.out, *mode ? ";\n18000;600\n" : "\n600\n");
        // The bound in the message, 8388608, is 8 MiB. The status line straight after it shows
        // that the run went on to its normal end with 1.
        EXPECT_NE(r.err.find("longer than 8388608 bytes, not an amount.\nstatus 1\n"), std::string::npos)
            << r.err.substr(0, 200);
    }
}

// Out of memory anyway (a tiny address space): a message and status 3, no abort.
TEST(Csv, AllocationFailureIsReported) {
    // The program is last in the pipeline, so its status is the shell's. The 9000000 bytes go past
    // the 8 MiB a line may hold, in an address space of about 16 MB. Errors of head are dropped so
    // that standard error holds the program's message alone.
    const Outcome r = Shell("ulimit -v 16000; head -c 9000000 /dev/zero 2>/dev/null | \"$CLI\"");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err, "irg2008-cli: out of memory\n");
}

} // namespace

namespace {

// Files as Windows and LibreOffice write them, under a locale that writes '.'
// (LANG=C): the encoding, the delimiter, the header and the decimal separator
// come from the file's bytes.
TEST(Csv, FilesAsSpreadsheetsWriteThem) {
    // Written with a comma, as the amounts are in most of these files. In a file delimited by ','
    // such a tax holds the delimiter, so the expected output puts it in quotes.
    const std::string t45 = Tax("45250.75"), t30 = Tax("30000.01");
    // Byte 0xA0 stands in its own literal where a digit follows, or the escape would swallow the
    // digit. The added column takes the first free name of IRG, IRG calculé and IRG calculé 2.
    // "Ali,1,250,000" splits into four fields under a header of two, and is refused rather than
    // taxed as 1, while the single empty field at the end of "B,18000," does no harm.
    const FileCase cases[] = {
        {"Windows-1252, 0xA0 groups, accented header named in UTF-8",
         {"--column", "Rémunération imposable"},
         "Nom;R\xe9mun\xe9ration imposable\r\nB\xe9nali;45\xa0" "250,75\r\nC;1\xa0" "000\xa0" "000\r\n",
         "Nom;R\xe9mun\xe9ration imposable;IRG\r\nB\xe9nali;45\xa0" "250,75;" + t45 + "\r\nC;1\xa0" "000\xa0" "000;293500\r\n",
         0, ""},
        {"Windows-1252 text quoted in a message is shown as UTF-8", {"--column", "2"},
         "Nom;Salaire\nS\xe9;12\xe9\n", "Nom;Salaire;IRG\nS\xe9;12\xe9;\n", 1,
         ": row 2: column 2 (Salaire): '12\xc3\xa9' n'est pas une valeur en virgule flottante correcte.\n"},
        {"Windows-1252 with an IRG column already: the added one is named in the file's encoding",
         {"--column", "2"},
         "Nom;Salaire;IRG\nS\xe9;18\xa0" "000;600\n",
         "Nom;Salaire;IRG;IRG calcul\xe9\nS\xe9;18\xa0" "000;600;600\n", 0, ""},
        {"UTF-8 with an IRG column and 'IRG calculé' too",
         {"--column", "2"},
         BOM "Nom;Salaire;IRG;IRG calculé\nA;18000;600;600\n",
         BOM "Nom;Salaire;IRG;IRG calculé;IRG calculé 2\nA;18000;600;600;600\n", 0, ""},
        {"',' delimiter, French amounts in quotes",
         {"--column", "Salaire"},
         "Nom,Salaire\r\nAli,\"45 250,75\"\r\nB,\"30 000,01\"\r\n",
         "Nom,Salaire,IRG\r\nAli,\"45 250,75\",\"" + t45 + "\"\r\nB,\"30 000,01\",\"" + t30 + "\"\r\n", 0, ""},
        {"',' delimiter cutting an unquoted amount: never a smaller amount",
         {"--column", "Salaire"},
         "Nom,Salaire\nAli,1,250,000\nB,18000,\n",
         "Nom,Salaire,IRG\nAli,1,250,000,\nB,18000,600,\n", 1,
         ": row 2: 4 fields where the header line has 2: an amount that holds the delimiter must be in quotes.\n"},
        {"TAB delimiter, dot decimals", {"--column", "2"}, "a\t18000.5\nb\t30000.01\n",
         "a\t18000.5\t600.1\nb\t30000.01\t" + Tax("30000.01", '.') + "\n", 0, ""},
        {"a first group of 0 is not an amount", {"--column", "2"}, "Nom;S\nA;0 050 000\nB;18 000\n",
         "Nom;S;IRG\nA;0 050 000;\nB;18 000;600\n", 1, "'0 050 000' n'est pas"},
        {"a header holding a digit is a header, and said so", {"--column", "2"},
         "Nom;Salaire imposable janvier 2024\nA;18000\n", "Nom;Salaire imposable janvier 2024;IRG\nA;18000;600\n", 0,
         "row 1 is taken as the header line, since 'Salaire imposable janvier 2024' is not an amount"},
        {"a mistyped first amount looks like a header: said so", {"--column", "2"}, "x;12a\ny;18000\n",
         "x;12a;IRG\ny;18000;600\n", 0, "give --no-header if it is a row"},
        {"no amount in the first two lines: asked", {"--column", "2"},
         "x;12a\ny;13b\n", "", 2, "give --header if row 1 is the header line, --no-header if it is a row"},
        {"amounts with both separators: asked", {"--column", "2"}, "A;45000,55\nB;18000.5\n",
         "", 2, "row 1's '45000,55' has the decimal separator ',', row 2's '18000.5' has '.': give --separator"},
        {"Windows-1256 forced: Arabic header, 0xA0 groups", {"--column", "2", "--encoding", "windows-1256"},
         "\xc7\xe1\xc7\xd3\xe3;\xc7\xe1\xd1\xc7\xca\xc8\r\n\xda\xe1\xed;45\xa0" "250,75\r\n",
         "\xc7\xe1\xc7\xd3\xe3;\xc7\xe1\xd1\xc7\xca\xc8;IRG\r\n\xda\xe1\xed;45\xa0" "250,75;" + t45 + "\r\n", 0, ""},
        {"payslip rounding in the added column", {"--column", "2", "--decimals", "2"}, "A;18000\nB;45000,55\n",
         "A;18000;600,00\nB;45000,55;7000,17\n", 0, ""},
        {"a lone CR is named", {"--column", "2"}, "a;18000\rb;20000\r", "", 2,
         "(a CR without LF ends no line here"},
    };
    for (const auto& c : cases)
        Expect(c, {"LANG=C"});
}

// A start of plain ASCII and whole numbers tells neither the encoding nor the
// separator: past the look-ahead, a Windows-1252 byte or a decimal comma makes
// its row invalid, with the way out.
TEST(Csv, PastTheLookAheadTheChoiceHolds) {
    std::string in = "Nom;Salaire\n";
    // Whole ASCII rows of 10 bytes fill 70 KiB, so the choices are made before the three telling
    // rows at the end are seen.
    while (in.size() < (std::size_t{70} << 10))
        in += "Ali;18000\n";
    const Outcome r = RunCli({"--csv", "--column", "Salaire"}, in + "S\xe9;18000\nB;18000,5\nC;18000.5\n", {"LANG=C"});
    EXPECT_EQ(r.status, 1);
    // The last 51 bytes are one ordinary row (14) and the three late ones (10, 11 and 16). The row
    // with byte 0xE9 is refused although its amount is good, and 18000.5 is still computed:
    // earlier choices hold to the end instead of changing midway.
    EXPECT_EQ(r.out.substr(r.out.size() - 51), "Ali;18000;600\nS\xe9;18000;\nB;18000,5;\nC;18000.5;600.1\n");
    EXPECT_NE(r.err.find("byte 0xE9 is not UTF-8, as the start of the file is; give --encoding windows-1252"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("(written with ',', where the decimal separator is '.': give --separator , if that is right)"),
              std::string::npos)
        << r.err;
}

// Reconciling a Windows-1252 sheet: the report is a sheet in the same form
// (encoding, delimiter, CR LF), invalid rows included with their reason.
TEST(Csv, ReportIsWrittenLikeTheFile) {
    const std::string in = "Nom;Salaire;IRG\r\n"
                           "B\xe9nali;30\xa0" "000,01;2\xa0" "500,30\r\n"
                           "C;18\xa0" "000;600,00\r\n"
                           "D;12a;0\r\n";
    const Outcome r = RunCli({"--csv", "--column", "Salaire", "--check", "IRG", "--decimals", "2", "--totals"}, in,
                             {"LANG=C"});
    // Recorded 2 500,30 against 2 500,00 gives 0,30, and the computed figure is grouped with the
    // file's own 0xA0 byte. With --check the totals join the report on standard output. There are
    // two for the tax: 2500,003 + 600 = 3100,003 exactly, and 2500,00 + 600,00 = 3100,00 from the
    // rounded figures.
    EXPECT_EQ(r.out, "file;row;identifier;amount;recorded;computed;difference;reason\r\n"
                     "(standard input);2;B\xe9nali;30\xa0" "000,01;2\xa0" "500,30;2\xa0" "500,00;0,30;\r\n"
                     "(standard input);4;D;12a;0;;;column 2 (Salaire): '12a' n'est pas une valeur en virgule flottante "
                     "correcte\r\n"
                     "rows checked: 3, agree: 1, differ: 1, no recorded figure: 0, not valid: 1\r\n"
                     "\"encoding Windows-1252 (the bytes of the file); delimiter ';' (row 1); header line (--column); "
                     "decimal separator ',' (row 2: '30\xa0" "000,01'); amount column 2 (Salaire)\"\r\n"
                     "rows read: 3\r\nrows not valid: 1\r\ntotal taxable amount: 48000,01\r\n"
                     "total I.R.G: 3100,003\r\n"
                     "total I.R.G of the rounded taxes (decimals: 2): 3100,00\r\n");
    EXPECT_EQ(r.status, 1);
}

// Several files make one sheet; what cannot be one sheet, or would lose data,
// is refused before anything is written.
TEST(Csv, SeveralFilesAndRefusals) {
    // The file ends without a line end, so the tool must supply a CR LF before the next file's
    // first row, or "B;18000;600" and "C" would run together. Only this file has a byte-order
    // mark, and the output has it once, at the start.
    const std::string a = WriteFile("sheet-a.csv", BOM "Nom;Salaire\r\nA;45 000,55\r\nB;18000");
    const std::string b = WriteFile("sheet-b.csv", "Nom;Salaire\r\nC;20000\r\n");
    const Outcome both = RunCli({"--csv", "--column", "Salaire", a, b}, {}, {"LANG=C"});
    EXPECT_EQ(both.out, BOM "Nom;Salaire;IRG\r\nA;45 000,55;7000,165\r\nB;18000;600\r\nC;20000;1000\r\n");
    EXPECT_EQ(both.status, 0) << both.err;

    const std::string commas = WriteFile("sheet-c.csv", "Nom,Salaire\nD,20000\n");
    // FF FE is the mark of little-endian UTF-16. The length, 8, is needed because of the NUL
    // bytes: the mark is 2 bytes and each of the three letters 2 more.
    const std::string utf16 = WriteFile("utf16.csv", std::string("\xff\xfeN\0o\0m\0", 8));
    const std::string twice = WriteFile("twice.csv", "Salaire;Nom;Salaire\n1;A;18000\n");
    // The arguments are only the files; the loop puts the same --csv --column Salaire before them.
    struct Refusal {
        std::vector<std::string> args;
        std::string message;
    };
    const Refusal refusals[] = {
        {{a, commas}, "its delimiter differs from the first file's"},
        {{a, a}, "are the same file"},
        {{utf16}, "is UTF-16LE text: save it as UTF-8"},
        {{twice}, "column 'Salaire' is in the header line twice, fields 1 and 3"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.message);
        std::vector<std::string> args{"--csv", "--column", "Salaire"};
        args.insert(args.end(), refusal.args.begin(), refusal.args.end());
        const Outcome r = RunCli(args, {}, {"LANG=C"});
        EXPECT_EQ(r.status, 2);
        // The empty output is the point: even when the first file is fine and the second is not,
        // no row of the first has been written.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(refusal.message), std::string::npos) << r.err;
    }

    // Standard output into an input: refused, and the file keeps its bytes.
    const std::string f = WriteFile("self.csv", "Nom;Salaire\nA;18000\n");
    // The order matters. With ">>" the refused run leaves the 20 bytes in place; with ">" the
    // shell empties the file before the program starts, so that case has to come last.
    for (const char* redirect : {">>", ">"}) {
        SCOPED_TRACE(redirect);
        const Outcome r = Shell("\"$CLI\" --csv --column Salaire '" + f + "' " + redirect + " '" + f +
                                "'; echo \"status $?\"; wc -c < '" + f + "'");
        EXPECT_NE(r.err.find("self.csv is also standard output"), std::string::npos) << r.err;
        // The second character tells the two apart: '>' in ">>", the terminating NUL in ">". The
        // counts are 12 bytes of header plus 8 of row, or 0 after the shell's truncation.
        EXPECT_EQ(r.out, std::string("status 2\n") + (redirect[1] == '>' ? "20\n" : "0\n"));
    }
    // Totals that cannot be written are a write error.
    const Outcome lost = Shell("\"$CLI\" --csv --column Salaire --totals '" + b + "' > /dev/null 2> /dev/full; echo $?");
    // The rows go to /dev/null without trouble, so the 3 can come only from the totals, which go
    // to standard error and there to /dev/full.
    EXPECT_EQ(lost.out, "3\n");
}

} // namespace

namespace {

// What a new user met on real exports and crafted files: each gives the
// right taxes, or stops before any output with the cause and the option that
// settles it (status 2, no synopsis: the command was right).
TEST(Csv, AFigureOnlyFromEvidence) {
    const std::string t50 = Tax("50000"), t60 = Tax("60000"), t45001 = Tax("45001");
    // Longer than the stretch read ahead, so the Salaire column can be found only if the header is
    // read to its end.
    std::string longName(70000, 'x');
    // '50,000' may be fifty thousand or fifty, so the run stops, unless --separator or another
    // figure settles it: '1.234,5' or a '7 075,30' in another column shows that the comma is the
    // decimal mark. A short row is padded before the tax: Bob's three fields under a header of
    // four become "Bob;60000;11500;;" and then the tax. The last check uses an entry by its index,
    // so new cases belong after it.
    const FileCase cases[] = {
        // Thousands marks are no decimal separator.
        {"an English export's '50,000'", {"--column", "Salary"}, "Name,Salary\nAli,\"50,000\"\n", "", 2,
         "row 2's '50,000' reads with ',' as the decimal separator or as a grouping mark"},
        {"... settled by --separator", {"--column", "Salary", "--separator", "."}, "Name,Salary\nAli,\"50,000\"\n",
         "Name,Salary,IRG\nAli,\"50,000\"," + Tax("50000", '.') + "\n", 0, ""},
        {"a sheet grouped with dots", {"--column", "Salaire"}, "Nom;Salaire\nAli;50.000\n", "", 2, "--separator"},
        {"... told by another amount", {"--column", "Salaire"}, "Nom;Salaire\nAli;50.000\nB;1.234,5\n",
         "Nom;Salaire;IRG\nAli;50.000;" + t50 + "\nB;1.234,5;0\n", 0, ""},
        {"... told by another column", {"--column", "Salaire"}, "Nom;Salaire;Prime\nA;45001;7 075,30\n",
         "Nom;Salaire;Prime;IRG\nA;45001;7 075,30;" + t45001 + "\n", 0, ""},
        {"an amount only under the other separator", {"--column", "2", "--separator", "."}, "A;18000\nB;1.234,56\n",
         "A;18000;600\nB;1.234,56;\n", 1, "(written with ',', where this file's amounts use '.')"},
        // A headerless "matricule,salaire" file.
        {"'1001,50000' on every row", {}, "1001,50000\n1002,60000\n", "", 2, "give --delimiter , (or --column N)"},
        {"... --column 2 means fields", {"--column", "2"}, "1001,50000\n1002,60000\n",
         "1001,50000," + Tax("50000", '.') + "\n1002,60000," + Tax("60000", '.') + "\n", 0, ""},
        {"one column of decimal commas", {}, "45000,55\n18000\n", "45000,55;7000,165\n18000;600\n", 0, ""},
        // Row shape: the tax is the field after the header's last.
        {"a short row", {"--column", "Salaire"}, "Nom;Salaire;Prime;Note\nBob;60000;11500\nAli;50000;0;x\n",
         "Nom;Salaire;Prime;Note;IRG\nBob;60000;11500;;" + t60 + "\nAli;50000;0;x;" + t50 + "\n", 0, ""},
        {"empty fields past the header", {"--column", "Salaire"}, "Nom;Salaire\nAli;18000;;\n",
         "Nom;Salaire;IRG\nAli;18000;600;;\n", 0, ""},
        // The header, however long, and never a row taken silently.
        {"a header longer than the look-ahead", {"--column", "Salaire"},
         "Matricule;" + longName + ";Salaire\n1;x;18000\n", "Matricule;" + longName + ";Salaire;IRG\n1;x;18000;600\n",
         0, ""},
        {"64 KiB of blank lines first", {"--column", "Salaire"}, std::string(70000, '\n') + "Nom;Salaire\nA;18000\n",
         std::string(70000, '\n') + "Nom;Salaire;IRG\nA;18000;600\n", 0, ""},
        {"an empty first amount", {"--column", "2"}, "Ali;;x\nB;18000;y\n", "", 2,
         "row 1 has no amount in column 2: give --header if row 1 is the header line, --no-header if it is a row"},
        {"a year as a name", {"--column", "2"}, "Nom;2024\nAli;45000\n", "", 2, "may be a name (a year)"},
        {"a second row shorter than the column", {"--column", "2"}, "1;18000\n2\n", "1;18000;600\n2;;\n", 1,
         "row 2: column 2: no such field in this row"},
        // Amounts as people write them, refusals that say why.
        {"Gnumeric's minus, LibreOffice's Arabic decimal, Gnumeric ar_DZ, a currency cell", {"--column", "2"},
         "Nom;Salaire\nA;\xe2\x88\x92" "2 345,67\nB;22500\xd9\xab" "5\nC;47 239,79 DA\n",
         "Nom;Salaire;IRG\nA;\xe2\x88\x92" "2 345,67;0\nB;22500\xd9\xab" "5;" + Tax("22500.5") + "\nC;47 239,79 DA;" +
             Tax("47239.79") + "\n",
         0, ""},
        {"',' groups, '.' is decimal", {"--column", "2"}, "Nom;Salaire\nA;45,250.7500\n",
         "Nom;Salaire;IRG\nA;45,250.7500;" + Tax("45250.75", '.') + "\n", 0, ""},
        {"an exported formula", {"--column", "2", "--separator", ","}, "Nom;Salaire\nA;=F2-H2\n",
         "Nom;Salaire;IRG\nA;=F2-H2;\n", 1, "(the cell holds a formula: export the values)"},
        {"a grouping lost to '?'", {"--column", "2", "--separator", ","}, "Nom;Salaire\nA;45?250,75\n",
         "Nom;Salaire;IRG\nA;45?250,75;\n", 1, "save it as CSV UTF-8"},
        // Names without case or accents; the added column beside a recorded one.
        {"a name without case or accents", {"--column", "remuneration IMPOSABLE"},
         "Nom;Rémunération imposable;IRG retenu\nA;18000;600\n",
         "Nom;Rémunération imposable;IRG retenu;IRG calculé\nA;18000;600;600\n", 0, ""},
        {"no such column lists the names", {"--column", "Brut"}, "Nom;Salaire\nA;18000\n", "", 2,
         "no column 'Brut' in the header line; its columns are 'Nom', 'Salaire'"},
        {"UTF-16: refused, with the way out", {"--column", "2"}, std::string("\xff\xfeN\0;\0", 6), "", 2,
         "is UTF-16LE text: save it as UTF-8"},
    };
    for (const auto& c : cases) {
        Expect(c, {"LC_ALL=C"});
        // A refusal for lack of evidence must not print the synopsis; the unknown column name is
        // left out of this check. A case with status 2 needs its err set, as it is dereferenced
        // here.
        if (c.status == 2 && c.err->find("no column") == std::string::npos) {
            std::vector<std::string> args{"--csv"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            EXPECT_EQ(RunCli(args, c.in).err.find("Usage:"), std::string::npos) << c.name;
        }
    }
    // From a file, the same reading as from a pipe.
    const std::string path = WriteFile("long-header.csv", cases[11].in);
    const Outcome file = RunCli({"--csv", "--column", "Salaire", path});
    EXPECT_EQ(file.out, cases[11].out);
}

// The reconcile report a clerk acts on.
TEST(Csv, ReportRowsAClerkActsOn) {
    // The computed figure is rounded to --decimals but the difference keeps the recorded decimals:
    // 600,23 against 600 gives 0,23, and 600,003 against 600,00 gives 0,003. The identifier "=1+2"
    // gets a leading apostrophe and quotes, so that a spreadsheet shows it as text. An empty
    // recorded cell and an absent one both count as having no recorded figure and give status 1.
    const FileCase cases[] = {
        {"a cell with a line break is one row", {"--column", "2", "--check", "3"},
         "Nom;Salaire;IRG\n\"A\nB\";18000;600\nC;20000;999\n",
         kReportHeader + "(standard input);3;C;20000;999;1000;-1;\n", 1, ""},
        {"the difference is never cut to --decimals", {"--column", "2", "--check", "3", "--decimals", "0"},
         "Nom;Salaire;IRG\nA;18000;600,23\n", kReportHeader + "(standard input);2;A;18000;600,23;600;0,23;\n", 1, ""},
        {"... nor to the recorded precision", {"--column", "2", "--check", "3", "--decimals", "2"},
         "Nom;Salaire;IRG\nA;18000,00;600,003\n", kReportHeader + "(standard input);2;A;18000,00;600,003;600,00;0,003;\n", 1,
         ""},
        {"an empty recorded cell: its figure, counted in the totals", {"--column", "2", "--check", "3", "--totals"},
         "Nom;Salaire;IRG\n=1+2;18000;\nB;20000;1000\nC;15000\n",
         kReportHeader + "(standard input);2;\"'=1+2\";18000;;600;;no recorded figure\n"
                         "(standard input);4;C;15000;;0;;no recorded figure\n" + Checked(3, 1, 0, 2, 0),
         1, ""},
        {"compared at the recorded figures' decimals", {"--column", "2", "--check", "3"},
         "Nom;Salaire;IRG\nA;45000,55;7000,17\nB;18000;600,00\n", kReportHeader + Checked(2, 2, 0, 0, 0), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = RunCli(args, c.in);
        // Compares a prefix, because the summary and the line on how the file was read may follow.
        // An output shorter than expected simply fails to match.
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(r.status, c.status) << r.err;
    }
    const Outcome totals = RunCli({"--csv", "--column", "2", "--check", "3", "--totals"},
                                  "Nom;Salaire;IRG\nA;18000;\nB;20000;1000\n");
    // A has no recorded figure yet counts in both totals: 18000 + 20000 = 38000 and 600 + 1000 =
    // 1600.
    EXPECT_NE(totals.out.find("total taxable amount: 38000\ntotal I.R.G: 1600\n"), std::string::npos) << totals.out;
}

// --verbose says what was decided and which row showed it.
TEST(Csv, VerboseNamesTheEvidence) {
    const Outcome r = RunCli({"--csv", "--verbose", "--column", "Salaire"}, "Nom;Salaire\nA;18000\nB;45 000,55\n");
    EXPECT_EQ(r.status, 0);
    // Each choice comes with its source: an option in brackets, or the row and text that showed
    // it. Row 2's 18000 says nothing about the separator, so row 3 is the one named; the header
    // follows from --column being a name.
    EXPECT_EQ(r.err, "irg2008-cli: (standard input): encoding UTF-8; delimiter ';' (row 1); header line (--column); "
                     "decimal separator ',' (row 3: '45 000,55'); amount column 2 (Salaire)\n");
}

} // namespace
