// A run over payroll files: each file opened and its format decided before
// any output, then the rows of all files streamed into one sheet or report.
#include "cli/CsvMode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "cli/CsvRows.h"
#include "cli/Escape.h"
#include "cli/Messages.h"
#include "cli/MoneyText.h"
#include "cli/Report.h"
#include "cli/System.h"
#include "rtl/DecimalSeparator.h"

namespace cli {

// The final full stop is added here, so text comes without one.
void StreamMessages::Row(std::string_view file, std::uint64_t row, std::string_view text) {
    err_.Append(kProgram);
    err_.Append(": ");
    err_.Append(file);
    err_.Append(": ");
    err_.Append(Format(_("row %llu"), static_cast<unsigned long long>(row)));
    err_.Append(": ");
    err_.Append(text);
    err_.Append(".\n");
}

void StreamMessages::Note(std::string_view text) {
    err_.Append(kProgram);
    err_.Append(": ");
    err_.Append(text);
    err_.Append('\n');
}

void StreamMessages::Totals(std::string_view line) {
    err_.Append(line);
    err_.Append('\n');
}

// Flushed at once, so the reason is handed to the writer before the caller goes on to end the run.
void StreamMessages::Stop(std::string_view text, bool usage) {
    Note(text);
    if (usage) {
        err_.Append(_(kSynopsis));
        err_.Append(_(" (see --help)"));
        err_.Append('\n');
    }
    err_.Flush();
}

// Failed is asked after the flush, so that a loss in this very write counts too.
bool StreamMessages::Flush() {
    err_.Flush();
    return !err_.Failed();
}

namespace {

// Standard input or a file; what is computed so far goes out before each
// read, so a pipe that waits for input sees the rows already done.
class FdSource : public ByteSource {
public:
    FdSource(int fd, Sink& out) : fd_(fd), out_(out) {}
    long Read(char* buffer, std::size_t size) override {
        out_.Flush();
        return sys::Read(fd_, buffer, size);
    }

private:
    int fd_;
    Sink& out_;
};

// One run, in three passes over the files: Open for each, then Look and Consistent for each, then
// the rows streamed. The passes stay apart so that a file that does not fit is refused before a
// row of the first one is written. Each step returns kAllValid or the status to report, after
// saying why through messages_.
class CsvRun {
public:
    CsvRun(const Options& options, Writer& output, CsvMessages& messages)
        : s_(options), out_(output, std::size_t{1} << 20), messages_(messages),
          rows_(options.check ? MakeReconcileRows(s_, out_, messages) : MakeComputeRows(s_, out_, messages)) {}

    int Run(const std::vector<std::string_view>& files);
    void Summarise(CsvSummary& summary) const;

private:
    int Open(std::string_view argument, CsvInput& in);
    int Look(CsvInput& in);
    int Consistent(const CsvInput& first, const CsvInput& other);
    // Same status as Refuse; the difference is that the synopsis follows the message, because
    // another command line would help.
    int Usage(const std::string& problem) {
        messages_.Stop(problem, true);
        return kUsageError;
    }
    // A run that cannot make a sheet, though the command is right.
    int Refuse(const std::string& problem) {
        messages_.Stop(problem, false);
        return kUsageError;
    }
    // The status decides how far a failure in Look reaches: kUsageError, for an input that grew,
    // ends the whole run, while kInputOutputError drops this file and the others go on.
    int InputFailed(const CsvInput& in, int error) {
        messages_.Stop(in.display + ": " + ErrorText(error), false);
        return error == sys::kInputGrew ? kUsageError : kInputOutputError;
    }

