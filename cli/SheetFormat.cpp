/*
 * Decides how a sheet is to be read from the first bytes of the file, the options and the locale.
 * Decider settles the encoding, the delimiter, the header, the columns, the decimal separator and
 * the decimals in that order, since each step reads what earlier ones left in f_. A step that
 * cannot settle its point puts a question or an error in result_ and returns false, and the
 * decision then carries no format. Most choices also record their evidence, a row or an option,
 * which DescribeFormat prints beside them.
 */
#include "cli/SheetFormat.h"

#include <algorithm>

#include "cli/AmountText.h"
#include "cli/Columns.h"
#include "cli/CsvReader.h"
#include "cli/Escape.h"
#include "cli/GroupedAmount.h"
#include "cli/Messages.h"
#include "cli/Report.h"

namespace cli {

namespace {

constexpr std::size_t kMaxRecord = CsvReader::Limits{}.maxRecord;



bool HasDigit(std::string_view s) { return s.find_first_of("0123456789") != std::string_view::npos; }

// "2024" in a header's amount column is a name; as a salary it is too small.
bool LooksLikeYear(std::string_view s) {
    // "2024" and " 1999 " pass; "2024,00" and "2100" do not.
    s = TrimSpaces(s);
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           (s.substr(0, 2) == "19" || s.substr(0, 2) == "20");
}

unsigned long long Row(const CsvRecord& record) { return static_cast<unsigned long long>(record.row); }

// Serves one decision: Decide moves f_ and result_ out at its end. records_ refers to the buffer
// of a reader that is local to Decide, so the records are good for the steps Decide calls and not
// after it returns.
class Decider {
public:
    Decider(const Options& options, std::string_view display, char localeSeparator)
        : s_(options), display_(display), locale_(localeSeparator) {}

    FormatDecision Decide(const LookAhead& start);

private:
    bool Delimiter(std::string_view bytes, bool whole);
    std::vector<CsvRecord> Records(std::string_view bytes, bool whole, char delimiter, TextSource& text,
                                   std::unique_ptr<CsvReader>& reader);
    bool Columns();
    bool Header(const CsvRecord& first, const CsvRecord* second, const std::vector<std::string>& names);
    bool Separator(std::size_t from);
    void Decimals(std::size_t from);
    // For messages: the file's bytes become UTF-8 before they are escaped, so a Windows-1252 name
    // shows properly.
    std::string Quoted(std::string_view text) {
        std::string utf8;
        AppendUtf8(utf8, text, f_.encoding);
        return Escaped(utf8);
    }
    // A row too short for the column gives an empty text, not an error. The result may lie in
    // fieldScratch_, which the next call reuses: copy it, as Header does with firstText, before
    // reading another field.
    std::string_view Field(const CsvRecord& record, std::size_t index) {
        if (index >= record.fields.size())
            return {};
        return CsvReader::FieldText(record.raw, record.fields[index], fieldScratch_);
    }
    // A choice the file does not show: stop and ask, exit 2 without the synopsis.
    bool Ask(std::string problem) {
        result_.problem = std::move(problem);
        result_.usage = false;
        return false;
    }
    // For options that do not fit the file. Unlike Ask, it leaves result_.usage as it was. Both
    // return false so that a step can end with "return Stop(...)".
    bool Stop(std::string problem) {
        result_.problem = std::move(problem);
        return false;
    }

