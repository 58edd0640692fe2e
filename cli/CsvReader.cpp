#include "cli/CsvReader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "cli/Encoding.h"
#include "cli/GroupedAmount.h"

namespace cli {

namespace {

// Eight bytes at a time (two registers on a 32-bit target, still portable).
using Word = std::uint64_t;
constexpr Word kOnes = 0x0101010101010101u;
constexpr Word kHigh = 0x8080808080808080u;

// The bytes in memory order from the lowest to the highest.
inline Word Load(const unsigned char* p) noexcept {
    Word w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native != std::endian::little)
        w = __builtin_bswap64(w);
    return w;
}

// Bit 7 is set in each byte of x that is zero, and maybe in some bytes above
// a zero one (a borrow): every mark is checked against its byte. The other
// bits are noise, for the caller to mask once (kHigh).
inline Word ZeroBytes(Word x) noexcept { return (x - kOnes) & ~x; }

} // namespace

CsvReader::CsvReader(ByteSource& source, std::function<void(std::string_view)> passThrough, Limits limits)
    : source_(source), passThrough_(std::move(passThrough)), limits_(limits),
      buffer_(new char[limits.block]), capacity_(limits.block) {
    SetDelimiter(';');
}

void CsvReader::SetDelimiter(char delimiter) noexcept { delimiter_ = delimiter; }

