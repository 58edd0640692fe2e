#include "cli/CsvRows.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/AmountText.h"
#include "cli/Encoding.h"
#include "cli/Escape.h"
#include "cli/GroupedAmount.h"
#include "cli/Messages.h"
#include "cli/MoneyText.h"
#include "cli/Report.h"
#include "cli/System.h"
#include "rtl/DecimalSeparator.h"
#include "tax/Irg2008.h"

namespace cli {

namespace {



bool Has(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

} // namespace

int CsvRows::Stream(CsvInput& in, bool first, bool last) {
    in_ = &in;
    const SheetFormat& f = in.format;
    CsvReader& reader = *in.reader;
    StartFile(first);
    reader.SetCheckUtf8(f.encoding == Encoding::Utf8);
    reader.SetFieldLimit(std::max(f.amount.index, PassesThrough() ? 0 : f.recorded.index) + 1);

    CsvRecord record;
    bool more = reader.Next(record);
    // Blank lines before the first row: kept in the first file, where they
    // stand before the sheet's header.
    for (; more && IsBlank(record); more = reader.Next(record))
        LeadingBlank(record, first);
    bool lastEnded = true;
    if (more) {
        if (f.header) {
            Header(record, first);
            more = !out_.Failed() && reader.Next(record);
        }
        lastEnded = PassesThrough() ? RowsAhead(reader, record, more) : RowsInTurn(reader, record, more);
    }
    // The next file's rows start on a line of their own.
    if (PassesThrough() && !lastEnded && !last)
        out_.Append(sheet_->format.ending);
    if (out_.Failed())
        return kInputOutputError;
    if (reader.ReadError() != 0) {
        // An input that grows while it is read is the output itself.
        messages_.Stop(in.display + ": " + ErrorText(reader.ReadError()), false);
        return reader.ReadError() == sys::kInputGrew ? kUsageError : kInputOutputError;
    }
    return kAllValid;
}

// Each row read and written before the next one is read (the report's texts
// may be in the reader's scratch). Whether the last row ended its line.
bool CsvRows::RowsInTurn(CsvReader& reader, CsvRecord& record, bool more) {
    bool lastEnded = true;
    RowFigures row;
    for (; more; more = !out_.Failed() && reader.Next(record)) {
        ReadRow(record, row);
        WriteRow(record, row);
        lastEnded = !record.ending.empty() || row.blank;
    }
    return lastEnded;
}

// The next row read, and its tax begun, before this one is written, so that
// the unit's long steps overlap the reading of the next row; a row stays
// where it is in the reader's buffer for as long as the next one can be read
// without moving the bytes.
bool CsvRows::RowsAhead(CsvReader& reader, CsvRecord& record, bool more) {
    CsvRecord other;
    RowFigures figures[2];
    CsvRecord* now = &record;
    CsvRecord* next = &other;
    RowFigures* row = &figures[0];
    RowFigures* nextRow = &figures[1];
    // The last row written; only the sizes of its views are read at the end.
    const CsvRecord* written = nullptr;
    const RowFigures* writtenRow = nullptr;
    if (more)
        ReadRow(*now, *row);
    while (more) {
        bool ahead = reader.NextInPlace(*next);
        if (ahead)
            ReadRow(*next, *nextRow);
        WriteRow(*now, *row);
        written = now;
        writtenRow = row;
        if (out_.Failed())
            break;
        if (!ahead && reader.Next(*next)) {
            ahead = true;
            ReadRow(*next, *nextRow);
        }
        std::swap(now, next);
        std::swap(row, nextRow);
        more = ahead;
    }
    return written == nullptr || !written->ending.empty() || writtenRow->blank;
}

void CsvRows::WriteRow(const CsvRecord& record, RowFigures& row) {
    if (row.blank) {
        Blank(record);
        return;
    }
    if (row.valid) {
        row.rounded = static_cast<tax::TMoney>(RoundMoney(row.tax, decimals_));
        totalAmount_ += row.amount;
        totalTax_ += row.tax;
        totalRounded_ += row.rounded;
    }
    Figures(record, row);
}

void CsvRows::ReadRow(const CsvRecord& record, RowFigures& row) {
    const SheetFormat& f = in_->format;
    row = RowFigures{};
    if (IsBlank(record)) {
        row.blank = true;
        return;
    }
    ++rows_;
    if (record.tooLong) {
        Bad(record, nullptr, Format(_("longer than %zu bytes, not an amount"), kCsvLimits.maxRecord));
    } else if (record.unterminated) {
        Bad(record, nullptr, _("a quoted field is not closed at the end of the file"));
    } else if (record.filledFields > f.fieldCount) {
        // "1,250,000" with ',' between fields: never read as 1.
        Bad(record, nullptr,
            Format(f.header ? _("%zu fields where the header line has %zu: an amount that holds the delimiter must be in quotes")
                            : _("%zu fields where the first row has %zu: an amount that holds the delimiter must be in quotes"),
                   record.filledFields, f.fieldCount));
    } else if (f.encoding == Encoding::Utf8 && !record.knownUtf8 && !IsValidUtf8(record.raw)) {
        const auto at = ValidUtf8Prefix(record.raw);
        Bad(record, nullptr,
            Format(_("byte 0x%02X is not UTF-8, as the start of the file is; give --encoding windows-1252 if the "
                     "file is Windows text"),
                   static_cast<unsigned>(static_cast<unsigned char>(record.raw[at]))));
    } else {
        row.valid = Amount(record, f.amount, row.amount, row.amountText);
        // The tax at once: the unit's steps take long, and the recorded
        // figure is read meanwhile.
        if (row.valid)
            row.tax = tax::ComputeIrg2008(row.amount);
        if (!PassesThrough() && row.valid) {
            // The next field may reuse the scratch that this text is in.
            if (row.amountText.data() < record.raw.data() ||
                row.amountText.data() >= record.raw.data() + record.raw.size()) {
                amountCopy_.assign(row.amountText);
                row.amountText = amountCopy_;
            }
            // A short row's recorded cell is as empty as a blank one.
            if (f.recorded.index < record.fields.size())
                row.recordedText = CsvReader::FieldText(record.raw, record.fields[f.recorded.index], fieldScratch_);
            if (TrimSpaces(row.recordedText).empty())
                row.noRecorded = true;
            else
                row.valid = Read(record, f.recorded, row.recordedText, row.recorded);
        }
    }
    if (!row.valid)
        ++invalid_;
}

bool CsvRows::ReadOtherwise(const CsvRecord& record, const ColumnChoice& column, std::string_view text,
                            tax::TMoney& value) {
    const SheetFormat& f = in_->format;
    const bool singleByte = IsSingleByte(f.encoding);
    const char other = f.separator == ',' ? '.' : f.separator == '.' ? ',' : 0;
    // With a separator no amount showed (the locale's), a '.' or ',' is read
    // only where the amount's own marks tell it.
    MarkEvidence own;
    const bool marked = !f.separatorFound && (Has(text, '.') || Has(text, ','));
    if (marked)
        own = EvidenceOf(text, singleByte);
    if (!f.separatorFound && (!marked || (own.kind == MarkEvidence::kDecimal && own.separator == f.separator) ||
                              (own.kind == MarkEvidence::kNone && !Has(text, other)))) {
        const tax::ParseResult parsed = ParseAmount(text, f.separator, marked, amountScratch_, singleByte);
        if (parsed.ok()) {
            value = parsed.value;
            return true;
        }
    }
    std::string quoted;
    AppendUtf8(quoted, text, f.encoding);
    std::string reason = Escaped(tax::ConvertErrorMessage(quoted));
    const std::string_view trimmed = TrimSpaces(text);
    if (marked && own.kind == MarkEvidence::kAmbiguous) {
        reason += Format(_(" ('%c' may be the decimal separator or a grouping mark here: give --separator . or "
                           "--separator ,)"),
                         own.separator);
    } else if (other != 0 && ParseAmount(text, other, true, amountScratch_, singleByte).ok()) {
        reason += Format(f.separatorFound ? _(" (written with '%c', where this file's amounts use '%c')")
                                          : _(" (written with '%c', where the decimal separator is '%c': give "
                                              "--separator %c if that is right)"),
                         other, f.separator, other);
    } else if (!trimmed.empty() && trimmed.front() == '=') {
        reason += _(" (the cell holds a formula: export the values)");
    } else if (Has(text, '?')) {
        reason += _(" (the file lost characters when it was saved in Windows-1252: save it as CSV UTF-8)");
    } else if (!trimmed.empty() && trimmed.back() == '%') {
        reason += _(" (a percentage, not an amount)");
    } else {
        reason += LoneCrNote(text);
    }
    Bad(record, &column, reason);
    return false;
}

const std::string& CsvRows::ColumnReason(const ColumnChoice* column, std::string_view reason) {
    message_.clear();
    if (column != nullptr) {
        message_ += column->name.empty() ? Format(_("column %zu: "), column->index + 1)
                                         : Format(_("column %zu (%s): "), column->index + 1, column->name.c_str());
    }
    message_ += reason;
    return message_;
}

const char* CsvRows::NoSuchField() { return _("no such field in this row"); }

char CsvRows::Separator() const {
    return sheet_ != nullptr ? sheet_->format.separator : s_.separator.value_or(rtl::DecimalSeparator());
}

int CsvRows::Finish(int status) {
    if (status != kUsageError && !out_.Failed()) {
        std::vector<std::string> summary = SummaryStart();
        const char separator = Separator();
        if (s_.totals) {
            summary.push_back(Format(_("rows read: %llu"), static_cast<unsigned long long>(rows_)));
            summary.push_back(Format(_("rows not valid: %llu"), static_cast<unsigned long long>(invalid_)));
            summary.push_back(Format(_("total taxable amount: %s"), MoneyText(totalAmount_, separator).c_str()));
            summary.push_back(Format(_("total I.R.G: %s"), MoneyText(totalTax_, separator).c_str()));
            if (decimals_ >= 0 && decimals_ < 4) {
                summary.push_back(Format(_("total I.R.G of the rounded taxes (decimals: %d): %s"), decimals_,
                                         MoneyText(totalRounded_, separator, {}, decimals_).c_str()));
            }
        }
        Summary(summary);
    }
    out_.Flush();
    messages_.Flush();
    if (out_.Failed()) {
        if (out_.Error() != EPIPE) {
            messages_.Stop(std::string(_("write error on standard output")) + ": " + std::strerror(out_.Error()),
                           false);
            messages_.Flush();
        }
        return kInputOutputError;
    }
    if (status != kAllValid)
        return status;
    if (totalsLost_)
        return kInputOutputError; // the totals were lost
    return invalid_ != 0 || differ_ != 0 || missing_ != 0 ? kSomeInvalid : kAllValid;
}

} // namespace cli
