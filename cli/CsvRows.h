#pragma once
// The rows of payroll files, read one after the other into one sheet: what
// computing and reconciling share, and the two modes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CsvMode.h"
#include "cli/AmountText.h"
#include "cli/CsvReader.h"
#include "cli/SheetFormat.h"
#include "cli/Sink.h"
#include "cli/System.h"
#include "cli/WideInt.h"
#include "tax/Money.h"

namespace cli {

inline constexpr CsvReader::Limits kCsvLimits{};
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// One input, open, and its format once decided.
struct CsvInput {
    std::string display; // the file's name in messages, UTF-8
    int fd = -1;
    sys::FileId id;
    std::unique_ptr<ByteSource> source;
    std::unique_ptr<CsvReader> reader;
    SheetFormat format;

    CsvInput() = default;
    CsvInput(const CsvInput&) = delete;
    CsvInput& operator=(const CsvInput&) = delete;
    ~CsvInput() {
        if (fd > sys::kStandardInput)
            sys::Close(fd);
    }
};

// A row's figures, once read.
struct RowFigures {
    bool blank = false; // an empty line: no row
    bool valid = false;
    bool noRecorded = false; // reconciling: the recorded cell is empty
    tax::TMoney amount = 0, recorded = 0, tax = 0, rounded = 0;
    std::string_view amountText, recordedText;
};

class CsvRows {
public:
    // passThrough: every byte of the input goes to the output (computing).
    CsvRows(const Options& options, Sink& out, CsvMessages& messages, bool passThrough)
        : s_(options), out_(out), messages_(messages), passThrough_(passThrough) {}
    virtual ~CsvRows() = default;

    // The bytes of a record too long to keep go to the output (or nowhere).
    bool PassesThrough() const { return passThrough_; }
    // sheet: the first file, whose form the output takes.
    void SetSheet(const CsvInput& sheet) { sheet_ = &sheet; }
    // The taxes are rounded to this many decimals (0 to 4), or kept exact (-1).
    void SetDecimals(int decimals) { decimals_ = decimals; }
    int Stream(CsvInput& in, bool first, bool last);
    // The summary, then the run's status (given status when not 0).
    int Finish(int status);

    std::uint64_t Rows() const { return rows_; }
    std::uint64_t Invalid() const { return invalid_; }
    std::uint64_t Differ() const { return differ_; }
    std::uint64_t Missing() const { return missing_; }
    TWide TotalTax() const { return totalTax_; }

protected:
    virtual void StartFile(bool first) = 0;
    virtual void LeadingBlank(const CsvRecord& record, bool first) = 0;
    virtual void Header(const CsvRecord& record, bool first) = 0;
    virtual void Blank(const CsvRecord& record) = 0;
    virtual void Figures(const CsvRecord& record, const RowFigures& row) = 0;
    virtual void Bad(const CsvRecord& record, const ColumnChoice* column, std::string_view reason) = 0;
    // The summary's lines, in order.
    virtual void Summary(const std::vector<std::string>& lines) = 0;
    virtual std::vector<std::string> SummaryStart() const { return {}; }

    bool RowsInTurn(CsvReader& reader, CsvRecord& record, bool more);
    bool RowsAhead(CsvReader& reader, CsvRecord& record, bool more);
    // A row in two steps: its figures read (a message for a row not valid),
    // then the row written.
    void ReadRow(const CsvRecord& record, RowFigures& row);
    void WriteRow(const CsvRecord& record, RowFigures& row);
    bool Amount(const CsvRecord& record, const ColumnChoice& column, tax::TMoney& value, std::string_view& text) {
        if (column.index >= record.fields.size()) {
            text = {};
            Bad(record, &column, NoSuchField());
            return false;
        }
        text = CsvReader::FieldText(record.raw, record.fields[column.index], fieldScratch_);
        return Read(record, column, text, value);
    }
    static const char* NoSuchField();
    // The amount of a field's text, or a message naming why not.
    bool Read(const CsvRecord& record, const ColumnChoice& column, std::string_view text, tax::TMoney& value) {
        const SheetFormat& f = in_->format;
        if (f.separatorFound) {
            if (ParseUsualAmount(text, f.separator, IsSingleByte(f.encoding), value))
                return true;
            const tax::ParseResult parsed =
                ParseAmount(text, f.separator, true, amountScratch_, IsSingleByte(f.encoding));
            if (parsed.ok()) {
                value = parsed.value;
                return true;
            }
        }
        return ReadOtherwise(record, column, text, value);
    }
    // A separator no amount showed, or a text that is not an amount.
    bool ReadOtherwise(const CsvRecord& record, const ColumnChoice& column, std::string_view text, tax::TMoney& value);
    char Separator() const;
    // "column 2 (Salaire): " and the reason, into message_.
    const std::string& ColumnReason(const ColumnChoice* column, std::string_view reason);

    const Options& s_;
    Sink& out_;
    CsvMessages& messages_;
    const bool passThrough_;
    const CsvInput* in_ = nullptr;    // the file being read
    const CsvInput* sheet_ = nullptr; // the first file
    std::string fieldScratch_, amountScratch_, message_, line_, amountCopy_;
    bool totalsLost_ = false;
    int decimals_ = -1;

    std::uint64_t rows_ = 0, invalid_ = 0, agree_ = 0, differ_ = 0, missing_ = 0;
    // No overflow check: a term is at most 2^63 in magnitude and fewer than
    // 2^64 rows are counted, so a sum stays below 2^127.
    TWide totalAmount_ = 0, totalTax_ = 0, totalRounded_ = 0;
};

// The files written back with the computed tax added to each row.
std::unique_ptr<CsvRows> MakeComputeRows(const Options& options, Sink& out, CsvMessages& messages);
// A report of the rows whose recorded tax differs, and of the rows not valid.
std::unique_ptr<CsvRows> MakeReconcileRows(const Options& options, Sink& out, CsvMessages& messages);

} // namespace cli
