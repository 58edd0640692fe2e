// Built for payroll files of millions of lines: standard input is read in large
// blocks and split in place, results are written into one large buffer, and
// nothing is allocated per line.
#include "cli/LineMode.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "cli/Escape.h"
#include "cli/GroupedAmount.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Report.h"
#include "cli/Sink.h"
#include "tax/Irg2008.h"
#include "tax/Money.h"

namespace cli {

namespace {

// The longest output record: amount, TAB, tax, newline.
constexpr std::size_t kMaxRecord = 2 * tax::kMaxMoneyTextLength + 2;

class Batch {
public:
    // arguments: the amounts come from the command line, not from lines.
    Batch(char separator, bool withAmount, bool arguments = false)
        : separator_(separator), withAmount_(withAmount), arguments_(arguments) {}

    void Amount(std::string_view text) {
        ++line_;
        const tax::ParseResult parsed = ParsePlainAmount(text, separator_);
        char* p = out_.Reserve(kMaxRecord);
        if (parsed.ok()) {
            const tax::TMoney tax = tax::ComputeIrg2008(parsed.value);
            if (withAmount_) {
                p = tax::MoneyToChars(p, parsed.value, separator_);
                *p++ = '\t';
            }
            p = tax::MoneyToChars(p, tax, separator_);
        } else {
            Invalid(p);
            Prefix();
            message_.clear();
            AppendEscaped(message_, tax::ConvertErrorMessage(text));
            message_ += LoneCrNote(text);
            message_ += ".\n";
            // A spreadsheet's row given as a line: said once.
            if (!hinted_ && text.find_first_of(";\t") != std::string_view::npos) {
                hinted_ = true;
                message_ += std::string(kProgram) + ": " + _("use --csv for a spreadsheet file") + "\n";
            }
            err_.Append(message_);
        }
        *p++ = '\n';
        out_.Commit(p);
    }

    // A line over kMaxLineBytes: not an amount, and not quoted.
    void TooLong() {
        ++line_;
        char* p = out_.Reserve(kMaxRecord);
        Invalid(p);
        Prefix();
        err_.Append(Format(_("longer than %zu bytes, not an amount"), kMaxLineBytes));
        err_.Append(".\n");
        *p++ = '\n';
        out_.Commit(p);
    }

    void Flush() {
        out_.Flush();
        err_.Flush();
    }

    bool OutputFailed() const { return out_.Failed(); }
    int OutputError() const { return out_.Error(); }
    bool AnyInvalid() const { return invalid_ != 0; }

private:
    void Invalid(char*& p) {
        ++invalid_;
        if (withAmount_)
            *p++ = '\t';
    }
    void Prefix() {
        err_.Append(Format(arguments_ ? _("%s: argument %llu: ") : _("%s: line %llu: "),
                           std::string(kProgram).c_str(), static_cast<unsigned long long>(line_)));
    }

    char separator_;
    bool withAmount_;
    bool arguments_;
    bool hinted_ = false;
    std::uint64_t line_ = 0;
    std::uint64_t invalid_ = 0;
    std::string message_;
    Sink out_{sys::kStandardOutput, std::size_t{1} << 20};
    Sink err_{sys::kStandardError, std::size_t{1} << 16};
};

int Finish(Batch& batch) {
    batch.Flush();
    if (batch.OutputFailed())
        return cli::OutputFailed(batch.OutputError());
    return batch.AnyInvalid() ? kSomeInvalid : kAllValid;
}

} // namespace

int RunAmounts(const std::vector<std::string_view>& amounts, char separator, bool withAmount) {
    Batch batch(separator, withAmount, true);
    for (std::string_view amount : amounts)
        batch.Amount(amount);
    return Finish(batch);
}

// Lines of standard input, LF or CR LF. The buffer grows only while a single
// line does not fit in it, up to kMaxLineBytes; a longer line is dropped as it
// is read.
int RunLines(char separator, bool withAmount) {
    Batch batch(separator, withAmount);
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::size_t capacity = kBlock;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    std::size_t begin = 0; // first byte of the current line
    std::size_t end = 0;   // end of the data read so far
    std::size_t scanned = 0;
    bool skipping = false; // inside a line over the limit

    for (;;) {
        // Whatever is computed goes out before waiting for more input, so an
        // interactive or piped use sees its results without delay.
        batch.Flush();
        if (batch.OutputFailed())
            return cli::OutputFailed(batch.OutputError());

        if (end == capacity) {
            if (skipping || end - begin > kMaxLineBytes) {
                skipping = true;
                begin = end = scanned = 0;
            } else {
                const std::size_t partial = end - begin;
                if (begin != 0) {
                    std::memmove(buffer.get(), buffer.get() + begin, partial);
                    scanned -= begin;
                    begin = 0;
                    end = partial;
                }
                // At the cap the buffer already holds any line within the limit.
                if (capacity - end < capacity / 2 && capacity < kMaxLineBytes + kBlock) {
                    const std::size_t larger = std::min(2 * capacity, kMaxLineBytes + kBlock);
                    std::unique_ptr<char[]> grown(new char[larger]);
                    std::memcpy(grown.get(), buffer.get(), end);
                    buffer = std::move(grown);
                    capacity = larger;
                }
            }
        }

        const long n = sys::Read(sys::kStandardInput, buffer.get() + end, capacity - end);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            batch.Flush();
            return InputFailed(_("read error on standard input"), errno);
        }
        if (n == 0) {
            if (skipping) {
                batch.TooLong();
            } else if (end != begin) {
                // A last line without its newline; a lone CR there is data, not a line ending.
                if (end - begin > kMaxLineBytes)
                    batch.TooLong();
                else
                    batch.Amount(std::string_view(buffer.get() + begin, end - begin));
            }
            break;
        }
        end += static_cast<std::size_t>(n);

        while (const void* found = std::memchr(buffer.get() + scanned, '\n', end - scanned)) {
            const auto newline = static_cast<std::size_t>(static_cast<const char*>(found) - buffer.get());
            std::size_t last = newline;
            if (last > begin && buffer[last - 1] == '\r')
                --last;
            if (skipping || last - begin > kMaxLineBytes)
                batch.TooLong();
            else
                batch.Amount(std::string_view(buffer.get() + begin, last - begin));
            skipping = false;
            begin = newline + 1;
            scanned = begin;
        }
        scanned = end;
    }
    return Finish(batch);
}

} // namespace cli
