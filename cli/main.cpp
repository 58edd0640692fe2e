// irg2008-cli: the I.R.G of the 2008 scale for a batch of amounts.
//
// One output line per input line, in order; a bad line gives an empty output
// line and a message on standard error, and the batch goes on. Built for
// payroll files of millions of lines: standard input is read in large blocks
// and split in place, results are written into one large buffer, and nothing
// is allocated per line.
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "rtl/DecimalSeparator.h"
#include "rtl/X87.h"
#include "tax/Irg2008.h"
#include "tax/Money.h"

namespace {

constexpr std::string_view kProgram = "irg2008-cli";
constexpr std::string_view kSynopsis = "Usage: irg2008-cli [--separator C] [--with-amount] [AMOUNT...]";

enum ExitStatus : int {
    kAllValid = 0,
    kSomeInvalid = 1,
    kUsageError = 2,
    kInputOutputError = 3,
};

// A buffered file descriptor written with write(2). Large pieces bypass the
// buffer. After the first failed write everything else is dropped and the
// error number kept.
class Sink {
public:
    Sink(int fd, std::size_t capacity) : fd_(fd), capacity_(capacity), buffer_(new char[capacity]) {}
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    // Room for at least n bytes at the returned pointer; Commit what was used.
    char* Reserve(std::size_t n) {
        if (capacity_ - size_ < n)
            Flush();
        return buffer_.get() + size_;
    }
    void Commit(char* end) { size_ = static_cast<std::size_t>(end - buffer_.get()); }

    void Append(std::string_view s) {
        if (s.size() > capacity_ - size_) {
            Flush();
            if (s.size() > capacity_ / 2) {
                WriteAll(s.data(), s.size());
                return;
            }
        }
        std::memcpy(buffer_.get() + size_, s.data(), s.size());
        size_ += s.size();
    }

    void Flush() {
        WriteAll(buffer_.get(), size_);
        size_ = 0;
    }

    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }

private:
    void WriteAll(const char* p, std::size_t n) {
        while (n != 0 && error_ == 0) {
            const ssize_t written = ::write(fd_, p, n);
            if (written < 0) {
                if (errno != EINTR)
                    error_ = errno;
                continue;
            }
            p += written;
            n -= static_cast<std::size_t>(written);
        }
    }

    int fd_;
    std::size_t capacity_;
    std::size_t size_ = 0;
    std::unique_ptr<char[]> buffer_;
    int error_ = 0;
};

// The longest output record: amount, TAB, tax, newline.
constexpr std::size_t kMaxRecord = 2 * tax::kMaxMoneyTextLength + 2;

class Batch {
public:
    Batch(char separator, bool withAmount) : separator_(separator), withAmount_(withAmount) {}

    void Amount(std::string_view text) {
        ++line_;
        const tax::ParseResult parsed = tax::ParseMoney(text, separator_);
        char* p = out_.Reserve(kMaxRecord);
        if (parsed.ok()) {
            const tax::TMoney tax = tax::ComputeIrg2008(parsed.value);
            if (withAmount_) {
                p = tax::MoneyToChars(p, parsed.value, separator_);
                *p++ = '\t';
            }
            p = tax::MoneyToChars(p, tax, separator_);
        } else {
            ++invalid_;
            if (withAmount_)
                *p++ = '\t';
            Report(text);
        }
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
    void Report(std::string_view text) {
        char prefix[64];
        const int n = std::snprintf(prefix, sizeof prefix, "%.*s: line %llu: ", static_cast<int>(kProgram.size()),
                                    kProgram.data(), static_cast<unsigned long long>(line_));
        err_.Append(std::string_view(prefix, static_cast<std::size_t>(n)));
        err_.Append(tax::ConvertErrorMessage(text));
        err_.Append(".\n");
    }

    char separator_;
    bool withAmount_;
    std::uint64_t line_ = 0;
    std::uint64_t invalid_ = 0;
    Sink out_{STDOUT_FILENO, std::size_t{1} << 20};
    Sink err_{STDERR_FILENO, std::size_t{1} << 16};
};

void Say(std::string_view text) {
    Sink err(STDERR_FILENO, 1024);
    err.Append(text);
    err.Flush();
}

int Fail(std::string_view what, int error) {
    Say(std::string(kProgram) + ": " + std::string(what) + ": " + std::strerror(error) + "\n");
    return kInputOutputError;
}

// Lines of standard input, LF or CR LF, of any length. The buffer grows only
// while a single line does not fit in it.
int ReadLines(Batch& batch) {
    std::size_t capacity = std::size_t{1} << 20;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    std::size_t begin = 0; // first byte of the current line
    std::size_t end = 0;   // end of the data read so far
    std::size_t scanned = 0;

    auto emit = [&](std::size_t lineEnd) {
        std::size_t last = lineEnd;
        if (last > begin && buffer[last - 1] == '\r')
            --last;
        batch.Amount(std::string_view(buffer.get() + begin, last - begin));
    };

    for (;;) {
        // Whatever is computed goes out before waiting for more input, so an
        // interactive or piped use sees its results without delay.
        batch.Flush();
        if (batch.OutputFailed())
            return Fail("write error on standard output", batch.OutputError());

        if (end == capacity) {
            const std::size_t partial = end - begin;
            if (begin != 0) {
                std::memmove(buffer.get(), buffer.get() + begin, partial);
                scanned -= begin;
                begin = 0;
                end = partial;
            }
            if (capacity - end < capacity / 2) {
                std::unique_ptr<char[]> larger(new char[2 * capacity]);
                std::memcpy(larger.get(), buffer.get(), end);
                buffer = std::move(larger);
                capacity *= 2;
            }
        }

        const ssize_t n = ::read(STDIN_FILENO, buffer.get() + end, capacity - end);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail("read error on standard input", errno);
        }
        if (n == 0) {
            if (end != begin) {
                // A last line without its newline; a lone CR there is data, not a line ending.
                batch.Amount(std::string_view(buffer.get() + begin, end - begin));
            }
            break;
        }
        end += static_cast<std::size_t>(n);

        while (const void* found = std::memchr(buffer.get() + scanned, '\n', end - scanned)) {
            const auto newline = static_cast<std::size_t>(static_cast<const char*>(found) - buffer.get());
            emit(newline);
            begin = newline + 1;
            scanned = begin;
        }
        scanned = end;
    }

