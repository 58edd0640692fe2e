/*
 * Computes the tax for the rows of delimited files and adds it as a column, or, when a check
 * column is given, compares it with the recorded tax and reports the rows that differ. Run opens
 * the inputs, Look settles each one's form from its peeked start, and Stream then passes the
 * records one by one to Row. Each Input holds one file's settings, while CsvRun holds the
 * counters, totals and buffered sinks that the files share. Stream sets in_ and Run sets sheet_
 * before a row is read, since Row, Bad and the report methods follow these pointers. Finish writes
 * the totals and chooses the exit status.
 */
#include "cli/CsvMode.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "cli/CsvReader.h"
#include "cli/Encoding.h"
#include "cli/Escape.h"
#include "cli/GroupedAmount.h"
#include "cli/Messages.h"
#include "cli/Report.h"
#include "cli/Sink.h"
#include "rtl/DecimalSeparator.h"
#include "tax/Irg2008.h"
#include "tax/Money.h"

namespace cli {

namespace {

// Sums of ten-thousandths: 128 bits hold any total of 64-bit amounts.
__extension__ typedef __int128 TWide;
// Holds the magnitude of a TWide: negating the lowest signed value would overflow, while unsigned
// arithmetic wraps to the right result.
__extension__ typedef unsigned __int128 TUWide;

// Written at most once per run, ahead of the sheet's or the report's first line, when the first
// file began with it.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The same limits serve the real reader, the record limit of the look-ahead reader and the size
// quoted in Row's too-long message, so the three agree.
constexpr CsvReader::Limits kLimits{};
// What a file's encoding, delimiter, header and decimal separator are decided
// from: standard input cannot be read twice, so the decision is made on this
// much of the start, before any output, and holds for the whole file.
constexpr std::size_t kLookAhead = std::size_t{64} << 10;

// Standard input or a file; what is computed so far goes out before each
// read, so a pipe that waits for input sees the rows already done.
class FdSource : public ByteSource {
public:
    // Neither is owned: Input's destructor closes the descriptor, and the sink must outlive the
    // source.
    FdSource(int fd, Sink& out) : fd_(fd), out_(out) {}
    long Read(char* buffer, std::size_t size) override {
        out_.Flush();
        return sys::Read(fd_, buffer, size);
    }

private:
    int fd_;
    Sink& out_;
};

// The look-ahead, read again to decide before anything is written.
class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    // Hands out the text piece by piece and returns 0 once it is used up, which tells the reader
    // that the input has ended.
    long Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min(size, text_.size());
        std::copy_n(text_.data(), n, buffer);
        text_.remove_prefix(n);
        return static_cast<long>(n);
    }

private:
    // The part not read yet. It only views the caller's bytes, which must stay in place while the
    // source is in use.
    std::string_view text_;
};

// Takes off plain spaces only; tabs and other white space stay. The result views the same bytes,
// and a text of spaces alone comes back empty.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A record that is too long or has an open quote is never blank, even with an empty raw text, so
// Row still counts and reports it.
bool IsBlank(const CsvRecord& record) { return !record.tooLong && !record.unterminated && record.raw.empty(); }

// Looks for ASCII digits only. ResolveColumns uses it to tell a title from a mistyped amount when
// the text does not parse.
bool HasDigit(std::string_view s) { return s.find_first_of("0123456789") != std::string_view::npos; }

// The tax rounded to `decimals` decimals (0 to 4), halves away from zero.
long long RoundMoney(long long value, int decimals) {
    // The last kept decimal in ten-thousandths. With 2 decimals the unit is 100: 12345 (1.2345)
    // leaves a rest of 45, and 90 < 100 gives 12300, while 12350 leaves 50, and 100 >= 100 gives
    // 12400.
    static constexpr long long kUnit[] = {10000, 1000, 100, 10};
    // A negative count means that no rounding was asked for, and 4 decimals are what a count holds
    // already; this also keeps the index inside kUnit.
    if (decimals < 0 || decimals >= 4)
        return value;
    const long long unit = kUnit[decimals];
    long long whole = value / unit;
    const long long rest = value % unit;
    // The rest has the sign of the value, so it is made positive for the test and the step goes
    // away from zero: -12350 with unit 100 gives -123 and -50, then -124.
    if (2 * (rest < 0 ? -rest : rest) >= unit)
        whole += value < 0 ? -1 : 1;
    return whole * unit;
}