    Options s_; // its column may be found in the first file
    Sink out_;
    CsvMessages& messages_;
    // Built from s_ and out_, so it must stay declared after them: members are initialised in the
    // order of their declaration, not in that of the constructor's list.
    std::unique_ptr<CsvRows> rows_;
    std::vector<CsvFileSummary> files_;
    const CsvInput* sheet_ = nullptr;
};

int CsvRun::Open(std::string_view argument, CsvInput& in) {
    const bool standardInput = argument == "-";
    in.display = standardInput ? std::string(_("(standard input)")) : Escaped(argument);
    in.fd = sys::kStandardInput;
    if (!standardInput) {
        in.fd = sys::OpenForReading(std::string(argument));
        if (in.fd < 0)
            return InputFailed(in, errno);
    }
    // Taken from the open descriptor, not from the name, so that two paths to one file can be
    // recognised as the same.
    in.id = sys::Identify(in.fd);
    return kAllValid;
}

int CsvRun::Look(CsvInput& in) {
    in.source = std::make_unique<FdSource>(in.fd, out_);
    in.reader = std::make_unique<CsvReader>(
        *in.source,
        [this](std::string_view bytes) {
            // The reader hands over a record too long to keep in pieces. Where the sheet repeats
            // its input, they must go out here, since the record that follows no longer holds
            // them.
            if (rows_->PassesThrough())
                out_.Append(bytes);
        },
        kCsvLimits);
    // The same bytes from a file and from a pipe: exactly kLookAhead of them,
    // more only to end the first row.
    FormatDecision decision;
    bool whole = false;
    // Each round asks for four times as much, up to kLookAheadBound, while DecideFormat still
    // needs more. Peek consumes nothing, so each round sees the same start of the file, only
    // longer.
    for (std::size_t want = kLookAhead;; want = std::min(4 * want, kLookAheadBound)) {
        std::string_view start = in.reader->Peek(want);
        if (in.reader->ReadError() != 0)
            return InputFailed(in, in.reader->ReadError());
        // The reader may have buffered more than was asked. A file that has ended but is longer
        // than want is not whole, because the cut below hides its tail from the decision.
        whole = in.reader->PeekedAll() && start.size() <= want;
        start = start.substr(0, want);
        decision = DecideFormat({start, whole, in.reader->HadBom()}, s_, in.display, rtl::DecimalSeparator());
        // Fewer bytes than asked, from a file that is not whole, means that the reader's buffer is
        // full: asking again would bring nothing new.
        if (!decision.needMore || whole || want >= kLookAheadBound || start.size() < want)
            break;
    }
    // A column given by number can be used without having seen the end of the first row; a name
    // has to be looked up in the complete header.
    const bool byName = (s_.column && !FieldNumber(*s_.column)) || (s_.check && !FieldNumber(*s_.check));
    if (decision.needMore && !whole && byName)
        return Usage(Format(_("%s: the first row is longer than %zu bytes: give the column's number"),
                            in.display.c_str(), kLookAheadBound));
    // Said before the refusal below, so that the user also gets the notes when no format was
    // found.
    for (const auto& note : decision.notes)
        messages_.Note(note);
    if (!decision.format) {
        messages_.Stop(decision.problem, decision.usage);
        return kUsageError;
    }
    // Must come before the move below, which empties decision.format of its contents.
    if (s_.verbose)
        messages_.Note(in.display + ": " + DescribeFormat(decision.format.value()));
    in.format = std::move(*decision.format);
    // The reader was made with a semicolon as its delimiter. Setting the real one also drops the
    // places it has already marked, so this has to happen before the first record is read; the
    // bytes peeked at are kept.
    in.reader->SetDelimiter(in.format.delimiter);
    return kAllValid;
}

// Names the first difference only. Separators are compared when both files showed theirs;
// otherwise Run settles them afterwards. Headers matter only where the sheet repeats its input,
// since the first file's header then stands for all.
int CsvRun::Consistent(const CsvInput& first, const CsvInput& other) {
    const SheetFormat& a = first.format;
    const SheetFormat& b = other.format;
    const char* what = nullptr;
    if (b.encoding != a.encoding)
        what = _("its encoding");
    else if (b.delimiter != a.delimiter)
        what = _("its delimiter");
    else if (b.separatorFound && a.separatorFound && b.separator != a.separator)
        what = _("its decimal separator");
    else if (rows_->PassesThrough() && (b.header != a.header || b.headerRaw != a.headerRaw))
        what = _("its header line");
    if (what == nullptr)
        return kAllValid;
    messages_.Stop(Format(_("%s: %s differs from the first file's (%s): the files cannot make one sheet"),
                          other.display.c_str(), what, first.display.c_str()),
                   false);
    return kUsageError;
}

int CsvRun::Run(const std::vector<std::string_view>& files) {
    std::vector<std::unique_ptr<CsvInput>> inputs;
    int status = kAllValid;
    const sys::FileId output = out_.Target().Identify();
    for (std::string_view file : files) {
        auto in = std::make_unique<CsvInput>();
        const int opened = Open(file, *in);
        // A file that cannot be opened does not stop the others; its status is kept for the end.
        if (opened != kAllValid) {
            status = opened;
            continue;
        }
        // Writing into a file being read either grows it without end or
        // reads back the rows just written; `>` has already emptied it.
        if (output.regular && in->id.regular && in->id == output)
            return Refuse(Format(_("%s is also standard output: write the result to another file (the shell may "
                                   "already have emptied it)"),
                                 in->display.c_str()));
        // The descriptor is compared for inputs that are not regular files: "-" given twice on a
        // pipe has descriptor 0 both times and is refused, as the second reading would find the
        // pipe drained.
        for (const auto& earlier : inputs) {
            if (in->id == earlier->id && (in->id.regular || in->fd == earlier->fd))
                return Refuse(Format(_("%s and %s are the same file"), earlier->display.c_str(), in->display.c_str()));
        }
        inputs.push_back(std::move(in));
    }
    std::vector<CsvInput*> usable;
    for (auto& in : inputs) {
        const int looked = Look(*in);
        if (looked == kUsageError)
            return rows_->Finish(kUsageError);
        if (looked != kAllValid) {
            status = looked;
            continue;
        }
        if (!usable.empty() && Consistent(*usable.front(), *in) != kAllValid)
            return rows_->Finish(kUsageError);
        usable.push_back(in.get());
    }
    if (!usable.empty()) {
        // One sheet, one separator: a file whose amounts could not tell reads
        // with the one that the other files' amounts tell.
        const auto told =
            std::find_if(usable.begin(), usable.end(), [](const CsvInput* in) { return in->format.separatorFound; });
        if (told != usable.end()) {
            for (CsvInput* in : usable) {
                in->format.separator = (*told)->format.separator;
                in->format.separatorFound = true;
            }
        }
        sheet_ = usable.front();
        rows_->SetSheet(*sheet_);
        int decimals = s_.decimals;
        // When checking without a number of decimals given, the most precise file decides for the
        // whole report: files with 0 and 2 decimals give 2. When computing, a negative value is
        // passed on as it is.
        if (s_.check && decimals < 0)
            for (const CsvInput* in : usable)
                decimals = std::max(decimals, in->format.decimals);
        rows_->SetDecimals(decimals);
    }
    for (CsvInput* in : usable) {
        // The counters of rows_ run on across files, so the summary first holds their values
        // before this file and then the difference: 100 rows before and 250 after make 150.
        CsvFileSummary file{in->display, in->format, rows_->Rows(), rows_->Invalid(), rows_->Differ(),
                            rows_->Missing()};
        const int streamed = rows_->Stream(*in, in == usable.front(), in == usable.back());
        file.rows = rows_->Rows() - file.rows;
        file.invalid = rows_->Invalid() - file.invalid;
        file.differ = rows_->Differ() - file.differ;
        file.missing = rows_->Missing() - file.missing;
        files_.push_back(std::move(file));
        // A file that goes well does not clear the status left by an earlier one.
        if (streamed != kAllValid)
            status = streamed;
        // Nothing more can be delivered, so the remaining files are not read; the one just
        // streamed is already in files_.
        if (out_.Failed())
            break;
    }
    return rows_->Finish(status);
}

void CsvRun::Summarise(CsvSummary& summary) const {
    summary.rows = rows_->Rows();
    summary.invalid = rows_->Invalid();
    summary.differ = rows_->Differ();
    summary.missing = rows_->Missing();
    summary.column = s_.column.value_or("1");
    summary.totalTax =
        MoneyText(rows_->TotalTax(), sheet_ != nullptr ? sheet_->format.separator : rtl::DecimalSeparator());
    summary.files = files_;
}

} // namespace

int RunCsv(const Options& options, const CsvSinks& sinks, CsvSummary* summary) {
    std::vector<std::string_view> files = options.operands;
    if (files.empty())
        files.push_back("-");
    // Declared before run, which keeps references to them, so that they are destroyed after it.
    // They are made even when the caller brings sinks, but then not handed to the run.
    FdWriter standardOutput(sys::kStandardOutput), standardError(sys::kStandardError);
    StreamMessages said(standardError);
    CsvRun run(options, sinks.output != nullptr ? *sinks.output : standardOutput,
               sinks.messages != nullptr ? *sinks.messages : said);
    const int status = run.Run(files);
    if (summary != nullptr)
        run.Summarise(*summary);
    return status;
}

int RunCsv(const Options& options, CsvSummary* summary) { return RunCsv(options, CsvSinks{}, summary); }

} // namespace cli
