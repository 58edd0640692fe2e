#include "cli/CsvMode.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "cli/CsvReader.h"
#include "cli/Escape.h"
#include "cli/GroupedAmount.h"
#include "cli/Messages.h"
#include "cli/Report.h"
#include "cli/Sink.h"
#include "tax/Irg2008.h"
#include "tax/Money.h"

namespace cli {

namespace {

// Sums of ten-thousandths: 128 bits hold any total of 64-bit amounts.
__extension__ typedef __int128 TWide;
__extension__ typedef unsigned __int128 TUWide;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr CsvReader::Limits kLimits{};

// Standard input or a file; what is computed so far goes out before each
// read, so a pipe that waits for input sees the rows already done.
class FdSource : public ByteSource {
public:
    FdSource(int fd, Sink& out) : fd_(fd), out_(out) {}
    long Read(char* buffer, std::size_t size) override {
        out_.Flush();
        return ::read(fd_, buffer, size);
    }

private:
    int fd_;
    Sink& out_;
};

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool IsBlank(const CsvRecord& record) { return !record.tooLong && !record.unterminated && record.raw.empty(); }

// The tax rounded to `decimals` decimals (0 to 4), halves away from zero.
long long RoundMoney(long long value, int decimals) {
    static constexpr long long kUnit[] = {10000, 1000, 100, 10};
    if (decimals < 0 || decimals >= 4)
        return value;
    const long long unit = kUnit[decimals];
    long long whole = value / unit;
    const long long rest = value % unit;
    if (2 * (rest < 0 ? -rest : rest) >= unit)
        whole += value < 0 ? -1 : 1;
    return whole * unit;
}

// Text of a sum of ten-thousandths, in the result form of the amounts.
std::string WideMoneyToText(TWide value, char separator) {
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    TUWide magnitude = negative ? static_cast<TUWide>(0) - static_cast<TUWide>(value)
                                           : static_cast<TUWide>(value);
    auto fraction = static_cast<unsigned>(magnitude % 10000);
    magnitude /= 10000;
    char digits[48];
    char* p = digits + sizeof digits;
    do {
        *--p = static_cast<char>('0' + static_cast<unsigned>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    if (negative)
        text += '-';
    text.append(p, digits + sizeof digits);
    if (fraction != 0) {
        char four[4];
        for (int i = 3; i >= 0; --i) {
            four[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        std::size_t n = 4;
        while (four[n - 1] == '0')
            --n;
        text += separator;
        text.append(four, n);
    }
    return text;
}

struct ColumnChoice {
    std::size_t index = 0;
    std::string name; // from the header line, for messages
};

class CsvRun {
public:
    CsvRun(const Options& options, char separator)
        : s_(options), separator_(separator), compute_(!options.check) {}

    // The status of one file: 0, or 2 or 3 when the run must say so.
    int File(std::string_view argument);
    int Finish(int status);
    bool OutputBroken() const { return out_.Failed(); }

private:
    bool ResolveColumns(const CsvRecord& first, bool& header);
    bool Resolve(const std::string& wanted, const CsvRecord& first, bool header, ColumnChoice& choice);
    void Row(const CsvRecord& record);
    bool Amount(const CsvRecord& record, const ColumnChoice& column, tax::TMoney& value);
    void Bad(const CsvRecord& record, const ColumnChoice* column, std::string_view reason);
    void Differ(const CsvRecord& record, tax::TMoney amount, tax::TMoney recorded, tax::TMoney computed);
    void AppendMoney(std::string& out, tax::TMoney value) const {
        char text[tax::kMaxMoneyTextLength];
        out.append(text, tax::MoneyToChars(text, value, separator_));
    }

    const Options& s_;
    const char separator_;
    const bool compute_;
    Sink out_{STDOUT_FILENO, std::size_t{1} << 20};
    Sink err_{STDERR_FILENO, std::size_t{1} << 16};
    std::string display_; // the file's name in messages
    char delimiter_ = ';';
    ColumnChoice amount_, recorded_;
    std::string fieldScratch_, amountScratch_, message_;
    bool reportStarted_ = false;

    std::uint64_t rows_ = 0, invalid_ = 0, agree_ = 0, differ_ = 0;
    // No overflow check: a term is at most 2^63 in magnitude and fewer than
    // 2^64 rows are counted, so a sum stays below 2^127.
    TWide totalAmount_ = 0, totalTax_ = 0;
};

int CsvRun::File(std::string_view argument) {
    const bool standardInput = argument == "-";
    display_ = standardInput ? std::string(_("(standard input)")) : Escaped(argument);
    int fd = STDIN_FILENO;
    if (!standardInput) {
        fd = ::open(std::string(argument).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            err_.Flush();
            return InputFailed(display_, errno);
        }
    }
    struct Closer {
        int fd;
        ~Closer() {
            if (fd != STDIN_FILENO)
                ::close(fd);
        }
    } closer{fd};

    FdSource source(fd, out_);
    CsvReader reader(
        source,
        [this](std::string_view bytes) {
            if (compute_)
                out_.Append(bytes);
        },
        kLimits);
    const std::string_view start = reader.Peek();

    char delimiter = s_.delimiter;
    if (delimiter == 0) {
        delimiter = DetectDelimiter(start, separator_);
        if (delimiter == separator_) { // never 0, unlike an undecided delimiter
            err_.Flush();
            Say(std::string(kProgram) + ": " +
                Format(_("%s: cannot tell the delimiter: '%c' is also the decimal separator; "
                         "give --delimiter or --separator"),
                       display_.c_str(), delimiter) +
                "\n");
            return kUsageError;
        }
        if (delimiter == 0) // one field per row
            delimiter = separator_ == ';' ? ',' : ';';
    }
    reader.SetDelimiter(delimiter);
    delimiter_ = delimiter;
    if (compute_ && reader.HadBom())
        out_.Append(kBom);

    CsvRecord record;
    bool more = reader.Next(record);
    // Blank lines before the first row are kept and skipped.
    for (; more && IsBlank(record); more = reader.Next(record)) {
        if (compute_)
            out_.Append(record.ending);
    }
    if (more) {
        bool header = false;
        if (!ResolveColumns(record, header))
            return kUsageError;
        reader.SetFieldLimit(std::max(amount_.index, compute_ ? 0 : recorded_.index) + 1);
        if (!header) {
            Row(record);
        } else if (compute_) {
            out_.Append(record.raw);
            out_.Append(delimiter_);
            out_.Append("IRG");
            out_.Append(record.ending);
        }
        while (!out_.Failed() && reader.Next(record))
            Row(record);
    }
    if (out_.Failed())
        return kInputOutputError;
    if (reader.ReadError() != 0) {
        err_.Flush();
        return InputFailed(display_, reader.ReadError());
    }
    return kAllValid;
}

bool CsvRun::ResolveColumns(const CsvRecord& first, bool& header) {
    const bool byName = (s_.column && !FieldNumber(*s_.column)) || (s_.check && !FieldNumber(*s_.check));
    if (!s_.column && !first.tooLong && first.fields.size() > 1) {
        err_.Flush();
        UsageError(Format(_("%s: the rows have several fields: choose the amount with --column"), display_.c_str()));
        return false;
    }
    switch (s_.header) {
    case HeaderChoice::Yes: header = true; break;
    case HeaderChoice::No: header = false; break;
    case HeaderChoice::Detect:
        if (byName) {
            header = true;
        } else {
            // A header's amount field is no amount and holds no digit ("Salaire");
            // a bad first amount ("12a") is a row.
            const std::size_t index = s_.column ? *FieldNumber(*s_.column) - 1 : 0;
            header = false;
            if (!first.tooLong && index < first.fields.size()) {
                const std::string_view text = CsvReader::FieldText(first.raw, first.fields[index], fieldScratch_);
                header = !ParseGroupedAmount(text, separator_, amountScratch_).ok() &&
                         text.find_first_of("0123456789") == std::string_view::npos;
            }
        }
        break;
    }
    amount_ = {};
    recorded_ = {};
    if (s_.column && !Resolve(*s_.column, first, header, amount_))
        return false;
    if (s_.check && !Resolve(*s_.check, first, header, recorded_))
        return false;
    return true;
}

bool CsvRun::Resolve(const std::string& wanted, const CsvRecord& first, bool header, ColumnChoice& choice) {
    const auto number = FieldNumber(wanted);
    if (number) {
        choice.index = *number - 1;
        if (header && !first.tooLong && choice.index < first.fields.size())
            choice.name = Escaped(TrimSpaces(CsvReader::FieldText(first.raw, first.fields[choice.index], fieldScratch_)));
        return true;
    }
    if (header && !first.tooLong) {
        for (std::size_t i = 0; i < first.fields.size(); ++i) {
            if (TrimSpaces(CsvReader::FieldText(first.raw, first.fields[i], fieldScratch_)) == TrimSpaces(wanted)) {
                choice.index = i;
                choice.name = Escaped(TrimSpaces(wanted));
                return true;
            }
        }
    }
    err_.Flush();
    UsageError(Format(_("%s: no column '%s' in the header line"), display_.c_str(), Escaped(wanted).c_str()));
    return false;
}

void CsvRun::Row(const CsvRecord& record) {
    if (IsBlank(record)) {
        // A blank line is no row: kept as it is.
        if (compute_)
            out_.Append(record.ending);
        return;
    }
    ++rows_;
    tax::TMoney amount = 0;
    tax::TMoney recorded = 0;
    bool valid = true;
    if (record.tooLong) {
        Bad(record, nullptr, Format(_("longer than %zu bytes, not an amount"), kLimits.maxRecord));
        valid = false;
    } else if (record.unterminated) {
        Bad(record, nullptr, _("a quoted field is not closed at the end of the file"));
        valid = false;
    } else {
        valid = Amount(record, amount_, amount);
        if (!compute_)
            valid = Amount(record, recorded_, recorded) && valid;
    }
    if (!valid)
        ++invalid_;

    tax::TMoney tax = 0;
    if (valid) {
        tax = tax::ComputeIrg2008(amount);
        totalAmount_ += amount;
        totalTax_ += tax;
    }
    if (compute_) {
        out_.Append(record.raw);
        char* p = out_.Reserve(1 + tax::kMaxMoneyTextLength);
        *p++ = delimiter_;
        if (valid)
            p = tax::MoneyToChars(p, tax, separator_);
        out_.Commit(p);
        out_.Append(record.ending);
    } else if (valid) {
        const tax::TMoney computed = static_cast<tax::TMoney>(RoundMoney(tax, s_.decimals));
        if (computed == recorded)
            ++agree_;
        else
            Differ(record, amount, recorded, computed);
    }
}

bool CsvRun::Amount(const CsvRecord& record, const ColumnChoice& column, tax::TMoney& value) {
    if (column.index >= record.fields.size()) {
        Bad(record, &column, _("no such field in this row"));
        return false;
    }
    const std::string_view text = CsvReader::FieldText(record.raw, record.fields[column.index], fieldScratch_);
    const tax::ParseResult parsed = ParseGroupedAmount(text, separator_, amountScratch_);
    if (!parsed.ok()) {
        Bad(record, &column, Escaped(tax::ConvertErrorMessage(text)));
        return false;
    }
    value = parsed.value;
    return true;
}

void CsvRun::Bad(const CsvRecord& record, const ColumnChoice* column, std::string_view reason) {
    message_ = kProgram;
    message_ += ": ";
    message_ += display_;
    message_ += Format(":%llu: ", static_cast<unsigned long long>(record.line));
    if (column != nullptr) {
        message_ += column->name.empty()
                        ? Format(_("column %zu: "), column->index + 1)
                        : Format(_("column %zu (%s): "), column->index + 1, column->name.c_str());
    }
    message_ += reason;
    message_ += ".\n";
    err_.Append(message_);
}

void CsvRun::Differ(const CsvRecord& record, tax::TMoney amount, tax::TMoney recorded, tax::TMoney computed) {
    ++differ_;
    message_.clear();
    if (!reportStarted_) {
        reportStarted_ = true;
        message_ = _("file\tline\tamount\trecorded\tcomputed\tdifference\n");
    }
    message_ += display_;
    message_ += Format("\t%llu\t", static_cast<unsigned long long>(record.line));
    AppendMoney(message_, amount);
    message_ += '\t';
    AppendMoney(message_, recorded);
    message_ += '\t';
    AppendMoney(message_, computed);
    message_ += '\t';
    message_ += WideMoneyToText(static_cast<TWide>(recorded) - computed, separator_);
    message_ += '\n';
    out_.Append(message_);
}

int CsvRun::Finish(int status) {
    if (status != kUsageError && !out_.Failed()) {
        std::string summary;
        if (!compute_) {
            summary += Format(_("%llu rows checked: %llu agree, %llu differ, %llu not valid\n"),
                              static_cast<unsigned long long>(rows_), static_cast<unsigned long long>(agree_),
                              static_cast<unsigned long long>(differ_), static_cast<unsigned long long>(invalid_));
        }
        if (s_.totals) {
            summary += Format(_("rows read: %llu\n"), static_cast<unsigned long long>(rows_));
            summary += Format(_("rows not valid: %llu\n"), static_cast<unsigned long long>(invalid_));
            summary += Format(_("total taxable amount: %s\n"), WideMoneyToText(totalAmount_, separator_).c_str());
            summary += Format(_("total I.R.G: %s\n"), WideMoneyToText(totalTax_, separator_).c_str());
        }
        // Computed rows own standard output; the figures then go to standard error.
        if (compute_)
            err_.Append(summary);
        else
            out_.Append(summary);
    }
    out_.Flush();
    err_.Flush();
    if (out_.Failed())
        return OutputFailed(out_.Error());
    if (status != kAllValid)
        return status;
    return invalid_ != 0 || differ_ != 0 ? kSomeInvalid : kAllValid;
}

} // namespace

int RunCsv(const Options& options, char separator) {
    std::vector<std::string_view> files = options.operands;
    if (files.empty())
        files.push_back("-");
    CsvRun run(options, separator);
    int status = kAllValid;
    for (std::string_view file : files) {
        const int fileStatus = run.File(file);
        if (fileStatus == kUsageError)
            return run.Finish(kUsageError);
        if (fileStatus != kAllValid)
            status = fileStatus;
        if (run.OutputBroken())
            break;
    }
    return run.Finish(status);
}

} // namespace cli
