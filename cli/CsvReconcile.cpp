// Reconciling: a report, in the sheet's own delimiter and encoding, of the
// rows whose recorded tax differs from the computed one and of the rows not
// valid, then a summary.
#include "cli/CsvRows.h"
#include "cli/Encoding.h"
#include "cli/Messages.h"
#include "cli/MoneyText.h"

namespace cli {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

class ReconcileRows final : public CsvRows {
public:
    using CsvRows::CsvRows;
    bool PassesThrough() const override { return false; }

private:
    void StartFile(bool) override {}
    void LeadingBlank(const CsvRecord&, bool) override {}
    void Header(const CsvRecord&, bool) override {}
    void Blank(const CsvRecord&) override {}

    void Figures(const CsvRecord& record, const RowFigures& row) override {
        if (!row.valid)
            return;
        const SheetFormat& f = in_->format;
        if (row.rounded == row.recorded) {
            ++agree_;
            return;
        }
        ++differ_;
        ReportLine(record, row.amountText, row.recordedText, MoneyText(row.rounded, f.separator, f.grouping, s_.decimals),
                   MoneyText(static_cast<TWide>(row.recorded) - row.rounded, f.separator, f.grouping, s_.decimals), {});
    }

    // The row goes into the report with what the file holds.
    void Bad(const CsvRecord& record, const ColumnChoice* column, std::string_view reason) override {
        const SheetFormat& f = in_->format;
        message_.clear();
        if (column != nullptr) {
            message_ += column->name.empty() ? Format(_("column %zu: "), column->index + 1)
                                             : Format(_("column %zu (%s): "), column->index + 1, column->name.c_str());
        }
        message_ += reason;
        std::string amountText, recordedText;
        if (!record.tooLong) {
            if (f.amount.index < record.fields.size())
                amountText = CsvReader::FieldText(record.raw, record.fields[f.amount.index], fieldScratch_);
            if (f.recorded.index < record.fields.size())
                recordedText = CsvReader::FieldText(record.raw, record.fields[f.recorded.index], fieldScratch_);
        }
        ReportLine(record, amountText, recordedText, {}, {}, message_);
    }

    std::vector<std::string> SummaryStart() const override {
        return {Format(_("%llu rows checked: %llu agree, %llu differ, %llu not valid"),
                       static_cast<unsigned long long>(rows_), static_cast<unsigned long long>(agree_),
                       static_cast<unsigned long long>(differ_), static_cast<unsigned long long>(invalid_))};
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
        out_.Append(kBom);
    std::string header = _("file\tline\tamount\trecorded\tcomputed\tdifference\treason");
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

// A report line in the sheet's encoding: the file and the line, the amount
// and the recorded tax as the file holds them, the computed tax and the
// difference written like the file's figures, and the reason (UTF-8).
void ReconcileRows::ReportLine(const CsvRecord& record, std::string_view amount, std::string_view recorded,
                               std::string_view computed, std::string_view difference, std::string_view reason) {
    StartReport();
    const SheetFormat& sheet = sheet_->format;
    const char d = sheet.delimiter;
    std::string line, text;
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

void ReconcileRows::ReportText(std::string_view utf8) {
    StartReport();
    std::string line;
    std::string field;
    AppendEncoded(field, utf8, sheet_->format.encoding);
    AppendField(line, field, sheet_->format.delimiter);
    line += sheet_->format.ending;
    out_.Append(line);
}

} // namespace

std::unique_ptr<CsvRows> MakeReconcileRows(const Options& options, Sink& out, CsvMessages& messages) {
    return std::make_unique<ReconcileRows>(options, out, messages);
}

} // namespace cli
