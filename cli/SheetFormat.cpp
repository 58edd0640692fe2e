#include "cli/SheetFormat.h"

#include <algorithm>

#include "cli/Columns.h"
#include "cli/CsvReader.h"
#include "cli/Escape.h"
#include "cli/GroupedAmount.h"
#include "cli/Messages.h"

namespace cli {

namespace {

constexpr std::size_t kMaxRecord = CsvReader::Limits{}.maxRecord;

// The look-ahead, read again as records.
class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    long Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min(size, text_.size());
        std::copy_n(text_.data(), n, buffer);
        text_.remove_prefix(n);
        return static_cast<long>(n);
    }

private:
    std::string_view text_;
};

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool IsBlank(const CsvRecord& record) { return !record.tooLong && !record.unterminated && record.raw.empty(); }

bool HasDigit(std::string_view s) { return s.find_first_of("0123456789") != std::string_view::npos; }

class Decider {
public:
    Decider(const Options& options, std::string_view display, char localeSeparator)
        : s_(options), display_(display), locale_(localeSeparator) {}

    FormatDecision Decide(const LookAhead& start);

private:
    bool Columns(const std::vector<CsvRecord>& records);
    void FindSeparator(const std::vector<CsvRecord>& records, std::size_t from);
    std::string_view Field(const CsvRecord& record, std::size_t index) {
        if (index >= record.fields.size())
            return {};
        return CsvReader::FieldText(record.raw, record.fields[index], fieldScratch_);
    }
    bool Stop(std::string problem) {
        result_.problem = std::move(problem);
        return false;
    }

    Options s_; // its column may be found by its name
    std::string display_;
    char locale_;
    SheetFormat f_;
    FormatDecision result_;
    std::string fieldScratch_, amountScratch_;
};

FormatDecision Decider::Decide(const LookAhead& start) {
    f_.hadBom = start.hadBom;
    if (const char* utf16 = start.hadBom ? nullptr : Utf16Bom(start.bytes)) {
        result_.problem = Format(_("%s is %s text: save it as UTF-8 (\"CSV UTF-8\") or as Windows-1252 and run again"),
                                 display_.c_str(), utf16);
        return std::move(result_);
    }
    if (s_.encoding)
        f_.encoding = *s_.encoding;
    else if (start.hadBom)
        f_.encoding = Encoding::Utf8;
    else
        f_.encoding = DetectEncoding(start.bytes, start.whole).value_or(Encoding::Utf8);
    const bool singleByte = IsSingleByte(f_.encoding);

    f_.delimiter = s_.delimiter;
    if (f_.delimiter == 0) {
        f_.delimiter = DetectDelimiter(start.bytes, s_.separator.value_or(0), singleByte);
        if (f_.delimiter == 0) // one field per row
            f_.delimiter = ';';
    }

    // The complete records of the look-ahead, read at once so that the
    // records stay in place in the reader's buffer.
    TextSource text(start.bytes);
    CsvReader ahead(text, [](std::string_view) {}, {start.bytes.size() + 1, kMaxRecord});
    ahead.Peek(start.bytes.size() + 1);
    ahead.SetDelimiter(f_.delimiter);
    std::vector<CsvRecord> records;
    for (CsvRecord record; ahead.Next(record);) {
        if (record.ending.empty() && !start.whole)
            break;
        records.push_back(record);
    }
    if (!Columns(records))
        return std::move(result_);
    for (const auto& record : records) {
        if (!record.ending.empty()) {
            f_.ending = std::string(record.ending);
            break;
        }
    }
    result_.format = std::move(f_);
    return std::move(result_);
}

