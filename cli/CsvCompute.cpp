// Computing: every byte of the files kept, and the tax added to each row.
#include <algorithm>

#include "cli/CsvRows.h"
#include "cli/Messages.h"
#include "cli/MoneyText.h"
#include "tax/Money.h"

namespace cli {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

class ComputeRows final : public CsvRows {
public:
    using CsvRows::CsvRows;
    bool PassesThrough() const override { return true; }

private:
    void StartFile(bool first) override {
        if (first && in_->format.hadBom)
            out_.Append(kBom);
    }
    void LeadingBlank(const CsvRecord& record, bool first) override {
        if (first)
            out_.Append(record.ending);
    }
    void Header(const CsvRecord& record, bool first) override {
        if (!first)
            return; // the sheet has its header once
        const SheetFormat& f = in_->format;
        out_.Append(record.raw);
        out_.Append(f.delimiter);
        line_.clear();
        AppendField(line_, f.addedName, f.delimiter);
        out_.Append(line_);
        out_.Append(record.ending.empty() ? std::string_view(f.ending) : record.ending);
    }
    // A blank line is no row: kept as it is.
    void Blank(const CsvRecord& record) override { out_.Append(record.ending); }

    void Figures(const CsvRecord& record, const RowFigures& row) override {
        const SheetFormat& f = in_->format;
        out_.Append(record.raw);
        char* p = out_.Reserve(3 + tax::kMaxMoneyTextLength);
        *p++ = f.delimiter;
        if (row.valid) {
            if (s_.decimals >= 0 || f.separator == f.delimiter) {
                const std::string text = MoneyText(row.rounded, f.separator, {}, s_.decimals);
                line_.clear();
                AppendField(line_, text, f.delimiter);
                p = std::copy(line_.begin(), line_.end(), p);
            } else {
                p = tax::MoneyToChars(p, row.tax, f.separator);
            }
        }
        out_.Commit(p);
        out_.Append(record.ending);
    }

    void Bad(const CsvRecord& record, const ColumnChoice* column, std::string_view reason) override {
        message_.clear();
        if (column != nullptr) {
            message_ += column->name.empty() ? Format(_("column %zu: "), column->index + 1)
                                             : Format(_("column %zu (%s): "), column->index + 1, column->name.c_str());
        }
        message_ += reason;
        messages_.Row(in_->display, record.line, message_);
    }

    // Computed rows own the output; the figures go with the messages.
    void Summary(const std::vector<std::string>& lines) override {
        for (const auto& text : lines)
            messages_.Totals(text);
        if (!lines.empty())
            totalsLost_ = !messages_.Flush();
    }
};

} // namespace

std::unique_ptr<CsvRows> MakeComputeRows(const Options& options, Sink& out, CsvMessages& messages) {
    return std::make_unique<ComputeRows>(options, out, messages);
}

} // namespace cli
