#include "cli/CsvReader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "cli/ByteMasks.h"
#include "cli/Encoding.h"
#include "cli/GroupedAmount.h"
#include "cli/Words.h"

namespace cli {

namespace {

// Eight bytes at a time (two registers on a 32-bit target, still portable).
using Word = std::uint64_t;
constexpr Word kOnes = 0x0101010101010101u;
constexpr Word kHigh = 0x8080808080808080u;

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

void CsvReader::SetDelimiter(char delimiter) noexcept {
    delimiter_ = delimiter;
    // The masks take the quote and the line end first; such a delimiter is
    // read byte by byte.
    fast_ = delimiter != '"' && delimiter != '\n';
    Restart();
}

bool CsvReader::Fill() {
    // A full buffer also gives false, but leaves atEnd_ unset: Peek stops there, while Next makes
    // room before it calls.
    if (atEnd_ || end_ == capacity_)
        return false;
    long n;
    do {
        n = source_.Read(buffer_.get() + end_, capacity_ - end_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        // An error ends the input like a normal end, so Next still delivers the bytes already
        // buffered; ReadError() tells the two apart.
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
        Restart();
    }
    while (end_ - begin_ < bytes && Fill()) {
    }
    return {buffer_.get() + begin_, end_ - begin_};
}

bool CsvReader::NextCarefully(CsvRecord& record) {
    stuck_ = false;
    if (!started_) {
        Peek(0);
        if (fast_ && NextInBuffer(record))
            return true;
    }
    const bool more = NextByBytes(record);
    Restart();
    return more;
}

void CsvReader::Restart() noexcept {
    classified_ = begin_;
    markAt_ = markEnd_ = 0;
    oddAt_ = kNowhere;
    doubts_.clear();
    doubtAt_ = 0;
    insideCarry_ = closeCarry_ = skip_ = 0;
    structuralCarry_ = 1;
}

// Each character of 64 bytes (n of them in the buffer) that is not ASCII,
// checked in place; the start of each one not valid is kept, to leave its
// record to be checked on its own.
[[gnu::always_inline]] inline void CsvReader::CheckUtf8(const ByteMasks& m, std::uint64_t valid, std::size_t base,
                                                         std::size_t n) {
    const auto* const ub = reinterpret_cast<const unsigned char*>(buffer_.get());
    const std::uint64_t high = m.high & valid & ~skip_;
    // The usual chunk: accented letters and no-break spaces, two bytes each,
    // the last one's second byte maybe in the next chunk.
    const std::uint64_t leads = m.leads & valid, seconds = m.seconds & valid & ~skip_;
    const std::uint64_t top = std::uint64_t{1} << (n - 1);
    if (high == (leads | seconds) && seconds == ((leads << 1) & valid) &&
        ((leads & top) == 0 || (base + n < end_ && (ub[base + n] & 0xC0) == 0x80))) [[likely]] {
        skip_ = (leads & top) != 0 && n == 64 ? 1 : 0;
        return;
    }
    CheckEachCharacter(high, base);
}

void CsvReader::CheckEachCharacter(std::uint64_t high, std::size_t base) {
    const auto* const ub = reinterpret_cast<const unsigned char*>(buffer_.get());
    skip_ = 0;
    while (high != 0) {
        const auto i = static_cast<unsigned>(std::countr_zero(high));
        const std::size_t at = base + i;
        const unsigned length = Utf8Length(ub + at, end_ - at);
        if (length == 0 || length == kUtf8Cut) {
            doubts_.push_back(at);
            high &= high - 1;
        } else if (i + length > 64) {
            skip_ = (std::uint64_t{1} << (i + length - 64)) - 1;
            high = 0;
        } else {
            high &= ~(((std::uint64_t{1} << length) - 1) << i);
        }
    }
}

// The places of the delimiters and line ends outside quotes in the next
// stretch of the buffer, 64 bytes at a time; false when there is none. The
// stretch ends before a quote that is not plain: its record is read byte by
// byte.
bool CsvReader::ClassifyMore() {
    if (oddAt_ != kNowhere || classified_ >= end_)
        return false;
    if (doubtAt_ == doubts_.size()) {
        doubts_.clear();
        doubtAt_ = 0;
    }
    const std::size_t stop = std::min(end_, classified_ + kStretch);
    if (marks_.size() < kStretch + 64)
        marks_.resize(kStretch + 64);
    std::uint32_t* const out = marks_.data();
    std::size_t count = 0;
    const auto* const ub = reinterpret_cast<const unsigned char*>(buffer_.get());
    const auto delimiter = static_cast<unsigned char>(delimiter_);
    std::size_t base = classified_;
    for (; base < stop; base += 64) {
        const std::size_t n = std::min<std::size_t>(64, end_ - base);
        const unsigned char* p = ub + base;
        alignas(16) unsigned char last[64];
        if (n < 64) {
            std::memset(last, 0, sizeof last);
            std::memcpy(last, p, n);
            p = last;
        }
        const std::uint64_t valid = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
        const ByteMasks m = checkUtf8_ ? Classify<true>(p, delimiter) : Classify<false>(p, delimiter);
        const std::uint64_t quotes = m.quotes & valid;
        const std::uint64_t inside = PrefixXor(quotes) ^ insideCarry_;
        const std::uint64_t opening = quotes & inside, closing = quotes & ~inside;
        std::uint64_t structural = m.breaks & valid & ~inside;
        // A quote opens a field, or doubles the quote before it; any other
        // quote is an ordinary byte, which the byte-by-byte reading knows.
        const std::uint64_t odd = opening & ~((structural << 1) | structuralCarry_ | (closing << 1) | closeCarry_);
        if (odd != 0) [[unlikely]] {
            oddAt_ = base + static_cast<std::size_t>(std::countr_zero(odd));
            structural &= (odd & (std::uint64_t{0} - odd)) - 1;
        }
        for (std::uint64_t bits = structural; bits != 0; bits &= bits - 1)
            out[count++] = static_cast<std::uint32_t>(base + static_cast<std::size_t>(std::countr_zero(bits)));
        // The whole chunk, the bytes before a quote that is not plain too.
        if ((m.high & valid) != 0)
            CheckUtf8(m, valid, base, n);
        else
            skip_ = 0;
        if (oddAt_ != kNowhere)
            break;
        const unsigned top = static_cast<unsigned>(n - 1);
        insideCarry_ = std::uint64_t{0} - ((inside >> top) & 1);
        structuralCarry_ = (structural >> top) & 1;
        closeCarry_ = (closing >> top) & 1;
    }
    classified_ = oddAt_ != kNowhere ? end_ : std::min(base, end_);
    markAt_ = 0;
    markEnd_ = count;
    return count != 0;
}

// The next record when all of it is in the buffer and its quotes are all
// plain ones: from the places of its delimiters, a step per field. False
// leaves the record to the byte-by-byte reading.
bool CsvReader::NextInBuffer(CsvRecord& record) {
    const char* const b = buffer_.get();
    const std::size_t start = begin_;
    std::size_t fieldStart = start, seen = 0, filled = 0;
    CsvField* out = record.fields.Room(8);
    std::size_t room = record.fields.capacity();
    std::size_t at = 0;
    for (;;) {
        if (markAt_ == markEnd_ && !ClassifyMore())
            return false;
        const std::uint32_t* const marks = marks_.data();
        std::size_t i = markAt_;
        const std::size_t n = markEnd_;
        // As many as there is room for (one kept for the last field).
        const std::size_t stop = std::min(n, i + (room - 1 - seen));
        for (; i < stop; ++i) {
            at = marks[i];
            if (b[at] == '\n')
                break;
            out[seen] = {fieldStart - start, at - start};
            ++seen;
            filled = at != fieldStart ? seen : filled;
            fieldStart = at + 1;
        }
        markAt_ = i;
        if (i != stop)
            break;
        if (i != n) {
            out = record.fields.Room(2 * room);
            room = record.fields.capacity();
        }
    }
    ++markAt_;
    const std::size_t contentEnd = at - (at > start && b[at - 1] == '\r' ? 1 : 0);
    out[seen] = {fieldStart - start, contentEnd - start};
    ++seen;
    filled = contentEnd != fieldStart ? seen : filled;
    record.fields.Resize(std::min(seen, fieldLimit_));
    // A character not valid before the line end is this record's.
    bool valid = true;
    while (doubtAt_ < doubts_.size() && doubts_[doubtAt_] < at) {
        valid = false;
        ++doubtAt_;
    }
    record.row = ++row_;
    record.tooLong = false;
    record.unterminated = false;
    record.filledFields = filled;
    record.allFields = seen;
    record.raw = {b + start, contentEnd - start};
    record.ending = {b + contentEnd, at + 1 - contentEnd};
    record.knownUtf8 = checkUtf8_ && valid;
    begin_ = at + 1;
    return true;
}

bool CsvReader::NextByBytes(CsvRecord& record) {
    record.fields.clear();
    record.filledFields = 0;
    record.allFields = 0;
    record.tooLong = false;
    record.unterminated = false;
    record.row = ++row_;

    std::size_t scan = begin_;
    // Absolute offset of the current field's first byte; it may fall before
    // the buffer once a long record has been passed through.
    std::ptrdiff_t fieldStart = static_cast<std::ptrdiff_t>(begin_);
    bool inQuotes = false;

    std::size_t seen = 0, filled = 0; // fields ended so far, up to the last one not empty
    std::size_t kept = fieldLimit_;   // none once the record is too long
    auto pushField = [&](std::size_t fieldEnd) __attribute__((always_inline)) {
        if (seen < kept)
            record.fields.push_back({static_cast<std::size_t>(fieldStart) - begin_, fieldEnd - begin_});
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
                const Word w = LoadText<Word>(ub + wordAt);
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
                if (c == '"') {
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
                record.knownUtf8 = checkUtf8_ && !record.tooLong && IsValidUtf8(record.raw);
                begin_ = scan + 1;
                return true;
            }
            scan = at + 1;
            if (c == '"') {
                if (static_cast<std::ptrdiff_t>(at) == fieldStart)
                    inQuotes = true;
            } else if (c == delimiter_) {
                pushField(at);
                fieldStart = static_cast<std::ptrdiff_t>(scan);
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
            record.knownUtf8 = checkUtf8_ && !record.tooLong && IsValidUtf8(record.raw);
            begin_ = end_;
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
            // A doubled quote toggles twice, so it leaves the state as it was.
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
    // One semicolon or tab outweighs any number of commas, since those may be decimal:
    // "1,5;2,5;3,5" is split at ';'.
    if (semicolons != 0 || tabs != 0)
        return tabs > semicolons ? '\t' : ';';
    if (commas == 0)
        return 0;
    std::string_view line = start.substr(0, lineEnd);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::string scratch;
    // "45 000,55" parses as one amount and gives 0, while "name,amount" does not and gives ','.
    // With a known '.' separator a comma cannot be decimal, so the test is skipped.
    if ((separator == 0 || separator == ',') && ParseGroupedAmount(line, ',', scratch, singleByte).ok())
        return 0;
    return ',';
}

} // namespace cli
