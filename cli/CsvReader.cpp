#include "cli/CsvReader.h"

#include "cli/GroupedAmount.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cli {

CsvReader::CsvReader(ByteSource& source, std::function<void(std::string_view)> passThrough, Limits limits)
    : source_(source), passThrough_(std::move(passThrough)), limits_(limits),
      buffer_(new char[limits.block]), capacity_(limits.block) {
    SetDelimiter(';');
}

void CsvReader::SetDelimiter(char delimiter) noexcept {
    special_[static_cast<unsigned char>(delimiter_)] = false;
    delimiter_ = delimiter;
    special_[static_cast<unsigned char>('\n')] = true;
    special_[static_cast<unsigned char>('"')] = true;
    special_[static_cast<unsigned char>(delimiter)] = true;
}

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

    std::size_t seen = 0; // fields ended so far
    auto pushField = [&](std::size_t fieldEnd) __attribute__((always_inline)) {
        if (static_cast<std::ptrdiff_t>(fieldEnd) != fieldStart)
            record.filledFields = seen + 1;
        record.allFields = seen + 1;
        if (seen++ < fieldLimit_ && !record.tooLong)
            record.fields.push_back({static_cast<std::size_t>(fieldStart) - begin_, fieldEnd - begin_, fieldQuoted});
    };

    for (;;) {
        const char* const b = buffer_.get();
        while (scan < end_) {
            if (inQuotes) {
                const void* found = std::memchr(b + scan, '"', end_ - scan);
                const std::size_t quote = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - b) : end_;
                breaks += static_cast<std::uint64_t>(std::count(b + scan, b + quote, '\n'));
                scan = quote;
                if (found == nullptr)
                    break;
                if (quote + 1 == end_ && !atEnd_)
                    break; // is it doubled? the next byte decides
                if (quote + 1 < end_ && b[quote + 1] == '"') {
                    scan = quote + 2;
                } else {
                    inQuotes = false;
                    scan = quote + 1;
                }
                continue;
            }
            {
                const auto* p = reinterpret_cast<const unsigned char*>(b) + scan;
                const auto* const stop = reinterpret_cast<const unsigned char*>(b) + end_;
                while (p != stop && !special_[*p])
                    ++p;
                scan = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(b));
            }
            if (scan == end_)
                break;
            const char c = b[scan];
            if (c == '\n') {
                std::size_t contentEnd = scan;
                if (contentEnd > begin_ && b[contentEnd - 1] == '\r')
                    --contentEnd;
                pushField(contentEnd);
                record.raw = {b + begin_, contentEnd - begin_};
                record.ending = {b + contentEnd, scan + 1 - contentEnd};
                begin_ = scan + 1;
                line_ += breaks + 1;
                return true;
            }
            if (c == '"') {
                if (static_cast<std::ptrdiff_t>(scan) == fieldStart) {
                    inQuotes = true;
                    fieldQuoted = true;
                }
                ++scan;
                continue;
            }
            // the delimiter
            pushField(scan);
            ++scan;
            fieldStart = static_cast<std::ptrdiff_t>(scan);
            fieldQuoted = false;
        }

        if (atEnd_) {
            if (begin_ == end_ && !record.tooLong)
                return false;
            pushField(end_);
            record.raw = {b + begin_, end_ - begin_};
            record.ending = {};
            record.unterminated = inQuotes;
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

std::string_view CsvReader::FieldText(std::string_view raw, const CsvField& field, std::string& scratch) {
    const std::string_view span = raw.substr(field.begin, field.end - field.begin);
    if (!field.quoted)
        return span;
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
