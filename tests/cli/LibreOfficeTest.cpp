// A French payroll sheet through LibreOffice Calc and back: Calc's own CSV
// exports (UTF-8 and Windows-1252, ';' and ',', comma decimals, amounts
// grouped by a no-break space), both modes of irg2008-cli on them, and each
// computed file read back by Calc, whose added column must hold as numbers
// the window's taxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tax/Irg2008.h"
#include "tax/Money.h"
#include "tests/cli/RunCli.h"

namespace {

namespace fs = std::filesystem;
using clitest::Outcome;
using clitest::RunCli;

struct Employee {
    const char* name;
    const char* salary; // with '.', as the sheet stores it
    bool wrong;         // the recorded tax is off
};
// Lines 2 to 9 of the export, the header being line 1.
constexpr Employee kStaff[] = {
    {"Benali; Karim", "45250.75", false}, {"Amrani \"Nora\"", "1234567.89", false},
    {"Cherif", "18000", false},           {"Djebbar", "15000", false},
    {"Ferhat", "30000.01", true},         {"Ghali", "92649.22", true},
    {"Hamidi", "183980.19", true},        {"Idir", "45000.55", false},
};

std::string Recorded(const Employee& e) {
    const tax::TMoney tax = tax::ComputeIrg2008(tax::TextToMoney(e.salary, '.'));
    // A payslip off by a ten-thousandth, by a centime, or by a whole bracket.
    const tax::TMoney off = &e == &kStaff[4] ? 1 : &e == &kStaff[5] ? 100 : &e == &kStaff[6] ? -tax : 0;
    return tax::MoneyToText(tax + off, '.');
}

std::string Xml(std::string_view text) {
    std::string out;
    for (char c : text)
        out += c == '"' ? "&quot;" : c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    return out;
}

// A flat OpenDocument sheet: salaries shown "# ##0,00" and taxes "# ##0,####" in French.
std::string Sheet() {
    std::string rows;
    auto cell = [](const std::string& style, const std::string& value) {
        return "<table:table-cell table:style-name=\"" + style + "\" office:value-type=\"float\" office:value=\"" + value +
               "\"/>";
    };
    int id = 1;
    for (const auto& e : kStaff) {
        rows += "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"" + std::to_string(id++) +
                "\"/><table:table-cell office:value-type=\"string\"><text:p>" + Xml(e.name) + "</text:p></table:table-cell>" +
                cell("ce1", e.salary) + cell("ce2", Recorded(e)) + "</table:table-row>\n";
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:styles>
 <number:number-style style:name="N2" number:language="fr" number:country="FR">
  <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
 <number:number-style style:name="N4" number:language="fr" number:country="FR">
  <number:number number:decimal-places="4" number:min-decimal-places="0" number:min-integer-digits="1" number:grouping="true"/>
 </number:number-style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="ce1" style:family="table-cell" style:data-style-name="N2"/>
 <style:style style:name="ce2" style:family="table-cell" style:data-style-name="N4"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Paie">
<table:table-row><table:table-cell office:value-type="string"><text:p>Matricule</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Nom</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Salaire</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>IRG</text:p></table:table-cell></table:table-row>
)" + rows + "</table:table></office:spreadsheet></office:body></office:document>\n";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One conversion by LibreOffice into outdir, with a private profile in dir so
// that it runs as root and on a machine where it never ran.
void Convert(const fs::path& dir, const std::string& options, const std::vector<fs::path>& inputs,
             const fs::path& outdir) {
    std::string files;
    for (const auto& input : inputs)
        files += " '" + input.string() + "'";
    const std::string command = "cd '" + dir.string() + "' && HOME='" + (dir / "home").string() +
                                "' timeout 180 soffice -env:UserInstallation=file://" + (dir / "profile").string() +
                                " --headless --norestore " + options + " --outdir '" + outdir.string() + "'" + files +
                                " > soffice.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(dir / "soffice.log");
}

struct Cell {
    std::string type, value, text, formula;
};

std::string Attribute(const std::string& tag, const std::string& name) {
    const auto at = tag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return {};
    const auto begin = at + name.size() + 3;
    return tag.substr(begin, tag.find('"', begin) - begin);
}

// The rows of the first table of a flat OpenDocument sheet, repeated cells expanded (up to 8 columns).
std::vector<std::vector<Cell>> Rows(const std::string& xml) {
    std::vector<std::vector<Cell>> rows;
    for (std::size_t at = xml.find("<table:table-row"); at != std::string::npos; at = xml.find("<table:table-row", at + 1)) {
        const std::string row = xml.substr(at, xml.find("</table:table-row>", at) - at);
        std::vector<Cell> cells;
        for (std::size_t c = row.find("<table:table-cell"); c != std::string::npos; c = row.find("<table:table-cell", c + 1)) {
            const std::string tag = row.substr(c, row.find('>', c) - c);
            Cell cell{Attribute(tag, "office:value-type"), Attribute(tag, "office:value"), {},
                      Attribute(tag, "table:formula")};
            if (tag.back() != '/') {
                const auto p = row.find("<text:p>", c);
                if (p != std::string::npos && p < row.find("</table:table-cell>", c))
                    cell.text = row.substr(p + 8, row.find("</text:p>", p) - p - 8);
            }
            const std::string repeated = Attribute(tag, "table:number-columns-repeated");
            const int times = repeated.empty() ? 1 : std::min(std::atoi(repeated.c_str()), 8);
            for (int i = 0; i < times && cells.size() < 8; ++i)
                cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST(LibreOffice, PayrollSheetRoundTrip) {
    if (std::system("command -v soffice > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no soffice (Debian package libreoffice-calc-nogui, installed by scripts/deps.sh)";
    const fs::path dir = fs::path(IRG2008_CLI_TEST_DIR) / "libreoffice";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "paie.fods") << Sheet();

    // Calc's own CSV exports of a French sheet (amounts grouped by a no-break
    // space, comma decimals): UTF-8 with ';', "Western Europe" (Windows-1252)
    // with ';', and UTF-8 with ',' (amounts then in quotes).
    struct Export {
        const char* name;
        const char* options; // delimiter, quote, character set, first line
        char delimiter;
        std::string grouped; // 45250.75 as the export writes it
    };
    const Export exports[] = {
        {"utf-8", "59,34,76,1", ';', "45\xC2\xA0" "250,75"},
        {"windows-1252", "59,34,1,1", ';', "45\xA0" "250,75"},
        {"commas", "44,34,76,1", ',', "\"45\xC2\xA0" "250,75\""},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.name);
        const fs::path out = dir / e.name;
        fs::create_directories(out);
        Convert(dir, std::string("--convert-to 'csv:Text - txt - csv (StarCalc):") + e.options + "'",
                {dir / "paie.fods"}, out);
        const std::string exported = ReadAll(out / "paie.csv");
        ASSERT_NE(exported.find(e.grouped), std::string::npos) << "not the expected export:\n" << exported;

        // Compute under a locale that writes '.': the file tells its own
        // encoding, delimiter and decimal separator. Every byte kept, one
        // field added.
        const Outcome computed = RunCli({"--csv", "--column", "Salaire", (out / "paie.csv").string()});
        ASSERT_EQ(computed.status, 0) << computed.err;
        EXPECT_EQ(computed.err, "");
        std::istringstream in(exported), written(computed.out);
        for (std::string a, b; std::getline(in, a);) {
            ASSERT_TRUE(std::getline(written, b));
            EXPECT_EQ(b.substr(0, a.size()), a);
        }
        std::ofstream(out / "paie-irg.csv", std::ios::binary) << computed.out;

        // Reconcile names exactly the wrong rows (file, then line).
        const Outcome check = RunCli({"--csv", "--column", "Salaire", "--check", "IRG", (out / "paie.csv").string()});
        EXPECT_EQ(check.status, 1) << check.err;
        std::set<int> named;
        std::istringstream report(check.out);
        const std::string file = (out / "paie.csv").string() + e.delimiter;
        for (std::string line; std::getline(report, line);)
            if (line.rfind(file, 0) == 0)
                named.insert(std::atoi(line.c_str() + file.size()));
        EXPECT_EQ(named, (std::set<int>{6, 7, 8}));
        EXPECT_NE(check.out.find("rows checked: 8, agree: 5, differ: 3, no recorded figure: 0, not valid: 0"),
                  std::string::npos)
            << check.out;

        // A report of a sheet named "=2+5.csv" whose identifiers and amounts
        // look like formulas: what it echoes must come back as text.
        std::ofstream(out / "=2+5.csv", std::ios::binary) << "Matricule;Salaire;IRG\n=1+2;18000;601\n-A1;20000;999\n"
                                                              "@SUM(1);=F2-H2;0\n+5;\"=HYPERLINK(\"\"x\"\")\";0\n";
        const Outcome unsafe = RunCli({"-c", "cd '" + out.string() + "' && \"$CLI\" --csv --column Salaire --check IRG "
                                             "'=2+5.csv' > report.csv"},
                                      {}, {"LC_ALL=C", "CLI=" IRG2008_CLI}, nullptr, "/bin/sh");
        EXPECT_EQ(unsafe.status, 1) << unsafe.err;

        // Back into Calc as the same French CSV: the added column holds
        // numbers, the window's taxes.
        std::vector<fs::path> back{out / "paie-irg.csv"};
        if (e.delimiter == ';' && std::string(e.name) == "utf-8")
            back.push_back(out / "report.csv");
        Convert(dir, std::string("--infilter='Text - txt - csv (StarCalc):") + e.options + ",,1036' --convert-to fods",
                back, out);
        if (back.size() == 2) {
            const auto imported = Rows(ReadAll(out / "report.fods"));
            ASSERT_GE(imported.size(), 5u);
            for (const auto& row : imported)
                for (const auto& cell : row)
                    EXPECT_EQ(cell.formula, "") << cell.text;
            for (std::size_t r = 1; r <= 4; ++r) {
                ASSERT_GE(imported[r].size(), 4u);
                EXPECT_EQ(imported[r][0].text, "&apos;=2+5.csv");
            }
            EXPECT_EQ(imported[1][2].text, "&apos;=1+2");
            EXPECT_EQ(imported[2][2].text, "&apos;-A1");
            EXPECT_EQ(imported[3][2].text, "&apos;@SUM(1)");
            EXPECT_EQ(imported[3][3].text, "&apos;=F2-H2");
            EXPECT_EQ(imported[4][2].type, "float"); // "+5" is a number, and stays one
            EXPECT_EQ(imported[4][3].text, "&apos;=HYPERLINK(&quot;x&quot;)");
        }
        const auto rows = Rows(ReadAll(out / "paie-irg.fods"));
        ASSERT_EQ(rows.size(), 1 + std::size(kStaff));
        ASSERT_GE(rows[0].size(), 5u);
        EXPECT_EQ(rows[0][4].text, "IRG calculé"); // the sheet has an IRG column of its own

        // The oracle: the batch tool's line mode on the same amounts.
        std::vector<std::string> args{"--separator", "."};
        for (const auto& staff : kStaff)
            args.push_back(staff.salary);
        std::istringstream taxes(RunCli(args).out);
        for (std::size_t i = 0; i < std::size(kStaff); ++i) {
            SCOPED_TRACE(kStaff[i].salary);
            const auto& row = rows[i + 1];
            ASSERT_GE(row.size(), 5u);
            std::string expected;
            std::getline(taxes, expected);
            EXPECT_EQ(row[2].type, "float");
            EXPECT_EQ(tax::TextToMoney(row[2].value, '.'), tax::TextToMoney(kStaff[i].salary, '.'));
            ASSERT_EQ(row[4].type, "float") << row[4].text;
            // Calc writes the double it holds; read back to ten-thousandths it is the tax.
            EXPECT_EQ(tax::TextToMoney(row[4].value, '.'), tax::TextToMoney(expected, '.')) << row[4].value;
        }
        // Worked examples, literally.
        EXPECT_EQ(rows[3][4].value, "600");      // 18000
        EXPECT_EQ(rows[4][4].value, "0");        // 15000
        EXPECT_EQ(rows[8][4].value, "7000.165"); // 45000.55
    }
}

} // namespace