bool CsvReader::Fill() {
    if (atEnd_ || end_ == capacity_)
        return false;
    long n;
    do {
        n = source_.Read(buffer_.get() + end_, capacity_ - end_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        readError_ = errno != 0 ? errno : EIO;
        atEnd_ = true;
        return false;
    }
    if (n == 0) {
        atEnd_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
}

std::string_view CsvReader::Peek(std::size_t bytes) {
    if (!started_) {
        started_ = true;
        while (end_ < 3 && Fill()) {
        }
        if (end_ >= 3 && std::memcmp(buffer_.get(), "\xEF\xBB\xBF", 3) == 0) {
            hadBom_ = true;
            begin_ = 3;
        }
    }
    while (end_ - begin_ < bytes && Fill()) {
    }
    return {buffer_.get() + begin_, end_ - begin_};
}

bool CsvReader::Next(CsvRecord& record) {
    if (!started_)
        Peek(0);
    record.fields.clear();
    record.filledFields = 0;
    record.allFields = 0;
    record.tooLong = false;
    record.unterminated = false;
    record.line = line_;
    record.row = ++row_;

    std::size_t scan = begin_;
    // Absolute offset of the current field's first byte; it may fall before
    // the buffer once a long record has been passed through.
    std::ptrdiff_t fieldStart = static_cast<std::ptrdiff_t>(begin_);
    bool fieldQuoted = false;
    bool inQuotes = false;
    std::uint64_t breaks = 0;

    std::size_t seen = 0, filled = 0; // fields ended so far, up to the last one not empty
    std::size_t kept = fieldLimit_;   // none once the record is too long
    auto pushField = [&](std::size_t fieldEnd) __attribute__((always_inline)) {
        if (seen < kept)
            record.fields.push_back({static_cast<std::size_t>(fieldStart) - begin_, fieldEnd - begin_, fieldQuoted});
        ++seen;
        if (static_cast<std::ptrdiff_t>(fieldEnd) != fieldStart)
            filled = seen;
    };

    for (;;) {
        const char* const b = buffer_.get();
        const auto* const ub = reinterpret_cast<const unsigned char*>(b);
        // The line ends, quotes and delimiters of eight bytes at once; each
        // word is classified once for all the fields in it.
        Word marks = 0;
        std::size_t markBase = 0, wordAt = scan;
        const Word lineEnds = kOnes * '\n', quotes = kOnes * '"';
        const Word delimiters = kOnes * static_cast<unsigned char>(delimiter_);
        auto nextSpecial = [&](std::size_t from) __attribute__((always_inline)) -> std::size_t {
            for (;;) {
                while (marks != 0) {
                    const std::size_t at = markBase + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
                    marks &= marks - 1;
                    if (at >= from)
                        return at;
                }
                if (wordAt < from)
                    wordAt = from;
                if (end_ - wordAt < 8) {
                    for (std::size_t i = wordAt; i < end_; ++i) {
                        const char c = b[i];
                        if (c == '\n' || c == '"' || c == delimiter_) {
                            wordAt = i + 1;
                            return i;
                        }
                    }
                    wordAt = end_;
                    return end_;
                }
                const Word w = Load(ub + wordAt);
                marks = (ZeroBytes(w ^ lineEnds) | ZeroBytes(w ^ quotes) | ZeroBytes(w ^ delimiters)) & kHigh;
                markBase = wordAt;
                wordAt += 8;
            }
        };
        while (scan < end_) {
            const std::size_t at = nextSpecial(scan);
            if (at == end_) {
                scan = end_;
                break;
            }
            const char c = b[at];
            if (inQuotes) {
                scan = at + 1;
                if (c == '\n') {
                    ++breaks;
                } else if (c == '"') {
                    if (at + 1 == end_ && !atEnd_) {
                        scan = at; // is it doubled? the next byte decides
                        break;
                    }
                    if (at + 1 < end_ && b[at + 1] == '"')
                        scan = at + 2;
                    else
                        inQuotes = false;
                }
                continue;
            }
            if (c == '\n') {
                scan = at;
                std::size_t contentEnd = scan;
                if (contentEnd > begin_ && b[contentEnd - 1] == '\r')
                    --contentEnd;
                pushField(contentEnd);
                record.filledFields = filled;
                record.allFields = seen;
                record.raw = {b + begin_, contentEnd - begin_};
                record.ending = {b + contentEnd, scan + 1 - contentEnd};
                record.knownUtf8 = checkUtf8_ && !record.tooLong && KnownUtf8(contentEnd, scan + 1);
                begin_ = scan + 1;
                line_ += breaks + 1;
                return true;
            }
            scan = at + 1;
            if (c == '"') {
                if (static_cast<std::ptrdiff_t>(at) == fieldStart) {
                    inQuotes = true;
                    fieldQuoted = true;
                }
            } else if (c == delimiter_) {
                pushField(at);
                fieldStart = static_cast<std::ptrdiff_t>(scan);
                fieldQuoted = false;
            }
        }
        if (atEnd_) {
            if (begin_ == end_ && !record.tooLong)
                return false;
            pushField(end_);
            record.filledFields = filled;
            record.allFields = seen;
            record.raw = {b + begin_, end_ - begin_};
            record.ending = {};
            record.unterminated = inQuotes;
            record.knownUtf8 = checkUtf8_ && !record.tooLong && KnownUtf8(end_, end_);
            begin_ = end_;
            line_ += breaks;
            return true;
        }

        if (end_ - begin_ >= limits_.maxRecord) {
            // Too long to keep: hand over what is read, except a CR that may
            // start the line ending and the byte still being looked at.
            std::size_t keep = scan; // never past end_
            if (keep > begin_ && b[keep - 1] == '\r')
                --keep;
            if (keep > begin_)
                passThrough_(std::string_view(b + begin_, keep - begin_));
            begin_ = keep;
            record.tooLong = true;
            record.fields.clear();
            kept = 0;
        }
        // Make room: move the record to the front, grow only while one record
        // does not fit.
        if (begin_ != 0) {
            const std::size_t shift = begin_;
            std::memmove(buffer_.get(), buffer_.get() + shift, end_ - shift);
            end_ -= shift;
            scan -= shift;
            fieldStart -= static_cast<std::ptrdiff_t>(shift);
            begin_ = 0;
            validBegin_ = validBegin_ > shift ? validBegin_ - shift : 0;
            validEnd_ = validEnd_ > shift ? validEnd_ - shift : 0;
        }
        if (end_ == capacity_) {
            const std::size_t larger = std::min(2 * capacity_, limits_.maxRecord + limits_.block);
            std::unique_ptr<char[]> grown(new char[larger]);
            std::memcpy(grown.get(), buffer_.get(), end_);
            buffer_ = std::move(grown);
            capacity_ = larger;
        }
        Fill();
    }
}

// Is the record [begin_, contentEnd) in the valid stretch? When it is not,
// the buffered lines from the record on are validated in one go (up to the
// last line end, so that no character is cut), once for the many records
// that follow.
bool CsvReader::KnownUtf8(std::size_t contentEnd, std::size_t dataEnd) {
    if (begin_ >= validBegin_ && contentEnd <= validEnd_)
        return true;
    const char* const b = buffer_.get();
    std::size_t stop = end_;
    while (stop > dataEnd && b[stop - 1] != '\n')
        --stop;
    validBegin_ = begin_;
    validEnd_ = begin_ + ValidUtf8Prefix(std::string_view(b + begin_, stop - begin_));
    return contentEnd <= validEnd_;
}

std::string_view CsvReader::QuotedText(std::string_view span, std::string& scratch) {
    // Fast path: "text" with no quote inside.
    if (span.size() >= 2 && span.back() == '"' && span.find('"', 1) == span.size() - 1)
        return span.substr(1, span.size() - 2);
    scratch.clear();
    std::size_t i = 1;
    while (i < span.size()) {
        const char c = span[i];
        if (c != '"') {
            scratch += c;
            ++i;
        } else if (i + 1 < span.size() && span[i + 1] == '"') {
            scratch += '"';
            i += 2;
        } else {
            ++i; // the closing quote; what follows is taken as it stands
            scratch.append(span.substr(i));
            break;
        }
    }
    return scratch;
}

char DetectDelimiter(std::string_view start, char separator, bool singleByte) {
    // The first line that is not blank.
    while (!start.empty() && (start.front() == '\n' || start.substr(0, 2) == "\r\n"))
        start.remove_prefix(start.front() == '\n' ? 1 : 2);
    std::size_t semicolons = 0, tabs = 0, commas = 0;
    std::size_t lineEnd = start.size();
    bool inQuotes = false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        const char c = start[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (c == '\n') {
                lineEnd = i;
                break;
            }
            semicolons += c == ';';
            tabs += c == '\t';
            commas += c == ',';
        }
    }
    if (semicolons != 0 || tabs != 0)
        return tabs > semicolons ? '\t' : ';';
    if (commas == 0)
        return 0;
    std::string_view line = start.substr(0, lineEnd);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::string scratch;
    if ((separator == 0 || separator == ',') && ParseGroupedAmount(line, ',', scratch, singleByte).ok())
        return 0;
    return ',';
}

} // namespace cli