// Text of a count of ten-thousandths (64 or 128 bits): the integer part
// grouped by three with `grouping` when there is one, then the separator and
// exactly `decimals` decimals, or, with decimals < 0, up to four without
// trailing zeros.
std::string MoneyText(TWide value, char separator, std::string_view grouping = {}, int decimals = -1) {
    const bool negative = value < 0;
    // Subtracted from zero as unsigned, so that even the lowest 128-bit value gets its true
    // magnitude.
    TUWide magnitude = negative ? static_cast<TUWide>(0) - static_cast<TUWide>(value) : static_cast<TUWide>(value);
    auto fraction = static_cast<unsigned>(magnitude % 10000);
    magnitude /= 10000;
    // A magnitude of 2^127 has 39 digits, and four of them have just gone into fraction, so 48
    // places are enough.
    char digits[48];
    char* p = digits + sizeof digits;
    // Digits come out last first, so they are laid down backwards from the end of the buffer. The
    // body runs once even for zero, which gives 0.5 its leading 0.
    do {
        *--p = static_cast<char>('0' + static_cast<unsigned>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    const std::string_view whole(p, static_cast<std::size_t>(digits + sizeof digits - p));
    std::string text;
    if (negative && (value <= -10000 || fraction != 0 || decimals < 0))
        text += '-';
    // A group mark goes before a digit when a multiple of three digits is left: in 1234567 that is
    // at i = 1 and i = 4. The test on i keeps it from standing before 123456.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i != 0 && !grouping.empty() && (whole.size() - i) % 3 == 0)
            text += grouping;
        text += whole[i];
    }
    char four[4];
    // Filled from the right, so leading zeros are kept: a fraction of 50 becomes 0050, not 50.
    for (int i = 3; i >= 0; --i) {
        four[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    // decimals must not exceed 4, the size of the array. When it is negative, trailing zeros are
    // dropped: 2500 leaves n = 2, and 0 leaves n = 0, so a whole number gets no separator either.
    std::size_t n = decimals >= 0 ? static_cast<std::size_t>(decimals) : 4;
    if (decimals < 0)
        while (n != 0 && four[n - 1] == '0')
            --n;
    if (n != 0) {
        text += separator;
        text.append(four, n);
    }
    // An amount between -1 and 0 written with 0 decimals leaves only the sign and a zero; the sign
    // is dropped.
    if (text == "-0")
        text = "0";
    return text;
}

// A field of a delimited line, in quotes when it holds the delimiter, a quote
// or a line break.
void AppendField(std::string& out, std::string_view text, char delimiter) {
    // The text must already be in the output's encoding, since its bytes are copied as they are.
    // Inside quotes a quote is doubled, so 12"5 is written as "12""5".
    if (text.find_first_of(std::string{delimiter, '"', '\n', '\r'}) == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// The index counts from 0, while the options and the messages count from 1. The name stays empty
// when there is no header line, and Bad then gives the number alone.
struct ColumnChoice {
    std::size_t index = 0;
    std::string name; // from the header line, as UTF-8, for messages
};

// One input and what its start tells; all inputs are looked at before any
// output, so that a usage error writes nothing and several files can be
// checked against the first.
struct Input {
    std::string display; // the file's name in messages, UTF-8
    // Stays -1 until Open succeeds. The destructor closes it only above standard input, which is
    // left open for the process.
    int fd = -1;
    // Lets Run recognise one file under two names, or an input that is also standard output.
    sys::FileId id;
    // Declared before the reader, which refers to it: members are destroyed in reverse order, so
    // the reader goes first.
    std::unique_ptr<FdSource> source;
    std::unique_ptr<CsvReader> reader;

    Encoding encoding = Encoding::Utf8;
    char delimiter = ';';
    bool header = false;
    // Kept as raw bytes, as Consistent compares the header lines of several files exactly.
    std::string headerRaw;       // the header line's bytes
    std::size_t fieldCount = 0;  // fields of the header line, or of the first row
    char separator = '.';
    bool separatorFound = false; // from the file's amounts, or given
    std::string grouping;        // of the file's amounts, in its encoding
    std::string ending = "\n";   // the file's first line ending
    ColumnChoice amount, recorded;
    std::string addedName;       // the computed column's header name, in the file's encoding

    ~Input() {
        if (fd > sys::kStandardInput)
            sys::Close(fd);
    }
};

// Serves a single Run, as the counters and totals are never set back to zero; Summarise gives its
// figures only after that.
class CsvRun {
public:
    // The options are copied because FindColumn may write the column it finds into them. Giving a
    // check column switches the whole run from computing to reconciling.
    CsvRun(const Options& options) : s_(options), compute_(!options.check) {}

    int Run(const std::vector<std::string_view>& files);
    void Summarise(CsvSummary& summary) const;

private:
    int Open(std::string_view argument, Input& in);
    int Look(Input& in);
    bool ResolveColumns(Input& in, const std::vector<CsvRecord>& records);
    bool Resolve(const std::string& wanted, Input& in, const CsvRecord& first, ColumnChoice& choice);
    bool FindColumn(const Input& in, const CsvRecord& first);
    void FindSeparator(Input& in, const std::vector<CsvRecord>& records, std::size_t from);
    int Consistent(const Input& first, const Input& other);
    int Stream(Input& in, bool first, bool last);
    void Row(const CsvRecord& record);
    bool Amount(const CsvRecord& record, const ColumnChoice& column, tax::TMoney& value, std::string_view& text);
    void Bad(const CsvRecord& record, const ColumnChoice* column, std::string_view reason);
    void ReportLine(const CsvRecord& record, std::string_view amount, std::string_view recorded,
                    std::string_view computed, std::string_view difference, std::string_view reason);
    void ReportText(std::string_view utf8);
    void StartReport();
    // UsageError is not handed err_, so the notes still buffered there are flushed first and keep
    // their place before its message.
    int Usage(const std::string& problem) {
        err_.Flush();
        return UsageError(problem);
    }
    int Finish(int status);

    Options s_; // its column may be found in the first file
    const bool compute_;
    Sink out_{sys::kStandardOutput, std::size_t{1} << 20};
    Sink err_{sys::kStandardError, std::size_t{1} << 16};
    // Set by Stream and null while the files are only looked at, so Row, Amount, Bad and
    // ReportLine must not be called from Look.
    const Input* in_ = nullptr; // the file being read
    // Stays null when no input could be used, which Finish and Summarise test for before they read
    // its separator.
    const Input* sheet_ = nullptr; // the first file: the output's form
    // Reused from row to row to save allocations. A text from FieldText may lie in fieldScratch_,
    // so it holds only until the next field is read with it.
    std::string fieldScratch_, amountScratch_, message_, line_, amountCopy_;
    bool reportStarted_ = false;
    // Standard error failing changes the exit status only when the totals were to go there; a
    // failure that shows later, at the last flush, does not.
    bool errFailedOnFigures_ = false;

    // Blank lines are not counted. When reconciling, rows_ is the sum of the other three; when
    // computing, agree_ and differ_ stay 0.
    std::uint64_t rows_ = 0, invalid_ = 0, agree_ = 0, differ_ = 0;
    // No overflow check: a term is at most 2^63 in magnitude and fewer than
    // 2^64 rows are counted, so a sum stays below 2^127.
    TWide totalAmount_ = 0, totalTax_ = 0, totalRounded_ = 0;
};

// Sets the display name first, since the failure message needs it. Returns kAllValid with the
// descriptor open, or the status that InputFailed gives.
int CsvRun::Open(std::string_view argument, Input& in) {
    const bool standardInput = argument == "-";
    in.display = standardInput ? std::string(_("(standard input)")) : Escaped(argument);
    in.fd = sys::kStandardInput;
    if (!standardInput) {
        in.fd = sys::OpenForReading(std::string(argument));
        if (in.fd < 0) {
            err_.Flush();
            return InputFailed(in.display, errno);
        }
    }
    in.id = sys::Identify(in.fd);
    return kAllValid;
}

// Decides everything about one file while its start is only peeked at, so Stream still gets the
// file from its first record. Returns kAllValid, kUsageError or the status of a failed read.
int CsvRun::Look(Input& in) {
    in.source = std::make_unique<FdSource>(in.fd, out_);
    // Bytes that the reader passes to this callback are copied to the output only when computing,
    // since a report does not repeat its input.
    in.reader = std::make_unique<CsvReader>(
        *in.source,
        [this](std::string_view bytes) {
            if (compute_)
                out_.Append(bytes);
        },
        kLimits);
    const std::string_view start = in.reader->Peek(kLookAhead);
    // True when the look-ahead holds the entire input, in which case a last record without a line
    // ending is complete and not cut off.
    const bool whole = in.reader->PeekedAll();
    if (in.reader->ReadError() != 0) {
        err_.Flush();
        return InputFailed(in.display, in.reader->ReadError());
    }
    if (const char* utf16 = in.reader->HadBom() ? nullptr : Utf16Bom(start)) {
        return Usage(Format(_("%s is %s text: save it as UTF-8 (\"CSV UTF-8\") or as Windows-1252 and run again"),
                            in.display.c_str(), utf16));
    }
    // The option wins over the byte order mark, and the mark over the guess from the bytes; when
    // that guess gives no answer, UTF-8 is assumed.
    if (s_.encoding)
        in.encoding = *s_.encoding;
    else if (in.reader->HadBom())
        in.encoding = Encoding::Utf8;
    else
        in.encoding = DetectEncoding(start, whole).value_or(Encoding::Utf8);
    const bool singleByte = IsSingleByte(in.encoding);

    in.delimiter = s_.delimiter;
    // 0 stands for no delimiter, first as not given and then as not found.
    if (in.delimiter == 0) {
        in.delimiter = DetectDelimiter(start, s_.separator.value_or(0), singleByte);
        if (in.delimiter == 0) // one field per row
            in.delimiter = ';';
    }
    in.reader->SetDelimiter(in.delimiter);

    // The complete records of the look-ahead, read at once so that the
    // records stay in place in the reader's buffer.
    TextSource text(start);
    CsvReader ahead(text, [](std::string_view) {}, {start.size() + 1, kLimits.maxRecord});
    // Asks for one byte more than the text holds, so the whole of it is in the buffer before the
    // first record is taken.
    ahead.Peek(start.size() + 1);
    ahead.SetDelimiter(in.delimiter);
    std::vector<CsvRecord> records;
    for (CsvRecord record; ahead.Next(record);) {
        // A record with no line ending was probably cut by the end of the look-ahead. It must not
        // decide anything: 1250,75 cut to 1250 would pass for a whole number.
        if (record.ending.empty() && !whole)
            break;
        records.push_back(record);
    }
    // The records view the buffer of ahead, which ends with this method, so whatever is kept from
    // them is copied into in.
    if (!ResolveColumns(in, records))
        return kUsageError;
    // The first real line ending is taken; a file without one keeps the default from Input.
    for (const auto& record : records) {
        if (!record.ending.empty()) {
            in.ending = std::string(record.ending);
            break;
        }
    }
    return kAllValid;
}

// Settles the header, then the columns, the separator and the name of the added column. The order
// matters: Resolve looks for names only when in.header is set, and FindSeparator reads the columns
// that Resolve chose. Returns false once a usage message has been given.
bool CsvRun::ResolveColumns(Input& in, const std::vector<CsvRecord>& records) {
    const bool singleByte = IsSingleByte(in.encoding);
    std::size_t firstIndex = 0;
    while (firstIndex < records.size() && IsBlank(records[firstIndex]))
        ++firstIndex;
    in.amount = {};
    in.recorded = {};
    if (firstIndex == records.size()) {
        // Nothing to look at (an empty file, or a first row longer than the
        // look-ahead): the options alone decide.
        in.header = s_.header == HeaderChoice::Yes ||
                    (s_.header == HeaderChoice::Detect && ((s_.column && !FieldNumber(*s_.column)) ||
                                                          (s_.check && !FieldNumber(*s_.check))));
        in.separator = s_.separator.value_or(rtl::DecimalSeparator());
        in.separatorFound = s_.separator.has_value();
        if (s_.column && FieldNumber(*s_.column))
            in.amount.index = *FieldNumber(*s_.column) - 1;
        if (s_.check && FieldNumber(*s_.check))
            in.recorded.index = *FieldNumber(*s_.check) - 1;
        // The largest value turns off Row's test for too many fields, since there is no first line
        // to count from.
        in.fieldCount = static_cast<std::size_t>(-1);
        return true;
    }
    const CsvRecord& first = records[firstIndex];
    std::size_t secondIndex = firstIndex + 1;
    while (secondIndex < records.size() && IsBlank(records[secondIndex]))
        ++secondIndex;
    // Null when the look-ahead holds a single record that is not blank; the header is then judged
    // on the first line alone.
    const CsvRecord* second = secondIndex < records.size() ? &records[secondIndex] : nullptr;

    // On success FindColumn has filled s_.column, so the test below passes, and the files after
    // this one are searched for the same name.
    if (!s_.column && first.filledFields > 1 && s_.findColumn && !FindColumn(in, first))
        return false;
    if (!s_.column && first.filledFields > 1) {
        Usage(Format(_("%s: the rows have several fields: choose the amount with --column"), in.display.c_str()));
        return false;
    }
    // Only numbers are checked here, against the fields of the first line: column 5 of a line with
    // 4 fields is refused. Names are left to Resolve.
    for (const auto* wanted : {&s_.column, &s_.check}) {
        if (!*wanted)
            continue;
        const auto number = FieldNumber(**wanted);
        if (number && *number > first.fields.size()) {
            Usage(Format(_("%s: column %zu: the first line has %zu fields"), in.display.c_str(), *number,
                         first.fields.size()));
            return false;
        }
    }

    // A missing field reads as empty, so a short row simply holds no amount. The text may lie in
    // fieldScratch_ and lasts until the next call.
    auto field = [&](const CsvRecord& record, std::size_t index) -> std::string_view {
        if (index >= record.fields.size())
            return {};
        return CsvReader::FieldText(record.raw, record.fields[index], fieldScratch_);
    };
    // The separator is not settled yet, so without the option a text counts as an amount if it
    // reads with either '.' or ','.
    auto isAmount = [&](std::string_view t) {
        if (s_.separator)
            return ParseGroupedAmount(t, *s_.separator, amountScratch_, singleByte).ok();
        return ParseGroupedAmount(t, '.', amountScratch_, singleByte).ok() ||
               ParseGroupedAmount(t, ',', amountScratch_, singleByte).ok();
    };

    // A name can be found only in a header line, so naming a column settles the question under
    // Detect.
    const bool byName = (s_.column && !FieldNumber(*s_.column)) || (s_.check && !FieldNumber(*s_.check));
    switch (s_.header) {
    case HeaderChoice::Yes: in.header = true; break;
    case HeaderChoice::No: in.header = false; break;
    case HeaderChoice::Detect:
        if (byName) {
            in.header = true;
        } else {
            // The first line is the header when its amount field is not an
            // amount and the next row's is one.
            const std::size_t index = s_.column ? *FieldNumber(*s_.column) - 1 : 0;
            // Copied, because reading the second row's field below may overwrite the scratch that
            // this text lies in.
            const std::string firstText(field(first, index));
            const bool firstAmount = isAmount(firstText);
            const bool secondAmount = second != nullptr && isAmount(field(*second, index));
            if (firstAmount) {
                in.header = false;
            } else if (secondAmount) {
                in.header = true;
                // A title with a digit, such as "Salaire 2008", cannot be told from a mistyped
                // amount, so the choice is announced. A first line without digits needs no note.
                if (HasDigit(firstText)) {
                    std::string quoted;
                    AppendUtf8(quoted, firstText, in.encoding);
                    err_.Append(std::string(kProgram) + ": " +
                                Format(_("%s: line %llu is taken as the header line, since '%s' is not an amount "
                                         "and the next row's is; give --no-header if it is a row"),
                                       in.display.c_str(), static_cast<unsigned long long>(first.line),
                                       Escaped(quoted).c_str()) +
                                "\n");
                }
            } else {
                // Neither line holds an amount. Text without digits passes for a title; with a
                // digit, as in 12x50, the line is kept as a row, so that Row reports it as not
                // valid and does not drop it unseen.
                in.header = !HasDigit(firstText);
                if (!in.header && second != nullptr) {
                    err_.Append(std::string(kProgram) + ": " +
                                Format(_("%s: neither line %llu nor line %llu holds an amount in column %zu; "
                                         "line %llu is read as a row: give --header if it is the header line"),
                                       in.display.c_str(), static_cast<unsigned long long>(first.line),
                                       static_cast<unsigned long long>(second->line), index + 1,
                                       static_cast<unsigned long long>(first.line)) +
                                "\n");
                }
            }
        }
        break;
    }
    if (in.header)
        in.headerRaw = std::string(first.raw);
    // A header line counts all its fields; a first row counts its filledFields, the measure that
    // Row later compares with this number.
    in.fieldCount = in.header ? first.fields.size() : first.filledFields;

    if (s_.column && !Resolve(*s_.column, in, first, in.amount))
        return false;
    if (s_.check && !Resolve(*s_.check, in, first, in.recorded))
        return false;

    // The search starts after the header line, so a title that happens to read as an amount cannot
    // decide the separator.
    FindSeparator(in, records, in.header ? firstIndex + 1 : firstIndex);

    if (compute_ && in.header) {
        // The computed column never takes a name the header already has.
        std::vector<std::string> names;
        for (std::size_t i = 0; i < first.fields.size(); ++i) {
            std::string name;
            AppendUtf8(name, TrimSpaces(field(first, i)), in.encoding);
            names.push_back(std::move(name));
        }
        std::string chosen = "IRG";
        // Tries "IRG", then "IRG calculé", then "IRG calculé 2" and so on. It ends because the
        // header has a finite number of names. Case is ignored, so a column called "irg" counts as
        // taken.
        for (int n = 1; std::any_of(names.begin(), names.end(), [&](const std::string& x) { return EqualIgnoringAsciiCase(x, chosen); });
             ++n)
            chosen = n == 1 ? "IRG calculé" : "IRG calculé " + std::to_string(n);
        in.addedName.clear();
        AppendEncoded(in.addedName, chosen, in.encoding);
    }
    return true;
}

// Turns the wanted number or name into an index. A number is not checked against the row here, as
// ResolveColumns has done so. Names must match exactly after conversion to UTF-8 and trimming,
// case included.
bool CsvRun::Resolve(const std::string& wanted, Input& in, const CsvRecord& first, ColumnChoice& choice) {
    auto name = [&](std::size_t i) {
        std::string utf8;
        AppendUtf8(utf8, TrimSpaces(CsvReader::FieldText(first.raw, first.fields[i], fieldScratch_)), in.encoding);
        return utf8;
    };
    const auto number = FieldNumber(wanted);
    if (number) {
        choice.index = *number - 1;
        if (in.header && choice.index < first.fields.size())
            choice.name = Escaped(name(choice.index));
        return true;
    }
    // The name on the command line is in the user's encoding: UTF-8, or else
    // Windows' own.
    std::string target;
    AppendUtf8(target, TrimSpaces(wanted), IsValidUtf8(wanted) ? Encoding::Utf8 : Encoding::Windows1252);
    std::vector<std::size_t> found;
    // Without a header line nothing is searched, so a name is refused with the message below.
    for (std::size_t i = 0; in.header && i < first.fields.size(); ++i)
        if (name(i) == target)
            found.push_back(i);
    if (found.empty()) {
        Usage(Format(_("%s: no column '%s' in the header line"), in.display.c_str(), Escaped(target).c_str()));
        return false;
    }
    // Two columns of one name are refused, as taking the first could compute the tax on the wrong
    // one.
    if (found.size() > 1) {
        Usage(Format(_("%s: column '%s' is in the header line twice, fields %zu and %zu: give its number"),
                     in.display.c_str(), Escaped(target).c_str(), found[0] + 1, found[1] + 1));
        return false;
    }
    choice.index = found[0];
    choice.name = Escaped(target);
    return true;
}

// The decimal separator of the file's amounts: the first amount that reads
// with one of '.' and ',' only decides; whole numbers tell nothing, and then
// the locale's holds. The grouping of the first grouped amount is kept for the
// report's figures.
void CsvRun::FindSeparator(Input& in, const std::vector<CsvRecord>& records, std::size_t from) {
    const bool singleByte = IsSingleByte(in.encoding);
    in.separatorFound = s_.separator.has_value();
    in.separator = s_.separator.value_or(0);
    in.grouping.clear();
    // Stops at the first row that settles the separator; when reconciling it goes on until a
    // grouping is found too, or the look-ahead ends.
    for (std::size_t r = from; r < records.size() && (in.separator == 0 || (s_.check && in.grouping.empty())); ++r) {
        const CsvRecord& record = records[r];
        for (const ColumnChoice* column : {&in.amount, &in.recorded}) {
            if (column == &in.recorded && !s_.check)
                continue;
            if (column->index >= record.fields.size())
                continue;
            const std::string_view t = CsvReader::FieldText(record.raw, record.fields[column->index], fieldScratch_);
            if (in.separator == 0) {
                const bool dot = ParseGroupedAmount(t, '.', amountScratch_, singleByte).ok();
                const bool comma = ParseGroupedAmount(t, ',', amountScratch_, singleByte).ok();
                // 1250,75 reads only with ',' and so decides, while 1250 reads with both and a
                // plain word with neither, and the search goes on.
                if (dot != comma) {
                    in.separator = dot ? '.' : ',';
                    in.separatorFound = true;
                }
            }
            // The report writes its figures grouped like the recorded taxes.
            if (in.grouping.empty() && column == &in.recorded)
                in.grouping = std::string(GroupingOf(t, singleByte));
        }
    }
    // separatorFound stays false here, so Run may still replace this value with the separator that
    // another file's amounts tell.
    if (in.separator == 0)
        in.separator = rtl::DecimalSeparator();
}

// Separators are compared only when both files told theirs, because an assumed one proves nothing.
// Header lines matter only when computing, where the first one stands for all the files.
int CsvRun::Consistent(const Input& first, const Input& other) {
    const char* what = nullptr;
    if (other.encoding != first.encoding)
        what = _("its encoding");
    else if (other.delimiter != first.delimiter)
        what = _("its delimiter");
    else if (other.separatorFound && first.separatorFound && other.separator != first.separator)
        what = _("its decimal separator");
    else if (compute_ && (other.header != first.header || other.headerRaw != first.headerRaw))
        what = _("its header line");
    if (what == nullptr)
        return kAllValid;
    return Usage(Format(_("%s: %s differs from the first file's (%s): the files cannot make one sheet"),
                        other.display.c_str(), what, first.display.c_str()));
}

// Works in passes over all the files: open, look, then stream. A file that cannot be opened or
// read is left out and leaves its status behind, while a usage error ends the run before any row
// is written.
int CsvRun::Run(const std::vector<std::string_view>& files) {
    std::vector<std::unique_ptr<Input>> inputs;
    int status = kAllValid;
    const sys::FileId output = sys::Identify(sys::kStandardOutput);
    for (std::string_view file : files) {
        auto in = std::make_unique<Input>();
        const int opened = Open(file, *in);
        if (opened != kAllValid) {
            status = opened;
            continue;
        }
        // Writing into a file being read either grows it without end or
        // reads back the rows just written; `>` has already emptied it.
        if (output.regular && in->id.regular && in->id == output)
            return Usage(Format(_("%s is also standard output: write the result to another file (the shell may "
                                  "already have emptied it)"),
                                in->display.c_str()));
        // Compares identities, not names, as two paths can lead to one file. Inputs that are not
        // regular files clash only on the same descriptor, as when "-" is given twice.
        for (const auto& earlier : inputs) {
            if (in->id == earlier->id && (in->id.regular || in->fd == earlier->fd))
                return Usage(Format(_("%s and %s are the same file"), earlier->display.c_str(), in->display.c_str()));
        }
        inputs.push_back(std::move(in));
    }
    std::vector<Input*> usable;
    for (auto& in : inputs) {
        const int looked = Look(*in);
        if (looked == kUsageError)
            return Finish(kUsageError);
        if (looked != kAllValid) {
            status = looked;
            continue;
        }
        if (!usable.empty() && Consistent(*usable.front(), *in) != kAllValid)
            return Finish(kUsageError);
        usable.push_back(in.get());
    }
    if (!usable.empty()) {
        // One sheet, one separator: a file whose amounts could not tell reads
        // with the one that the other files' amounts tell.
        const auto told = std::find_if(usable.begin(), usable.end(), [](const Input* in) { return in->separatorFound; });
        if (told != usable.end())
            for (Input* in : usable)
                in->separator = (*told)->separator;
        // Must be set before the first Stream, as the line ending between files and the whole form
        // of the report come from it.
        sheet_ = usable.front();
    }
    for (Input* in : usable) {
        const int streamed = Stream(*in, in == usable.front(), in == usable.back());
        if (streamed != kAllValid)
            status = streamed;
        // Once the output has failed, the remaining files are not read; Finish gives the message.
        if (out_.Failed())
            break;
    }
    return Finish(status);
}

// Carries one file from its first record to its end, in the order of the file. first and last
// refer to the usable files, and decide who writes the header line and whether a missing last line
// ending must be added.
int CsvRun::Stream(Input& in, bool first, bool last) {
    in_ = &in;
    CsvReader& reader = *in.reader;
    if (compute_ && first && reader.HadBom())
        out_.Append(kBom);
    // One more than the farthest index in use: an amount at index 2 and a recorded tax at index 4
    // give 5. When computing, the recorded column is left out.
    reader.SetFieldLimit(std::max(in.amount.index, compute_ ? 0 : in.recorded.index) + 1);

    CsvRecord record;
    bool more = reader.Next(record);
    // Blank lines before the first row: kept in the first file, where they
    // stand before the sheet's header.
    for (; more && IsBlank(record); more = reader.Next(record)) {
        if (compute_ && first)
            out_.Append(record.ending);
    }
    // Tells whether the output stands at the start of a line. It is true at first, as nothing of
    // this file's rows has been written.
    bool lastEnded = true;
    if (more) {
        // The first record has already been taken from the reader, so without a header it must go
        // to Row here or the row would be lost.
        if (!in.header) {
            Row(record);
            lastEnded = !record.ending.empty();
        } else if (compute_ && first) {
            out_.Append(record.raw);
            out_.Append(in.delimiter);
            line_.clear();
            AppendField(line_, in.addedName, in.delimiter);
            out_.Append(line_);
            // A header that is the file's only line may lack an ending; one is added so that the
            // next file's rows do not run on from it.
            out_.Append(record.ending.empty() ? std::string_view(in.ending) : record.ending);
        }
        while (!out_.Failed() && reader.Next(record)) {
            Row(record);
            // A blank record without an ending writes nothing, so the output is still at the start
            // of a line.
            lastEnded = !record.ending.empty() || IsBlank(record);
        }
    }
    // The next file's rows start on a line of their own.
    if (compute_ && !lastEnded && !last)
        out_.Append(sheet_->ending);
    // Only the status is returned, since Finish prints the message for a failed output.
    if (out_.Failed())
        return kInputOutputError;
    if (reader.ReadError() != 0) {
        err_.Flush();
        return InputFailed(in.display, reader.ReadError());
    }
    return kAllValid;
}

// Tests the shape of the record first, then its encoding, and only then reads the amounts, so a
// row gets a single complaint. When computing, a row that is not valid is still written, with its
// added field empty, so no line goes missing from the sheet.
void CsvRun::Row(const CsvRecord& record) {
    const Input& in = *in_;
    if (IsBlank(record)) {
        // A blank line is no row: kept as it is.
        if (compute_)
            out_.Append(record.ending);
        return;
    }
    ++rows_;
    tax::TMoney amount = 0;
    tax::TMoney recorded = 0;
    std::string_view amountText, recordedText;
    bool valid = false;
    if (record.tooLong) {
        Bad(record, nullptr, Format(_("longer than %zu bytes, not an amount"), kLimits.maxRecord));
    } else if (record.unterminated) {
        Bad(record, nullptr, _("a quoted field is not closed at the end of the file"));
    } else if (record.filledFields > in.fieldCount) {
        // "1,250,000" with ',' between fields: never read as 1.
        Bad(record, nullptr,
            Format(in.header ? _("%zu fields where the header line has %zu: an amount that holds the delimiter must be in quotes")
                             : _("%zu fields where the first row has %zu: an amount that holds the delimiter must be in quotes"),
                   record.filledFields, in.fieldCount));
    } else if (in.encoding == Encoding::Utf8 && !IsValidUtf8(record.raw)) {
        // The index of the first byte that breaks the encoding. It lies inside the record, because
        // the whole of it has just failed the test.
        const auto at = ValidUtf8Prefix(record.raw);
        Bad(record, nullptr,
            Format(_("byte 0x%02X is not UTF-8, as the start of the file is; give --encoding windows-1252 if the "
                     "file is Windows text"),
                   static_cast<unsigned>(static_cast<unsigned char>(record.raw[at]))));
    } else {
        valid = Amount(record, in.amount, amount, amountText);
        if (!compute_ && valid) {
            // The next field may reuse the scratch that this text is in.
            if (amountText.data() < record.raw.data() || amountText.data() >= record.raw.data() + record.raw.size()) {
                // Text that lies inside the record stays in place while the next field is read;
                // only text in the scratch needs this copy.
                amountCopy_.assign(amountText);
                amountText = amountCopy_;
            }
            valid = Amount(record, in.recorded, recorded, recordedText);
        }
    }
    if (!valid)
        ++invalid_;

    tax::TMoney tax = 0;
    tax::TMoney rounded = 0;
    if (valid) {
        tax = tax::ComputeIrg2008(amount);
        rounded = static_cast<tax::TMoney>(RoundMoney(tax, s_.decimals));
        // The exact and the rounded taxes are summed apart because the results differ: two taxes
        // of 0.40 make 0.80, but rounded to 0 decimals they add up to 0.
        totalAmount_ += amount;
        totalTax_ += tax;
        totalRounded_ += rounded;
    }
    if (compute_) {
        out_.Append(record.raw);
        // The three bytes beyond the longest money text are for the delimiter and the two quotes
        // that AppendField may add.
        char* p = out_.Reserve(3 + tax::kMaxMoneyTextLength);
        *p++ = in.delimiter;
        if (valid) {
            // Rounded figures need a fixed number of decimals, and a separator equal to the
            // delimiter needs quotes: 12,5 between commas would be two fields. The other rows are
            // written straight into the reserved space.
            if (s_.decimals >= 0 || in.separator == in.delimiter) {
                const std::string text = MoneyText(rounded, in.separator, {}, s_.decimals);
                line_.clear();
                AppendField(line_, text, in.delimiter);
                p = std::copy(line_.begin(), line_.end(), p);
            } else {
                p = tax::MoneyToChars(p, tax, in.separator);
            }
        }
        // For a row that is not valid, p has moved past the delimiter only, which leaves the added
        // field empty.
        out_.Commit(p);
        out_.Append(record.ending);
    } else if (valid) {
        // The match must be exact to the ten-thousandth. Only the computed tax is rounded, the
        // recorded one is taken as it stands.
        if (rounded == recorded) {
            ++agree_;
        } else {
            ++differ_;
            // The difference is the recorded tax less the computed one, so it is positive when too
            // much was recorded. It is taken in 128 bits, as two 64-bit amounts of opposite sign
            // could overflow.
            ReportLine(record, amountText, recordedText, MoneyText(rounded, in.separator, in.grouping, s_.decimals),
                       MoneyText(static_cast<TWide>(recorded) - rounded, in.separator, in.grouping, s_.decimals), {});
        }
    }
}

// Reads one column of the row. On failure it has already called Bad, so the caller must not report
// again. text views the record or fieldScratch_, and the next call may overwrite it.
bool CsvRun::Amount(const CsvRecord& record, const ColumnChoice& column, tax::TMoney& value, std::string_view& text) {
    const Input& in = *in_;
    if (column.index >= record.fields.size()) {
        text = {};
        Bad(record, &column, _("no such field in this row"));
        return false;
    }
    text = CsvReader::FieldText(record.raw, record.fields[column.index], fieldScratch_);
    const bool singleByte = IsSingleByte(in.encoding);
    const tax::ParseResult parsed = ParseGroupedAmount(text, in.separator, amountScratch_, singleByte);
    if (parsed.ok()) {
        value = parsed.value;
        return true;
    }
    std::string quoted;
    AppendUtf8(quoted, text, in.encoding);
    std::string reason = Escaped(tax::ConvertErrorMessage(quoted));
    const char other = in.separator == ',' ? '.' : in.separator == '.' ? ',' : 0;
    // A text that reads with the other separator gets a hint: 1250.75 in a file whose separator is
    // ','. The wording depends on whether the file's amounts told the separator or it was assumed.
    if (other != 0 && ParseGroupedAmount(text, other, amountScratch_, singleByte).ok()) {
        reason += Format(in.separatorFound ? _(" (written with '%c', where this file's amounts use '%c')")
                                           : _(" (written with '%c', where the decimal separator is '%c': give "
                                               "--separator %c if that is right)"),
                         other, in.separator, other);
    } else {
        reason += LoneCrNote(text);
    }
    Bad(record, &column, reason);
    return false;
}

// Words the complaint and sends it to standard error when computing, or into the report when
// reconciling. It does not count the row, which Row does. A null column means that the fault is in
// the record as a whole.
void CsvRun::Bad(const CsvRecord& record, const ColumnChoice* column, std::string_view reason) {
    const Input& in = *in_;
    message_.clear();
    if (column != nullptr) {
        message_ += column->name.empty() ? Format(_("column %zu: "), column->index + 1)
                                         : Format(_("column %zu (%s): "), column->index + 1, column->name.c_str());
    }
    message_ += reason;
    if (compute_) {
        err_.Append(std::string(kProgram) + ": " + in.display +
                    Format(":%llu: ", static_cast<unsigned long long>(record.line)) + message_ + ".\n");
        return;
    }
    // Reconciling, the row goes into the report with what the file holds.
    std::string amountText, recordedText;
    // The fields of a record over the limit are not used, so its two amounts stay empty in the
    // report.
    if (!record.tooLong) {
        if (in.amount.index < record.fields.size())
            amountText = CsvReader::FieldText(record.raw, record.fields[in.amount.index], fieldScratch_);
        if (in.recorded.index < record.fields.size())
            recordedText = CsvReader::FieldText(record.raw, record.fields[in.recorded.index], fieldScratch_);
    }
    ReportLine(record, amountText, recordedText, {}, {}, message_);
}

// Called by every method that writes a report line, but only the first call writes anything, so
// the header stands once at the top. sheet_ must be set.
void CsvRun::StartReport() {
    if (reportStarted_)
        return;
    reportStarted_ = true;
    const Input& sheet = *sheet_;
    if (sheet.reader->HadBom())
        out_.Append(kBom);
    std::string header = _("file\tline\tamount\trecorded\tcomputed\tdifference\treason");
    std::string line;
    std::size_t start = 0;
    for (;;) {
        // The titles are one translated text parted by tabs, and each is encoded and quoted by
        // itself. At the last title tab is npos, and the length taken from it reaches past the
        // end, so substr gives all that is left.
        const std::size_t tab = header.find('\t', start);
        std::string name;
        AppendEncoded(name, header.substr(start, tab - start), sheet.encoding);
        if (start != 0)
            line += sheet.delimiter;
        AppendField(line, name, sheet.delimiter);
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    line += sheet.ending;
    out_.Append(line);
}

// A report line in the sheet's encoding: the file and the line, the amount
// and the recorded tax as the file holds them, the computed tax and the
// difference written like the file's figures, and the reason (UTF-8).
void CsvRun::ReportLine(const CsvRecord& record, std::string_view amount, std::string_view recorded,
                        std::string_view computed, std::string_view difference, std::string_view reason) {
    StartReport();
    const Input& sheet = *sheet_;
    const char d = sheet.delimiter;
    std::string line, text;
    // The display name and the reason are UTF-8 and are converted. The four figures are already in
    // the file's encoding and are copied as they are.
    AppendEncoded(text, in_->display, sheet.encoding);
    AppendField(line, text, d);
    line += d;
    line += std::to_string(record.line);
    for (std::string_view field : {amount, recorded, computed, difference}) {
        line += d;
        AppendField(line, field, d);
    }
    line += d;
    text.clear();
    AppendEncoded(text, reason, sheet.encoding);
    AppendField(line, text, d);
    line += sheet.ending;
    out_.Append(line);
}

// Writes one of Finish's figures as a line with a single field, in quotes if the text holds the
// sheet's delimiter.
void CsvRun::ReportText(std::string_view utf8) {
    StartReport();
    std::string line;
    std::string field;
    AppendEncoded(field, utf8, sheet_->encoding);
    AppendField(line, field, sheet_->delimiter);
    line += sheet_->ending;
    out_.Append(line);
}

// The header names of a taxable amount, lower case, without accents.
bool NamesTaxableAmount(std::string_view utf8) {
    std::string name;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // An accented letter takes two bytes, so the second is skipped as well: "Rémunération"
        // becomes "remuneration". Other letters outside ASCII keep their bytes and match nothing
        // in the list.
        if (c == '\xC3' && i + 1 < utf8.size() && (utf8[i + 1] == '\xA9' || utf8[i + 1] == '\x89' ||
                                                  utf8[i + 1] == '\xA8' || utf8[i + 1] == '\x88')) {
            name += 'e'; // é É è È
            ++i;
        } else {
            name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    // These words must be the whole name, while "imposable" may stand anywhere in it: "Salaire
    // imposable" is accepted and "Salaire net" is not.
    for (std::string_view known : {"salaire", "montant", "remuneration", "assiette", "brut", "revenu"})
        if (name == known)
            return true;
    return name.find("imposable") != std::string::npos;
}

// Succeeds only when a single field of the first line names a taxable amount; with none or
// several, guessing could tax the wrong figures, so the user has to choose.
bool CsvRun::FindColumn(const Input& in, const CsvRecord& first) {
    std::vector<std::string> found;
    for (const auto& field : first.fields) {
        std::string name;
        AppendUtf8(name, TrimSpaces(CsvReader::FieldText(first.raw, field, fieldScratch_)), in.encoding);
        if (NamesTaxableAmount(name))
            found.push_back(std::move(name));
    }
    if (found.size() == 1) {
        // Stored as a name and not a number, so ResolveColumns then takes this line for the header
        // under Detect, and Resolve finds the column in each file by its title.
        s_.column = found.front();
        return true;
    }
    Usage(found.empty() ? Format(_("%s: no column of the header line names the taxable amount"), in.display.c_str())
                        : Format(_("%s: several columns may hold the taxable amount ('%s', '%s')"),
                                 in.display.c_str(), Escaped(found[0]).c_str(), Escaped(found[1]).c_str()));
    return false;
}

// Gives the figures of a finished Run. The total is that of the unrounded taxes, and the column is
// "1" when none was given or found.
void CsvRun::Summarise(CsvSummary& summary) const {
    summary.rows = rows_;
    summary.invalid = invalid_;
    summary.differ = differ_;
    summary.column = s_.column.value_or("1");
    summary.totalTax = MoneyText(totalTax_, sheet_ != nullptr ? sheet_->separator : rtl::DecimalSeparator());
}

int CsvRun::Finish(int status) {
    // After a usage error or a failed output the totals would describe an incomplete run, so they
    // are left out.
    if (status != kUsageError && !out_.Failed()) {
        std::vector<std::string> summary;
        if (!compute_) {
            summary.push_back(Format(_("%llu rows checked: %llu agree, %llu differ, %llu not valid"),
                                     static_cast<unsigned long long>(rows_), static_cast<unsigned long long>(agree_),
                                     static_cast<unsigned long long>(differ_),
                                     static_cast<unsigned long long>(invalid_)));
        }
        // With no usable file there is no separator to follow, so the option decides, or else the
        // locale.
        const char separator = sheet_ != nullptr ? sheet_->separator : s_.separator.value_or(rtl::DecimalSeparator());
        if (s_.totals) {
            summary.push_back(Format(_("rows read: %llu"), static_cast<unsigned long long>(rows_)));
            summary.push_back(Format(_("rows not valid: %llu"), static_cast<unsigned long long>(invalid_)));
            summary.push_back(Format(_("total taxable amount: %s"), MoneyText(totalAmount_, separator).c_str()));
            summary.push_back(Format(_("total I.R.G: %s"), MoneyText(totalTax_, separator).c_str()));
            // At 4 decimals rounding changes nothing, and the line would only repeat the exact
            // total.
            if (s_.decimals >= 0 && s_.decimals < 4) {
                summary.push_back(Format(_("total I.R.G of the taxes rounded to %d decimals: %s"), s_.decimals,
                                         MoneyText(totalRounded_, separator, {}, s_.decimals).c_str()));
            }
        }
        // Computed rows own standard output; the figures then go to standard error.
        for (const auto& text : summary) {
            if (compute_) {
                err_.Append(text + "\n");
            } else if (sheet_ != nullptr) {
                ReportText(text);
            } else {
                // Without a usable file the report has no encoding or delimiter to follow, so the
                // text goes out plain.
                out_.Append(text + "\n");
            }
        }
        if (compute_ && !summary.empty()) {
            // Flushed at once, because text still in the buffer cannot show that standard error
            // has failed.
            err_.Flush();
            errFailedOnFigures_ = err_.Failed();
        }
    }
    out_.Flush();
    err_.Flush();
    // The worst outcome is returned: a failed output first, then a file that could not be read or
    // a usage error, then lost totals, and last the rows that are not valid or differ.
    if (out_.Failed())
        return OutputFailed(out_.Error());
    if (status != kAllValid)
        return status;
    if (errFailedOnFigures_)
        return kInputOutputError; // the totals were lost
    return invalid_ != 0 || differ_ != 0 ? kSomeInvalid : kAllValid;
}

} // namespace

int RunCsv(const Options& options, CsvSummary* summary) {
    // Standard input is read when no file is named. The summary, if wanted, is filled even when
    // the run failed, and then covers the rows read up to that point.
    std::vector<std::string_view> files = options.operands;
    if (files.empty())
        files.push_back("-");
    CsvRun run(options);
    const int status = run.Run(files);
    if (summary != nullptr)
        run.Summarise(*summary);
    return status;
}

} // namespace cli