    batch.Flush();
    if (batch.OutputFailed())
        return Fail("write error on standard output", batch.OutputError());
    return batch.AnyInvalid() ? kSomeInvalid : kAllValid;
}

void PrintHelp(char separator) {
    std::string text(kSynopsis);
    text += "\n"
            "Computes the I.R.G of the 2008 scale on each AMOUNT, or on each line of\n"
            "standard input when no AMOUNT is given (LF or CR LF line endings). Prints\n"
            "one line per amount, in order: the tax, or nothing for a text that is not\n"
            "an amount (the reason then goes to standard error, and the batch goes on).\n"
            "Amounts of 15000 and below owe 0.\n"
            "\n"
            "  --separator C  decimal separator of amounts and taxes: one byte, not a\n"
            "                 digit, space, sign, 'e' or 'E' (default: the locale's, '";
    text += separator;
    text += "')\n"
            "  --with-amount  print the amount, a TAB, then the tax\n"
            "  --help         print this help and exit\n"
            "  --version      print the version and exit\n"
            "  --             end of options; arguments starting with \"--\" are options,\n"
            "                 any other (\"-7\" too) is an amount\n"
            "\n"
            "Exit status: 0 when every line was an amount, 1 when one was not,\n"
            "2 for a usage error, 3 when standard input or output failed.\n";
    Sink out(STDOUT_FILENO, 4096);
    out.Append(text);
    out.Flush();
}

int UsageError(std::string_view problem) {
    Say(std::string(kProgram) + ": " + std::string(problem) + "\n" + std::string(kSynopsis) +
        " (see --help)\n");
    return kUsageError;
}

bool IsAcceptableSeparator(std::string_view s) {
    if (s.size() != 1)
        return false;
    return rtl::IsUsableDecimalSeparator(s[0]);
}

} // namespace

int main(int argc, char** argv) {
    // A closed pipe must be an error we report, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    rtl::x87::Initialise();

    bool withAmount = false;
    bool help = false;
    bool version = false;
    bool haveSeparator = false;
    char separator = '.';
    // Amounts are the arguments that are not options, in order; "line N" is
    // the Nth of them, which is also the Nth output line.
    std::vector<std::string_view> amounts;

    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options || arg.size() < 2 || arg.substr(0, 2) != "--") {
            amounts.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options = false;
        } else if (arg == "--with-amount") {
            withAmount = true;
        } else if (arg == "--help") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--separator" || arg.substr(0, 12) == "--separator=") {
            std::string_view value;
            if (arg.size() > 11) {
                value = arg.substr(12);
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                return UsageError("option '--separator' needs a character");
            }
            if (!IsAcceptableSeparator(value))
                return UsageError("invalid separator '" + std::string(value) +
                                  "': one byte, not a digit, space, sign, 'e' or 'E'");
            separator = value[0];
            haveSeparator = true;
        } else {
            return UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    if (!haveSeparator)
        separator = rtl::DecimalSeparator();

    if (help) {
        PrintHelp(rtl::DecimalSeparator());
        return kAllValid;
    }
    if (version) {
        Sink out(STDOUT_FILENO, 256);
        out.Append(std::string(kProgram) + " " IRG2008_VERSION "\n");
        out.Flush();
        return out.Failed() ? Fail("write error on standard output", out.Error()) : kAllValid;
    }

    Batch batch(separator, withAmount);
    if (amounts.empty())
        return ReadLines(batch);

    for (std::string_view amount : amounts)
        batch.Amount(amount);
    batch.Flush();
    if (batch.OutputFailed())
        return Fail("write error on standard output", batch.OutputError());
    return batch.AnyInvalid() ? kSomeInvalid : kAllValid;
}