bool Decider::Columns(const std::vector<CsvRecord>& records) {
    const bool singleByte = IsSingleByte(f_.encoding);
    const bool compute = !s_.check;
    std::size_t firstIndex = 0;
    while (firstIndex < records.size() && IsBlank(records[firstIndex]))
        ++firstIndex;
    if (firstIndex == records.size()) {
        // Nothing to look at (an empty file, or a first row longer than the
        // look-ahead): the options alone decide.
        f_.header = s_.header == HeaderChoice::Yes ||
                    (s_.header == HeaderChoice::Detect && ((s_.column && !FieldNumber(*s_.column)) ||
                                                          (s_.check && !FieldNumber(*s_.check))));
        f_.separator = s_.separator.value_or(locale_);
        f_.separatorFound = s_.separator.has_value();
        if (s_.column && FieldNumber(*s_.column))
            f_.amount.index = *FieldNumber(*s_.column) - 1;
        if (s_.check && FieldNumber(*s_.check))
            f_.recorded.index = *FieldNumber(*s_.check) - 1;
        f_.fieldCount = static_cast<std::size_t>(-1);
        return true;
    }
    const CsvRecord& first = records[firstIndex];
    std::size_t secondIndex = firstIndex + 1;
    while (secondIndex < records.size() && IsBlank(records[secondIndex]))
        ++secondIndex;
    const CsvRecord* second = secondIndex < records.size() ? &records[secondIndex] : nullptr;

    std::vector<std::string> names;
    for (std::size_t i = 0; i < first.fields.size(); ++i) {
        std::string name;
        AppendUtf8(name, TrimSpaces(Field(first, i)), f_.encoding);
        names.push_back(std::move(name));
    }

    if (!s_.column && first.filledFields > 1 && s_.findColumn) {
        std::string found, problem;
        if (!FindTaxableColumn(names, display_, found, problem))
            return Stop(std::move(problem));
        s_.column = found;
        result_.foundColumn = std::move(found);
    }
    if (!s_.column && first.filledFields > 1)
        return Stop(Format(_("%s: the rows have several fields: choose the amount with --column"), display_.c_str()));
    for (const auto* wanted : {&s_.column, &s_.check}) {
        if (!*wanted)
            continue;
        const auto number = FieldNumber(**wanted);
        if (number && *number > first.fields.size())
            return Stop(Format(_("%s: column %zu: the first line has %zu fields"), display_.c_str(), *number,
                               first.fields.size()));
    }

    auto isAmount = [&](std::string_view t) {
        if (s_.separator)
            return ParseGroupedAmount(t, *s_.separator, amountScratch_, singleByte).ok();
        return ParseGroupedAmount(t, '.', amountScratch_, singleByte).ok() ||
               ParseGroupedAmount(t, ',', amountScratch_, singleByte).ok();
    };

    const bool byName = (s_.column && !FieldNumber(*s_.column)) || (s_.check && !FieldNumber(*s_.check));
    switch (s_.header) {
    case HeaderChoice::Yes: f_.header = true; break;
    case HeaderChoice::No: f_.header = false; break;
    case HeaderChoice::Detect:
        if (byName) {
            f_.header = true;
        } else {
            // The first line is the header when its amount field is not an
            // amount and the next row's is one.
            const std::size_t index = s_.column ? *FieldNumber(*s_.column) - 1 : 0;
            const std::string firstText(Field(first, index));
            const bool firstAmount = isAmount(firstText);
            const bool secondAmount = second != nullptr && isAmount(Field(*second, index));
            if (firstAmount) {
                f_.header = false;
            } else if (secondAmount) {
                f_.header = true;
                if (HasDigit(firstText)) {
                    std::string quoted;
                    AppendUtf8(quoted, firstText, f_.encoding);
                    result_.notes.push_back(Format(_("%s: line %llu is taken as the header line, since '%s' is not "
                                                     "an amount and the next row's is; give --no-header if it is a row"),
                                                   display_.c_str(), static_cast<unsigned long long>(first.line),
                                                   Escaped(quoted).c_str()));
                }
            } else {
                f_.header = !HasDigit(firstText);
                if (!f_.header && second != nullptr) {
                    result_.notes.push_back(Format(_("%s: neither line %llu nor line %llu holds an amount in column "
                                                     "%zu; line %llu is read as a row: give --header if it is the "
                                                     "header line"),
                                                   display_.c_str(), static_cast<unsigned long long>(first.line),
                                                   static_cast<unsigned long long>(second->line), index + 1,
                                                   static_cast<unsigned long long>(first.line)));
                }
            }
        }
        break;
    }
    if (f_.header)
        f_.headerRaw = std::string(first.raw);
    f_.fieldCount = f_.header ? first.fields.size() : first.filledFields;

    std::string problem;
    if (s_.column && !ResolveColumn(*s_.column, f_.header, names, display_, f_.amount, problem))
        return Stop(std::move(problem));
    if (s_.check && !ResolveColumn(*s_.check, f_.header, names, display_, f_.recorded, problem))
        return Stop(std::move(problem));

    FindSeparator(records, f_.header ? firstIndex + 1 : firstIndex);

    if (compute && f_.header)
        f_.addedName = AddedColumnName(names, f_.encoding);
    return true;
}

// The decimal separator of the file's amounts: the first amount that reads
// with one of '.' and ',' only decides; whole numbers tell nothing, and then
// the locale's holds. The grouping of the first grouped amount is kept for the
// report's figures.
void Decider::FindSeparator(const std::vector<CsvRecord>& records, std::size_t from) {
    const bool singleByte = IsSingleByte(f_.encoding);
    f_.separatorFound = s_.separator.has_value();
    f_.separator = s_.separator.value_or(0);
    f_.grouping.clear();
    for (std::size_t r = from; r < records.size() && (f_.separator == 0 || (s_.check && f_.grouping.empty())); ++r) {
        const CsvRecord& record = records[r];
        for (const ColumnChoice* column : {&f_.amount, &f_.recorded}) {
            if (column == &f_.recorded && !s_.check)
                continue;
            if (column->index >= record.fields.size())
                continue;
            const std::string_view t = Field(record, column->index);
            if (f_.separator == 0) {
                const bool dot = ParseGroupedAmount(t, '.', amountScratch_, singleByte).ok();
                const bool comma = ParseGroupedAmount(t, ',', amountScratch_, singleByte).ok();
                if (dot != comma) {
                    f_.separator = dot ? '.' : ',';
                    f_.separatorFound = true;
                }
            }
            // The report writes its figures grouped like the recorded taxes.
            if (f_.grouping.empty() && column == &f_.recorded)
                f_.grouping = std::string(GroupingOf(t, singleByte));
        }
    }
    if (f_.separator == 0)
        f_.separator = locale_;
}

} // namespace

FormatDecision DecideFormat(const LookAhead& start, const Options& options, std::string_view display,
                            char localeSeparator) {
    return Decider(options, display, localeSeparator).Decide(start);
}

} // namespace cli
