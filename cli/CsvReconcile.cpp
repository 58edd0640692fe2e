// Reconciling: a report, in the sheet's own delimiter and encoding, of the
// rows whose recorded tax differs from the computed one and of the rows not
// valid, then a summary.
#include <algorithm>

#include "cli/AmountText.h"
#include "cli/CsvRows.h"
#include "cli/Encoding.h"
#include "cli/Messages.h"
#include "cli/MoneyText.h"

namespace cli {

namespace {

class ReconcileRows final : public CsvRows {
public:
    ReconcileRows(const Options& options, Sink& out, CsvMessages& messages) : CsvRows(options, out, messages, false) {}

private:
    void StartFile(bool) override {}
    void LeadingBlank(const CsvRecord&, bool) override {}
    void Header(const CsvRecord&, bool) override {}
    void Blank(const CsvRecord&) override {}

    // Most rows agree: counted here, without the frame that reporting needs.
    void Figures(const CsvRecord& record, const RowFigures& row) override {
        if (!row.valid)
            return;
        if (!row.noRecorded && row.rounded == row.recorded) {
            ++agree_;
            return;
        }
        Disagree(record, row);
    }

    [[gnu::noinline]] void Disagree(const CsvRecord& record, const RowFigures& row) {
        const SheetFormat& f = in_->format;
        if (row.noRecorded) {
            // The figure the clerk needs to fill the cell.
            ++missing_;
            ReportLine(record, row.amountText, {}, MoneyText(row.rounded, f.separator, f.grouping, decimals_), {},
                       _("no recorded figure"));
            return;
        }
        ++differ_;
        const std::string computed = MoneyText(row.rounded, f.separator, f.grouping, decimals_);
        // As many decimals as the difference needs: never a 0 for a row that differs.
        const long long difference = static_cast<long long>(row.recorded) - row.rounded;
        ReportLine(record, row.amountText, row.recordedText, computed,
                   MoneyText(difference, f.separator, f.grouping, std::max(decimals_, DecimalsOf(difference))), {});
    }

    // The row goes into the report with what the file holds.
    void Bad(const CsvRecord& record, const ColumnChoice* column, std::string_view reason) override {
        const SheetFormat& f = in_->format;
        ColumnReason(column, reason);
        std::string amountText, recordedText;
        if (!record.tooLong) {
            if (f.amount.index < record.fields.size())
                amountText = CsvReader::FieldText(record.raw, record.fields[f.amount.index], fieldScratch_);
            if (f.recorded.index < record.fields.size())
                recordedText = CsvReader::FieldText(record.raw, record.fields[f.recorded.index], fieldScratch_);
        }
        ReportLine(record, amountText, recordedText, {}, {}, message_);
    }

    // No count before a noun: no "1 rows" in any language.
    std::vector<std::string> SummaryStart() const override {
        std::vector<std::string> lines{
            Format(_("rows checked: %llu, agree: %llu, differ: %llu, no recorded figure: %llu, not valid: %llu"),
                   static_cast<unsigned long long>(rows_), static_cast<unsigned long long>(agree_),
                   static_cast<unsigned long long>(differ_), static_cast<unsigned long long>(missing_),
                   static_cast<unsigned long long>(invalid_))};
        if (sheet_ != nullptr)
            lines.push_back(DescribeFormat(sheet_->format));
        if (decimals_ >= 0 && s_.decimals < 0)
            lines.push_back(Format(_("decimals compared: %d, the computed tax rounded half away from zero"),
                                   decimals_));
        return lines;
    }

    void Summary(const std::vector<std::string>& lines) override {
        for (const auto& text : lines) {
            if (sheet_ != nullptr)
                ReportText(text);
            else
                out_.Append(text + "\n");
        }
    }

    void StartReport();
    void ReportLine(const CsvRecord& record, std::string_view amount, std::string_view recorded,
                    std::string_view computed, std::string_view difference, std::string_view reason);
    void ReportText(std::string_view utf8);

    bool reportStarted_ = false;
};

void ReconcileRows::StartReport() {
    if (reportStarted_)
        return;
    reportStarted_ = true;
    const SheetFormat& sheet = sheet_->format;
    if (sheet.hadBom)
        out_.Append(kUtf8Bom);
    std::string header = _("file\trow\tidentifier\tamount\trecorded\tcomputed\tdifference\treason");
    std::string line;
    std::size_t start = 0;
    for (;;) {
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

// A report line in the sheet's encoding: the file, the row and its first
// field (the employee's identifier), the amount and the recorded tax as the
// file holds them, the computed tax and the difference written like the
// file's figures, and the reason (UTF-8). What is text there is written as
// text, never as a formula.
void ReconcileRows::ReportLine(const CsvRecord& record, std::string_view amount, std::string_view recorded,
                               std::string_view computed, std::string_view difference, std::string_view reason) {
    StartReport();
    const SheetFormat& sheet = sheet_->format;
    const SheetFormat& f = in_->format;
    const char d = sheet.delimiter;
    std::string line, text;
    AppendEncoded(text, in_->display, sheet.encoding);
    AppendTextField(line, text, d);
    line += d;
    line += std::to_string(record.row);
    std::string identifier;
    if (!record.tooLong && !record.fields.empty())
        identifier = std::string(CsvReader::FieldText(record.raw, record.fields[0], fieldScratch_));
    for (std::string_view field : {std::string_view(identifier), amount, recorded}) {
        line += d;
        if (ParseAmount(field, f.separator, f.separatorFound, amountScratch_, IsSingleByte(f.encoding)).ok())
            AppendField(line, field, d);
        else
            AppendTextField(line, field, d);
    }
    for (std::string_view field : {computed, difference}) {
        line += d;
        AppendField(line, field, d);
    }
    line += d;
    text.clear();
    AppendEncoded(text, reason, sheet.encoding);
    AppendTextField(line, text, d);
    line += sheet.ending;
    out_.Append(line);
}

void ReconcileRows::ReportText(std::string_view utf8) {
    StartReport();
    std::string line;
    std::string field;
    AppendEncoded(field, utf8, sheet_->format.encoding);
    AppendTextField(line, field, sheet_->format.delimiter);
    line += sheet_->format.ending;
    out_.Append(line);
}

} // namespace

std::unique_ptr<CsvRows> MakeReconcileRows(const Options& options, Sink& out, CsvMessages& messages) {
    return std::make_unique<ReconcileRows>(options, out, messages);
}

} // namespace cli
