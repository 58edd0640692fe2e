// irg2008-cli as a process: arguments, standard input, output, messages and
// exit statuses. Every run has LC_ALL=C (separator '.') unless a test says
// otherwise, so results do not depend on the machine's locale.
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tax/Irg2008.h"
#include "tax/Money.h"
#include "tests/cli/RunCli.h"
#include "tests/support/WorkedExamples.h"

namespace {

using clitest::Outcome;
using clitest::ArgsName;
using clitest::RunCli;

// The message for a line of input, or with where = "argument" for an amount
// on the command line; note follows the window's sentence.
std::string Message(int line, std::string_view text, std::string_view where = "line", std::string_view note = {}) {
    // Builds the whole line, final period and newline included, because the tests compare standard
    // error exactly. The caller passes text as the program quotes it: a tab in the input is a
    // backslash and a 't' here.
    return "irg2008-cli: " + std::string(where) + " " + std::to_string(line) + ": '" + std::string(text) +
           "' n'est pas une valeur en virgule flottante correcte" + std::string(note) + ".\n";
}

// Passed to Message as the note, so it lands between the sentence and its period.
constexpr std::string_view kLoneCr = " (a CR without LF ends no line here: lines must end with LF or CR LF)";
// A line of its own, expected right after the first refused line that holds a tab or ';', and not
// repeated for later ones.
const std::string kUseCsv = "irg2008-cli: use --csv for a spreadsheet file\n";

std::string Comma(std::string s) {
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

// Splits output for comparison line by line. Empty lines are kept, since a refused amount prints
// one, and a last line without its newline is marked so that it cannot pass for a complete one:
// "600\n1000" gives "600" and "1000<no newline>".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    // Equal when the text is empty or ends with a newline; then nothing is left over.
    if (start != text.size())
        lines.push_back(text.substr(start) + "<no newline>");
    return lines;
}

TEST(Cli, BadLineThenAmount) {
    const Outcome r = RunCli({}, "12a\n18000\n");
    // The refused line still yields an empty output line, so output line n belongs to input line
    // n, and the run goes on to the next amount.
    EXPECT_EQ(r.out, "\n600\n");
    EXPECT_EQ(r.err, Message(1, "12a"));
    EXPECT_EQ(r.status, 1);
}

TEST(Cli, WorkedExamplesWithEitherSeparator) {
    for (const char* separator : {".", ","}) {
        const bool comma = *separator == ',';
        std::string input;
        // All examples go through one run per separator, so results are matched to examples by
        // position.
        for (const auto& e : support::kWorkedExamples)
            input += (comma ? Comma(std::string(e.amount)) : std::string(e.amount)) + "\n";
        const Outcome r = RunCli({"--separator", separator}, input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const auto lines = Lines(r.out);
        // An ASSERT, because the loop below indexes kWorkedExamples by output line and would run
        // past its end if there were more lines.
        ASSERT_EQ(lines.size(), std::size(support::kWorkedExamples));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const support::TWorkedExample& e = support::kWorkedExamples[i];
            SCOPED_TRACE(std::string(e.amount) + " separator " + separator);
            const std::string caption(e.caption);
            EXPECT_EQ(lines[i], comma ? Comma(caption) : caption);
        }
    }
}

TEST(Cli, AmountsAsArguments) {
    // A leading '-' is an amount; only "--" starts an option.
    const Outcome r = RunCli({"18000", "-7", "1 500", "", "--", "--with-amount", "30000"});
    // Messages number the amounts, not the arguments: "--" is not counted, which makes
    // "--with-amount" after it argument 5 and 30000 the sixth amount.
    EXPECT_EQ(r.out, "600\n0\n\n\n\n2500\n");
    EXPECT_EQ(r.err, Message(3, "1 500", "argument") + Message(4, "", "argument") +
                         Message(5, "--with-amount", "argument"));
    EXPECT_EQ(r.status, 1);

    const Outcome ok = RunCli({"--with-amount", "00012", "1e5", "+2.5e4"});
    // The amount column shows the parsed value, not the argument's spelling: "+2.5e4" comes back
    // as 25000.
    EXPECT_EQ(ok.out, "12\t0\n100000\t23500\n25000\t1800\n");
    EXPECT_EQ(ok.status, 0);
}

TEST(Cli, StandardInputLines) {
    struct Case {
        const char* name;
        // A std::string rather than a C string, so that the NUL row can hold its 14 bytes; a plain
        // literal would end at the NUL.
        std::string input;
        std::string out;
        std::string err;
        int status;
    };
    // A CR is dropped only directly before an LF; elsewhere it stays part of the line and makes it
    // invalid. Spaces around an amount are accepted, and a refused line is quoted with its spaces.
    const Case cases[] = {
        {"empty input", "", "", "", 0},
        {"CR LF endings", "18000\r\n20000\r\n", "600\n1000\n", "", 0},
        {"no final newline", "18000\n20000", "600\n1000\n", "", 0},
        {"empty line in the middle", "18000\n\n20000\n", "600\n\n1000\n", Message(2, ""), 1},
        {"CR LF empty line", "\r\n", "\n", Message(1, ""), 1},
        {"bad lines in the middle", "18000\n1,5\n20000\nx\n22500\n", "600\n\n1000\n\n1500\n",
         Message(2, "1,5") + Message(4, "x"), 1},
        // Control bytes are quoted as escapes: they cannot move the terminal's cursor.
        {"spaces kept, tabs rejected", "  18000  \n\t18000\n- 5\n", "600\n\n\n",
         Message(2, "\\t18000") + kUseCsv + Message(3, "- 5"), 1},
        {"a spreadsheet's rows: the hint once", "A;18000\nB;20000\n", "\n\n",
         Message(1, "A;18000") + kUseCsv + Message(2, "B;20000"), 1},
        {"lone CR at the end is data", "18000\r", "\n", Message(1, "18000\\r", "line", kLoneCr), 1},
        {"CR inside a line is data", "18\r000\n", "\n", Message(1, "18\\r000", "line", kLoneCr), 1},
        {"spaces only", "   \n", "\n", Message(1, "   "), 1},
        {"escape sequence shown escaped", "\x1b[2J\n18000\n", "\n600\n", Message(1, "\\x1B[2J"), 1},
        {"NUL inside a line is no amount", std::string("18000\0GARBAGE\n", 14), "\n", Message(1, "18000\\0GARBAGE"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = RunCli({}, c.input);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
    }
}

TEST(Cli, WithAmountShowsTheAmountsOwnForm) {
    const Outcome r = RunCli({"--with-amount"}, "00012\n 1e3 \n12a\n-22500.5000\n30000.0075\n");
    // A refused line prints a lone tab, so both columns exist on every row. Trailing zeros go
    // (-22500.5000 becomes -22500.5), but the four decimals of 30000.0075 stay.
    EXPECT_EQ(r.out, "12\t0\n1000\t0\n\t\n-22500.5\t0\n30000.0075\t2500.0023\n");
    EXPECT_EQ(r.err, Message(3, "12a"));
    EXPECT_EQ(r.status, 1);
}

TEST(Cli, CommaSeparator) {
    for (const char* option : {"--separator", "--separator=,"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> args{option};
        // The bare option takes its value from the next argument, so the ',' has to be added
        // before --with-amount.
        if (std::string_view(option) == "--separator")
            args.push_back(",");
        args.push_back("--with-amount");
        const Outcome r = RunCli(args, "45000,55\n0.00\n0,00\n1,5e3\n");
        // The separator applies to input and to both output columns. With ',' chosen, "0.00" is
        // refused, not read as a grouped number.
        EXPECT_EQ(r.out, "45000,55\t7000,165\n\t\n0\t0\n1500\t0\n");
        EXPECT_EQ(r.err, Message(2, "0.00"));
        EXPECT_EQ(r.status, 1);
    }
}

TEST(Cli, UsageErrors) {
    // Refused are a missing or empty separator, one longer than a byte (the last row is a single
    // character of two UTF-8 bytes), and characters that an amount can itself contain: digits,
    // spaces, signs and the exponent letters. "--separator=" does not take the 18000 after it as
    // its value.
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"}, {"--separator"},      {"18000", "--separator"}, {"--separator", ""},
        {"--separator", ".."}, {"--separator", "5"}, {"--separator", " "},  {"--separator", "e"},
        {"--separator", "E"},  {"--separator", "+"}, {"--separator", "-"},  {"--separator=", "18000"},
        {"--separator", "\xc3\xa9"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(ArgsName(args));
        const Outcome r = RunCli(args, "18000\n");
        EXPECT_EQ(r.status, 2);
        // Arguments are checked before any amount is converted: even with 18000 ahead of the
        // faulty option, nothing is printed.
        EXPECT_EQ(r.out, "");
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(r.err.rfind("irg2008-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("\nUsage: irg2008-cli [--separator C] [--with-amount] [AMOUNT...]"), std::string::npos)
            << r.err;
    }
}

TEST(Cli, HelpAndVersion) {
    const Outcome help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    // Requested help goes to standard output with status 0, whereas the usage text after an error
    // goes to standard error with status 2.
    EXPECT_EQ(help.out.rfind("Usage: irg2008-cli [--separator C] [--with-amount] [AMOUNT...]\n", 0), 0u);
    EXPECT_EQ(help.err, "");

    for (const char* option : {"--version", "-V"}) {
        const Outcome version = RunCli({option});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, std::string("irg2008-cli ") + IRG2008_VERSION + "\n");
        EXPECT_EQ(version.err, "");
    }
    EXPECT_EQ(RunCli({"-h"}).out, help.out);
}

TEST(Cli, SeparatorComesFromTheLocale) {
    const Outcome c = RunCli({"1500.5", "1500,5"}, {}, {"LC_ALL=C"});
    EXPECT_EQ(c.out, "0\n\n");
    EXPECT_EQ(c.err, Message(2, "1500,5", "argument"));

    // A French locale built into a private directory: its radix is the comma.
    const std::string dir = clitest::FrenchLocaleDir();
    // The directory is empty when the locale could not be built; the checks under the C locale
    // above have run by then.
    if (dir.empty())
        GTEST_SKIP() << "localedef could not build fr_FR.UTF-8 (package 'locales')";
    // LOCPATH makes the C library of the child look for locales in the private directory, so the
    // system needs no French locale installed.
    const Outcome fr = RunCli({"--with-amount", "45000,55", "45000.55"}, {},
                          {"LOCPATH=" + dir, "LC_ALL=fr_FR.UTF-8"});
    EXPECT_EQ(fr.out, "45000,55\t7000,165\n\t\n");
    // Written out instead of using Message, because the French translation puts a space before the
    // colon.
    EXPECT_EQ(fr.err, "irg2008-cli: argument 2 : '45000.55' n'est pas une valeur en virgule flottante correcte.\n");
    EXPECT_EQ(fr.status, 1);
}

TEST(Cli, WriteErrorIsReported) {
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    // The last argument is the file that receives standard output; /dev/full fails writes as a
    // full disk would.
    const Outcome r = RunCli({}, "18000\n", {"LC_ALL=C"}, "/dev/full");
    EXPECT_EQ(r.status, 3);
    // The reason after the colon is not compared.
    EXPECT_NE(r.err.find("irg2008-cli: write error on standard output: "), std::string::npos) << r.err;
}

// The reader stopped on purpose (| head -1): no message, the output status.
TEST(Cli, ClosedPipeEndsQuietly) {
    // The read end is closed before the run, so no process holds a reader and a write to the pipe
    // must fail.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const std::string path = "/proc/self/fd/" + std::to_string(fds[1]);
    // The child opens the write end whose reader is gone.
    const Outcome r = RunCli({"18000"}, {}, {"LC_ALL=C"}, path.c_str());
    ::close(fds[1]);
    // The same status as any other write error; only the message is left out.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "");
}

// Lines cut by the reading blocks, and lines far longer than a block.
TEST(Cli, LargeInputKeepsEveryLineInOrder) {
    // A fixed seed gives the same input on every run, so a failure can be repeated.
    std::mt19937_64 random(2008);
    std::string input, expected;
    for (int i = 0; i < 300000; ++i) {
        const auto count = static_cast<tax::TMoney>(random() % 5000000000u);
        const std::string amount = tax::MoneyToText(count, '.');
        input += amount + (i % 3 == 0 ? "\r\n" : "\n");
        // The expected tax comes from the library called directly, so a difference points to how
        // the program reads, splits or prints lines.
        expected += tax::MoneyToText(tax::ComputeIrg2008(count), '.') + "\n";
        if (i == 150000) {
            const std::string longLine(3 << 20, '7'); // its digits overflow the extended format
            input += longLine + "\n";
            expected += "\n";
        }
    }
    input += std::string(2 << 20, ' ') + "18000" + std::string(2 << 20, ' '); // last, no newline
    expected += "600\n";
    const Outcome r = RunCli({}, input);
    EXPECT_EQ(r.status, 1);
    // EXPECT_TRUE on the comparison, because EXPECT_EQ would print both texts, megabytes long, on
    // failure.
    EXPECT_TRUE(r.out == expected) << "outputs differ; sizes " << r.out.size() << " and " << expected.size();
    EXPECT_EQ(r.err.rfind("irg2008-cli: line 150002: '7777", 0), 0u) << r.err.substr(0, 80);
    // With the start checked above, the equal length shows that the long line is quoted in full
    // and that no other message was printed.
    EXPECT_EQ(r.err.size(), Message(150002, std::string(3 << 20, '7')).size());
}

} // namespace
