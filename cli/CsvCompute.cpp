// Computing: every byte of the files kept, and the tax added to each row.
#include <algorithm>

#include "cli/CsvRows.h"
#include "cli/Messages.h"
#include "cli/MoneyText.h"
#include "tax/Money.h"

namespace cli {

namespace {

class ComputeRows final : public CsvRows {
public:
    ComputeRows(const Options& options, Sink& out, CsvMessages& messages) : CsvRows(options, out, messages, true) {}

private:
    void StartFile(bool first) override {
        if (first && in_->format.hadBom)
            out_.Append(kUtf8Bom);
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

    // The tax is field (width + 1) of every row: a short row gets empty
    // fields first, a row with empty fields past the width gets it before them.
    void Figures(const CsvRecord& record, const RowFigures& row) override {
        const SheetFormat& f = in_->format;
        const std::size_t width = f.fieldCount;
        const bool known = width != static_cast<std::size_t>(-1) && !record.tooLong;
        const bool padded = known && record.allFields < width;
        const std::size_t cut = known && record.allFields > width && record.filledFields <= width
                                    ? EndOfField(record, width)
                                    : record.raw.size();
        if (!padded && cut == record.raw.size() && record.raw.size() <= kInline) {
            // The usual row, in one piece of the buffer.
            char* p = out_.Reserve(record.raw.size() + kTaxRoom + record.ending.size());
            p = std::copy(record.raw.begin(), record.raw.end(), p);
            p = Tax(p, row);
            // "\n" or "\r\n": too short to be worth a call to memmove.
            const std::string_view ending = record.ending;
            if (ending.size() <= 2) {
                if (ending.size() == 2)
                    *p++ = ending[0];
                if (!ending.empty())
                    *p++ = ending.back();
            } else {
                p = std::copy(ending.begin(), ending.end(), p);
            }
            out_.Commit(p);
            return;
        }
        out_.Append(record.raw.substr(0, cut));
        if (padded)
            for (std::size_t n = record.allFields; n < width; ++n)
                out_.Append(f.delimiter);
        out_.Commit(Tax(out_.Reserve(kTaxRoom), row));
        if (cut != record.raw.size())
            out_.Append(record.raw.substr(cut));
        out_.Append(record.ending);
    }

    static constexpr std::size_t kInline = 4096;
    // The delimiter and the tax, in quotes at most.
    static constexpr std::size_t kTaxRoom = 3 + tax::kMaxMoneyTextLength;

    // Writes the delimiter and the row's tax (nothing for a row not valid).
    char* Tax(char* p, const RowFigures& row) {
        const SheetFormat& f = in_->format;
        *p++ = f.delimiter;
        if (!row.valid)
            return p;
        if (decimals_ < 0 && f.separator != f.delimiter)
            return tax::MoneyToChars(p, row.tax, f.separator);
        const std::string text = MoneyText(row.rounded, f.separator, {}, decimals_);
        line_.clear();
        AppendField(line_, text, f.delimiter);
        return std::copy(line_.begin(), line_.end(), p);
    }

    // Where field n ends in the record: at its delimiter, outside quotes.
    std::size_t EndOfField(const CsvRecord& record, std::size_t n) const {
        if (record.fields.size() >= n)
            return record.fields[n - 1].end;
        const char d = in_->format.delimiter;
        bool quoted = false;
        std::size_t seen = 0;
        for (std::size_t i = 0; i < record.raw.size(); ++i) {
            const char c = record.raw[i];
            if (c == '"')
                quoted = !quoted;
            else if (c == d && !quoted && ++seen == n)
                return i;
        }
        return record.raw.size();
    }

    void Bad(const CsvRecord& record, const ColumnChoice* column, std::string_view reason) override {
        ColumnReason(column, reason);
        messages_.Row(in_->display, record.row, message_);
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