    Options s_; // its column may be found by its name
    std::string display_;
    char locale_;
    SheetFormat f_;
    FormatDecision result_;
    std::vector<CsvRecord> records_;
    std::string fieldScratch_, amountScratch_;
};

FormatDecision Decider::Decide(const LookAhead& start) {
    f_.hadBom = start.hadBom;
    // Looked for only when no byte-order mark was already taken off the start. UTF-16 must be
    // turned away before the steps below, which search for delimiters and digits byte by byte.
    if (const char* utf16 = start.hadBom ? nullptr : Utf16Bom(start.bytes)) {
        Ask(Format(_("%s is %s text: save it as UTF-8 (\"CSV UTF-8\") or as Windows-1252 and run again"),
                   display_.c_str(), utf16));
        return std::move(result_);
    }
    // The option wins over the byte-order mark, and the mark over a guess from the bytes.
    if (s_.encoding) {
        f_.encoding = *s_.encoding;
        f_.encodingFrom.what = "--encoding";
    } else if (start.hadBom) {
        f_.encoding = Encoding::Utf8;
        f_.encodingFrom.what = _("byte-order mark");
    } else {
        const auto told = DetectEncoding(start.bytes, start.whole);
        f_.encoding = told.value_or(Encoding::Utf8);
        // When the bytes do not tell, UTF-8 is assumed and the evidence stays empty, so
        // DescribeFormat gives no reason for it.
        if (told)
            f_.encodingFrom.what = _("the bytes of the file");
    }
    if (!Delimiter(start.bytes, start.whole))
        return std::move(result_);

    // Declared here and lent to Records so that both outlive the records, which Columns and its
    // helpers go on reading.
    TextSource text(start.bytes);
    std::unique_ptr<CsvReader> reader;
    records_ = Records(start.bytes, start.whole, f_.delimiter, text, reader);
    if (!Columns())
        return std::move(result_);
    // The first row that has an ending speaks for the file. A single row without one leaves
    // f_.ending at its default.
    for (const auto& record : records_) {
        if (!record.ending.empty()) {
            f_.ending = std::string(record.ending);
            break;
        }
    }
    // Reached only when no step has stopped, so a decision with a problem has no format.
    result_.format = std::move(f_);
    return std::move(result_);
}

// The complete records of the look-ahead, read at once so that they stay in
// place in the reader's buffer.
std::vector<CsvRecord> Decider::Records(std::string_view bytes, bool whole, char delimiter, TextSource& text,
                                        std::unique_ptr<CsvReader>& reader) {
    // One byte more than the look-ahead holds: everything fits in the buffer at once, and reading
    // on does not move the records already returned.
    reader = std::make_unique<CsvReader>(text, [](std::string_view) {}, CsvReader::Limits{bytes.size() + 1, kMaxRecord});
    reader->Peek(bytes.size() + 1);
    reader->SetDelimiter(delimiter);
    std::vector<CsvRecord> records;
    for (CsvRecord record; reader->Next(record);) {
        // Without an ending, and with more of the file to come, the last record may be cut in the
        // middle of a field: "1500" could be the start of "15000". In a whole file it is simply
        // the last row, and is kept.
        if (record.ending.empty() && !whole)
            break;
        records.push_back(record);
    }
    return records;
}

// ';' or TAB when the first line that is not blank holds one (the more
// frequent); else ',' when it splits the rows and cannot be their decimal
// mark; else one field per row.
bool Decider::Delimiter(std::string_view bytes, bool whole) {
    if (s_.delimiter != 0) {
        f_.delimiter = s_.delimiter;
        f_.delimiterFrom.what = "--delimiter";
        return true;
    }
    TextSource text(bytes);
    std::unique_ptr<CsvReader> reader;
    // A trial split at commas: its field counts show below whether a comma would divide the rows.
    // Columns does not use these records; Decide reads them again with the delimiter chosen here.
    const std::vector<CsvRecord> lines = Records(bytes, whole, ',', text, reader);
    auto first = std::find_if(lines.begin(), lines.end(), [](const CsvRecord& r) { return !IsBlank(r); });
    // The answer for blank input and for one field per row, where no comma splits. It stands on
    // each return below that does not set another.
    f_.delimiter = ';';
    if (first == lines.end())
        return true;
    const char found = DetectDelimiter(first->raw, 0, IsSingleByte(f_.encoding));
    f_.delimiterFrom.row = first->row;
    if (found == ';' || found == '\t') {
        f_.delimiter = found;
        return true;
    }
    if (first->fields.size() < 2) { // one field per row
        // No delimiter was seen, so the row noted above is no evidence of one.
        f_.delimiterFrom = {};
        return true;
    }
    // A column past the first needs several fields, so the comma must divide them. "--column 1"
    // proves nothing, since a single column has a field 1 too.
    const auto column = s_.column ? FieldNumber(*s_.column) : std::nullopt;
    if (column && *column > 1) {
        f_.delimiter = ',';
        f_.delimiterFrom = {0, "--column " + *s_.column};
        return true;
    }
    // With "--separator ." a comma cannot be the decimal mark, which leaves it as the delimiter.
    if (s_.separator && *s_.separator != ',') {
        f_.delimiter = ',';
        f_.delimiterFrom = {0, "--separator"};
        return true;
    }
    std::string scratch;
    const bool singleByte = IsSingleByte(f_.encoding);
    auto oneAmount = [&](const CsvRecord& r) { return ParseAmount(r.raw, ',', false, scratch, singleByte).ok(); };
    // The whole line is tried as one amount with a decimal comma. "Nom,Salaire" fails, so its
    // comma is a delimiter.
    if (!oneAmount(*first)) {
        f_.delimiter = ',';
        return true;
    }
    // "1001,50000": an amount with a decimal comma, or two fields.
    if (s_.separator) { // ','
        // The option makes the comma a decimal mark, so the delimiter stays ';' and each row is
        // one amount.
        f_.delimiterFrom = {0, "--separator"};
        return true;
    }
    // Every row alike and an amount so: ask. A row of another width: one
    // column; a row that is no amount: fields.
    bool allAmounts = true;
    for (auto r = first; r != lines.end(); ++r) {
        if (IsBlank(*r))
            continue;
        // "1500,50" above "2000" gives 2 fields, then 1: the comma is not there in each row, as a
        // delimiter would be, so it is a decimal mark. The row that differs becomes the evidence.
        if (r->fields.size() != first->fields.size()) {
            f_.delimiterFrom.row = r->row;
            return true;
        }
        allAmounts = allAmounts && oneAmount(*r);
    }
    // A row of the same width that is no amount, such as "1500,abc", shows that the comma
    // separates fields.
    if (!allAmounts) {
        f_.delimiter = ',';
        return true;
    }
    return Ask(Format(_("%s: row %llu ('%s') is either one amount with a decimal comma or %zu fields: give "
                        "--delimiter , (or --column N) for fields, --separator , for one column of amounts"),
                      display_.c_str(), Row(*first), Quoted(first->raw).c_str(), first->fields.size()));
}

bool Decider::Columns() {
    const bool compute = !s_.check;
    std::size_t firstIndex = 0;
    while (firstIndex < records_.size() && IsBlank(records_[firstIndex]))
        ++firstIndex;
    // A column given by name has to be looked up in a header, which settles the header question
    // where the options leave it open.
    const bool byName = (s_.column && !FieldNumber(*s_.column)) || (s_.check && !FieldNumber(*s_.check));
    if (firstIndex == records_.size()) {
        // Also set for a file that is empty to its end, not just for a look-ahead too short to
        // hold a full row.
        result_.needMore = true;
        // Nothing to look at (an empty file, or no row ended yet): the
        // options alone decide.
        f_.header = s_.header == HeaderChoice::Yes || (s_.header == HeaderChoice::Detect && byName);
        f_.separator = s_.separator.value_or(locale_);
        f_.separatorFound = s_.separator.has_value();
        // FieldNumber counts from 1, the index from 0.
        if (s_.column && FieldNumber(*s_.column))
            f_.amount.index = *FieldNumber(*s_.column) - 1;
        if (s_.check && FieldNumber(*s_.check))
            f_.recorded.index = *FieldNumber(*s_.check) - 1;
        // The largest value stands for a width that no row has shown.
        f_.fieldCount = static_cast<std::size_t>(-1);
        return true;
    }
    const CsvRecord& first = records_[firstIndex];
    std::size_t secondIndex = firstIndex + 1;
    // Blank lines between the first row and the next are passed over, so Header compares two rows
    // with content.
    while (secondIndex < records_.size() && IsBlank(records_[secondIndex]))
        ++secondIndex;
    const CsvRecord* second = secondIndex < records_.size() ? &records_[secondIndex] : nullptr;

    std::vector<std::string> names;
    for (std::size_t i = 0; i < first.fields.size(); ++i) {
        std::string name;
        AppendUtf8(name, TrimSpaces(Field(first, i)), f_.encoding);
        names.push_back(std::move(name));
    }

    // Without --column, a row such as "Dupont;1500" does not say which field is the amount, and
    // none is guessed.
    if (!s_.column && first.filledFields > 1)
        return Stop(Format(_("%s: the rows have several fields: choose the amount with --column"), display_.c_str()));
    for (const auto* wanted : {&s_.column, &s_.check}) {
        if (!*wanted)
            continue;
        const auto number = FieldNumber(**wanted);
        // Checked before Header, which reads the first row at this column: "--column 4" on a row
        // of 3 fields stops here with a message instead of being taken for a missing amount.
        if (number && *number > first.fields.size())
            return Stop(Format(_("%s: column %zu: row %llu ends at field %zu"), display_.c_str(), *number, Row(first),
                               first.fields.size()));
    }
    // Must come before ResolveColumn, which is told whether the names are a header's.
    if (!Header(first, second, names))
        return false;
    if (f_.header)
        f_.headerRaw = std::string(first.raw);
    // A header counts with all its fields, a row of data only with its filled ones.
    f_.fieldCount = f_.header ? first.fields.size() : first.filledFields;

    std::string problem;
    if (s_.column && !ResolveColumn(*s_.column, f_.header, names, display_, f_.amount, problem))
        return Stop(std::move(problem));
    if (s_.check && !ResolveColumn(*s_.check, f_.header, names, display_, f_.recorded, problem))
        return Stop(std::move(problem));

    // The header is left out of the evidence: digits and marks in a name say nothing about how
    // amounts are written.
    const std::size_t from = f_.header ? firstIndex + 1 : firstIndex;
    if (!Separator(from))
        return false;
    // After Separator, because the decimals are counted from the mark it chose. With --decimals
    // given there is nothing to measure.
    if (s_.check && s_.decimals < 0)
        Decimals(from);
    // A name is needed only when a tax column is added under a header; with --check none is
    // computed.
    if (compute && f_.header)
        f_.addedName = AddedColumnName(names, f_.encoding);
    return true;
}

// A first line is the header when its amount field is text that is not an
// amount; what cannot tell is asked.
bool Decider::Header(const CsvRecord& first, const CsvRecord* second, const std::vector<std::string>& names) {
    const bool byName = (s_.column && !FieldNumber(*s_.column)) || (s_.check && !FieldNumber(*s_.check));
    // The options come first and skip the look at the rows, so even a first line that reads as an
    // amount is a header under --header.
    if (s_.header != HeaderChoice::Detect) {
        f_.header = s_.header == HeaderChoice::Yes;
        f_.headerFrom.what = f_.header ? "--header" : "--no-header";
        return true;
    }
    if (byName) {
        f_.header = true;
        f_.headerFrom = {0, s_.column && !FieldNumber(*s_.column) ? "--column" : "--check"};
        return true;
    }
    const bool singleByte = IsSingleByte(f_.encoding);
    // The separator is not decided yet, as that needs to know where the rows begin. Without
    // --separator either mark will do: "1500.50" and "1500,50" are both amounts here.
    auto isAmount = [&](std::string_view t) {
        if (s_.separator)
            return ParseAmount(t, *s_.separator, true, amountScratch_, singleByte).ok();
        return ParseAmount(t, '.', true, amountScratch_, singleByte).ok() ||
               ParseAmount(t, ',', true, amountScratch_, singleByte).ok();
    };
    const std::size_t index = s_.column ? *FieldNumber(*s_.column) - 1 : 0;
    // A copy, since reading the second row's field below may overwrite the scratch this text lies
    // in.
    const std::string firstText(TrimSpaces(Field(first, index)));
    const std::string quoted = index < names.size() ? Escaped(names[index]) : std::string();
    const bool secondAmount = second != nullptr && isAmount(Field(*second, index));
    const std::string ask = Format(_("give --header if row %llu is the header line, --no-header if it is a row"),
                                   Row(first));
    // Set ahead of the tests so that each way out that returns true carries the same evidence.
    f_.headerFrom = {first.row, quoted};
    if (firstText.empty())
        return Ask(Format(_("%s: row %llu has no amount in column %zu: %s"), display_.c_str(), Row(first), index + 1,
                          ask.c_str()));
    if (isAmount(firstText)) {
        // "2024" above "1500" is asked. "2024" above "2025" is a row, since the next one looks
        // like a year too, and so is "2024" with no amount after it.
        if (LooksLikeYear(firstText) && secondAmount && !LooksLikeYear(Field(*second, index)))
            return Ask(Format(_("%s: row %llu's '%s' may be a name (a year) or an amount: %s"), display_.c_str(),
                              Row(first), quoted.c_str(), ask.c_str()));
        f_.header = false;
        return true;
    }
    // "Salaire" has no digit, so it cannot be a mistyped amount and is a header whatever the next
    // row holds.
    if (!HasDigit(firstText)) {
        f_.header = true;
        return true;
    }
    // "Salaire 2024" above amounts is a header; "12a" above text may be a
    // mistyped amount.
    if (!secondAmount)
        return Ask(Format(_("%s: neither row %llu nor the next holds an amount in column %zu: %s"), display_.c_str(),
                          Row(first), index + 1, ask.c_str()) +
                   LoneCrNote(firstText));
    f_.header = true;
    // A note, not a question: the run goes on, and the user is told how to overrule the choice.
    result_.notes.push_back(Format(_("%s: row %llu is taken as the header line, since '%s' is not an amount and the "
                                     "next row's is; give --no-header if it is a row"),
                                   display_.c_str(), Row(first), quoted.c_str()));
    return true;
}

// The decimal separator from the amounts' own marks: the amount column's
// first, then the recorded column's, then the other fields'. Contradicting
// evidence, or an amount that reads two ways with nothing to tell, is asked.
bool Decider::Separator(std::size_t from) {
    const bool singleByte = IsSingleByte(f_.encoding);
    // With --check, the first recorded tax that shows a grouping mark gives it; if none does, the
    // grouping stays empty. This comes before the --separator return so that the option does not
    // lose it.
    f_.grouping.clear();
    if (s_.check) {
        // The report writes its figures grouped like the recorded taxes.
        for (std::size_t r = from; r < records_.size() && f_.grouping.empty(); ++r)
            f_.grouping = std::string(GroupingOf(Field(records_[r], f_.recorded.index), singleByte));
    }
    if (s_.separator) {
        f_.separator = *s_.separator;
        f_.separatorFound = true;
        f_.separatorFrom.what = "--separator";
        return true;
    }
    // Where a piece of evidence was found. record points into records_, which does not change
    // while Separator runs.
    struct Seen {
        const CsvRecord* record = nullptr;
        std::size_t field = 0;
        MarkEvidence evidence;
    };
    Seen decided, ambiguous;
    // Scans one column and keeps the first decimal mark and the first ambiguous amount. It does
    // not stop at the first mark, so "12,5" followed further down by "12.5" is noticed. It returns
    // false only for such a contradiction; a column that shows nothing returns true.
    auto look = [&](std::size_t field) -> bool {
        for (std::size_t r = from; r < records_.size(); ++r) {
            const CsvRecord& record = records_[r];
            if (field >= record.fields.size())
                continue;
            const MarkEvidence e = EvidenceOf(Field(record, field), singleByte);
            if (e.kind == MarkEvidence::kAmbiguous && ambiguous.record == nullptr)
                ambiguous = {&record, field, e};
            if (e.kind != MarkEvidence::kDecimal)
                continue;
            if (decided.record == nullptr) {
                decided = {&record, field, e};
            } else if (decided.evidence.separator != e.separator) {
                const std::string a = Quoted(Field(*decided.record, decided.field));
                const std::string b = Quoted(Field(record, field));
                return Ask(Format(_("%s: row %llu's '%s' has the decimal separator '%c', row %llu's '%s' has '%c': "
                                    "give --separator with the right one"),
                                  display_.c_str(), Row(*decided.record), a.c_str(), decided.evidence.separator,
                                  Row(record), b.c_str(), e.separator));
            }
        }
        return true;
    };
    if (!look(f_.amount.index))
        return false;
    // The recorded taxes are looked at only when the amounts have shown no decimal mark, so a mark
    // in them cannot contradict one found in the amounts.
    if (decided.record == nullptr && s_.check && !look(f_.recorded.index))
        return false;
    // Kept before the other fields are scanned: an ambiguous text there, perhaps no amount at all,
    // must not raise a question. Those fields can only help to settle the mark.
    const Seen inFigures = ambiguous;
    if (decided.record == nullptr) {
        std::size_t widest = 0;
        // Rows may differ in width, so the scan goes as far as the widest one.
        for (std::size_t r = from; r < records_.size(); ++r)
            widest = std::max(widest, records_[r].fields.size());
        // Stops at the first column that shows a decimal mark; later ones are not compared with
        // it. The two columns already scanned are skipped.
        for (std::size_t i = 0; i < widest && decided.record == nullptr; ++i)
            if (i != f_.amount.index && !(s_.check && i == f_.recorded.index) && !look(i))
                return false;
    }
    if (decided.record != nullptr) {
        f_.separator = decided.evidence.separator;
        f_.separatorFound = true;
        f_.separatorFrom = {decided.record->row, Quoted(Field(*decided.record, decided.field))};
        return true;
    }
    // A text like "1,500" could be 1.5 or 1500. A wrong guess would change the tax a thousandfold,
    // so the user decides.
    if (inFigures.record != nullptr) {
        const std::string t = Quoted(Field(*inFigures.record, inFigures.field));
        return Ask(Format(_("%s: row %llu's '%s' reads with '%c' as the decimal separator or as a grouping mark, "
                            "and no amount tells which: give --separator . or --separator ,"),
                          display_.c_str(), Row(*inFigures.record), t.c_str(), inFigures.evidence.separator));
    }
    // Whole numbers only: the separator changes no figure read, only how the
    // taxes are written.
    f_.separator = locale_;
    // Left false so that ParseAmount, which is passed this flag, can tell a mark seen in the file
    // from one borrowed from the locale.
    f_.separatorFound = false;
    f_.separatorFrom.what = _("the locale");
    return true;
}

// Without --decimals, the recorded figures are compared at their own
// precision: the most decimals any of them shows (0 to 4).
void Decider::Decimals(std::size_t from) {
    // Stays 0 when no recorded figure shows a decimal, so whole numbers are compared as whole
    // numbers.
    f_.decimals = 0;
    for (std::size_t r = from; r < records_.size(); ++r) {
        const std::string_view t = TrimSpaces(Field(records_[r], f_.recorded.index));
        // Texts that are not amounts are skipped, so a remark in the column does not count.
        // ParseAmount gets amountScratch_ because t may lie in fieldScratch_ and is still read
        // below.
        if (!ParseAmount(t, f_.separator, f_.separatorFound, amountScratch_, IsSingleByte(f_.encoding)).ok())
            continue;
        std::size_t at = t.rfind(f_.separator);
        // The Arabic decimal mark takes two bytes in UTF-8. Pointing at the second lets at + 1 be
        // the first decimal, as it is after a one-byte mark.
        if (const std::size_t arabic = t.rfind("\xd9\xab"); arabic != std::string_view::npos)
            at = arabic + 1;
        if (at == std::string_view::npos)
            continue;
        // For "120,50", at is 3 and the digits at 4 and 5 give n = 2. Counting ends at the text's
        // end or at the first byte that is not a digit.
        int n = 0;
        while (at + 1 + static_cast<std::size_t>(n) < t.size() && t[at + 1 + static_cast<std::size_t>(n)] >= '0' &&
               t[at + 1 + static_cast<std::size_t>(n)] <= '9')
            ++n;
        // Only a larger count replaces the last: "12,5", "12,75", "8,1" give 1, then 2, and the
        // evidence stays on the second row. More than 4 digits are passed over.
        if (n > f_.decimals && n <= 4) {
            f_.decimals = n;
            f_.decimalsFrom = {records_[r].row, Quoted(t)};
        }
    }
}

} // namespace

FormatDecision DecideFormat(const LookAhead& start, const Options& options, std::string_view display,
                            char localeSeparator) {
    return Decider(options, display, localeSeparator).Decide(start);
}

std::string DescribeFormat(const SheetFormat& f) {
    // Gives " (row 3: '1500,50')" when both parts are known, " (row 3)" or " (--separator)" for
    // one alone, and nothing for an assumption.
    auto from = [](const Evidence& e) {
        if (e.row != 0 && !e.what.empty())
            return Format(_(" (row %llu: '%s')"), static_cast<unsigned long long>(e.row), e.what.c_str());
        if (e.row != 0)
            return Format(_(" (row %llu)"), static_cast<unsigned long long>(e.row));
        if (!e.what.empty())
            return Format(" (%s)", e.what.c_str());
        return std::string();
    };
    // The delimiter between quotes, ended by a zero byte because Format takes a C string. A tab
    // would not be visible this way, so it is named.
    const char quoted[] = {'\'', f.delimiter, '\'', '\0'};
    const char* const delimiter = f.delimiter == '\t' ? "TAB" : quoted;
    std::string text = Format(_("encoding %s"), EncodingName(f.encoding));
    text += from(f.encodingFrom);
    text += "; ";
    text += Format(_("delimiter %s"), delimiter);
    text += from(f.delimiterFrom);
    text += "; ";
    text += f.header ? _("header line") : _("no header line");
    text += from(f.headerFrom);
    text += "; ";
    text += Format(_("decimal separator '%c'"), f.separator);
    text += from(f.separatorFrom);
    text += "; ";
    // Shown from 1, as --column counts, while the index starts at 0.
    text += Format(_("amount column %zu"), f.amount.index + 1);
    if (!f.amount.name.empty())
        text += " (" + f.amount.name + ")";
    if (f.decimals >= 0)
        text += "; " + Format(_("decimals compared: %d"), f.decimals) + from(f.decimalsFrom);
    return text;
}

} // namespace cli
