#pragma once
// A streaming reader of delimited text files (RFC 4180): fields optionally in
// double quotes, a doubled quote inside quotes for one quote, delimiters and
// line breaks inside quotes; records end with LF or CR LF; a UTF-8 byte-order
// mark at the start is recognised. Lenient where spreadsheets are: a quote
// inside an unquoted field is an ordinary byte, and bytes after a closing quote
// belong to the same field.
//
// Every byte of the input is accounted for: the byte-order mark, then for each
// record its bytes (raw, or the pass-through for a record longer than the
// limit) followed by its line ending. Memory is bounded: the buffer holds at
// most one record of up to maxRecord bytes plus one block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ByteMasks.h"

namespace cli {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Bytes read into buffer, 0 at the end, -1 on error (errno set).
    virtual long Read(char* buffer, std::size_t size) = 0;
};

// Bytes already in memory (a file's start, read again as records).
class TextSource final : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    long Read(char* buffer, std::size_t size) override {
        const std::size_t n = size < text_.size() ? size : text_.size();
        if (n != 0)
            std::memcpy(buffer, text_.data(), n);
        text_.remove_prefix(n);
        return static_cast<long>(n);
    }

private:
    std::string_view text_;
};

// A field is quoted when its first byte is a quote.
struct CsvField {
    std::size_t begin = 0; // offsets into CsvRecord::raw, quotes included
    std::size_t end = 0;
};

// The places of a record's fields: a list that keeps its room from record
// to record, so that adding a field is a store and a count.
class CsvFields {
public:
    CsvFields() = default;
    // A copy holds the fields alone, not the room.
    CsvFields(const CsvFields& other) : room_(other.begin(), other.end()), size_(other.size_) { Point(); }
    CsvFields& operator=(const CsvFields& other) {
        if (this != &other) {
            room_.assign(other.begin(), other.end());
            size_ = other.size_;
            Point();
        }
        return *this;
    }
    CsvFields(CsvFields&& other) noexcept : room_(std::move(other.room_)), size_(other.size_) {
        Point();
        other.Forget();
    }
    CsvFields& operator=(CsvFields&& other) noexcept {
        if (this != &other) {
            room_ = std::move(other.room_);
            size_ = other.size_;
            Point();
            other.Forget();
        }
        return *this;
    }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const CsvField& operator[](std::size_t i) const noexcept { return data_[i]; }
    const CsvField* begin() const noexcept { return data_; }
    const CsvField* end() const noexcept { return data_ + size_; }
    void clear() noexcept { size_ = 0; }
    std::size_t capacity() const noexcept { return capacity_; }
    // Room for n fields at least, the fields so far kept; then Resize(n) for
    // the n written there.
    CsvField* Room(std::size_t n) {
        if (n > capacity_) {
            room_.resize(n);
            Point();
        }
        return data_;
    }
    void Resize(std::size_t n) noexcept { size_ = n; }
    void push_back(const CsvField& field) {
        if (size_ == capacity_) [[unlikely]] {
            room_.resize(2 * size_ + 8);
            Point();
        }
        data_[size_++] = field;
    }

private:
    void Point() noexcept {
        data_ = room_.data();
        capacity_ = room_.size();
    }
    void Forget() noexcept {
        room_.clear();
        size_ = 0;
        Point();
    }
    std::vector<CsvField> room_;
    CsvField* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

struct CsvRecord {
    std::string_view raw;    // the record without its line ending (for a long record, its last bytes)
    std::string_view ending; // "\n", "\r\n", or empty at the end of the input
    std::uint64_t row = 0;   // the record's number from 1, blank ones included: a spreadsheet's row
    bool tooLong = false;    // over the limit: earlier bytes went to the pass-through, no fields kept
    bool unterminated = false; // the input ended inside quotes
    bool knownUtf8 = false;    // raw was found valid UTF-8 as it was read (only when asked for)
    std::size_t filledFields = 0; // fields up to the last one that is not empty (all fields, past any limit)
    std::size_t allFields = 0;    // every field, empty ones included, past any limit
    CsvFields fields;
};

// A field without the spaces around it.
inline std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// An empty line: no row.
inline bool IsBlank(const CsvRecord& record) {
    return !record.tooLong && !record.unterminated && record.raw.empty();
}

class CsvReader {
public:
    struct Limits {
        std::size_t block = std::size_t{1} << 20;
        std::size_t maxRecord = std::size_t{8} << 20;
    };
    // passThrough receives the leading bytes of a record longer than
    // limits.maxRecord, in order, as they go by.
    CsvReader(ByteSource& source, std::function<void(std::string_view)> passThrough, Limits limits);

    // Buffers the start of the input (up to `bytes`, at most a block, or the
    // end) and gives it, without the byte-order mark.
    std::string_view Peek(std::size_t bytes);
    // The bytes given by Peek are the whole input.
    bool PeekedAll() const noexcept { return atEnd_; }
    bool HadBom() const noexcept { return hadBom_; }
    void SetDelimiter(char delimiter) noexcept;
    // Keep the places of the first n fields of each record only (the rest are
    // still read); fields.size() is then at most n.
    void SetFieldLimit(std::size_t n) noexcept { fieldLimit_ = n; }
    // Validate UTF-8 as the bytes are read and tell each record found valid
    // (CsvRecord::knownUtf8); the others are for the caller.
    void SetCheckUtf8(bool check) noexcept {
        checkUtf8_ = check;
        Restart();
    }

    // The next record; false at the end of the input or after a read error.
    bool Next(CsvRecord& record) {
        if (Fast() && NextInBuffer(record))
            return true;
        return NextCarefully(record);
    }
    // The next record when the reader can give it without moving the bytes
    // of the last one; false: call Next.
    bool NextInPlace(CsvRecord& record) {
        if (Fast() && NextInBuffer(record))
            return true;
        stuck_ = true;
        Restart();
        return false;
    }
    int ReadError() const noexcept { return readError_; }

    // A field's content: quotes removed, doubled quotes made single. Uses
    // scratch only when the content is not a plain slice of the record.
    static std::string_view FieldText(std::string_view raw, const CsvField& field, std::string& scratch) {
        const std::string_view span(raw.data() + field.begin, field.end - field.begin);
        return !span.empty() && span.front() == '"' ? QuotedText(span, scratch) : span;
    }

private:
    static std::string_view QuotedText(std::string_view span, std::string& scratch);
    bool Fill(); // reads once more; false at end or error
    // The next record may come from the masks.
    bool Fast() const noexcept { return fast_ && started_ && !stuck_; }
    bool NextInBuffer(CsvRecord& record);
    bool NextCarefully(CsvRecord& record);
    bool NextByBytes(CsvRecord& record);
    bool ClassifyMore();
    void Restart() noexcept; // the masks start again at the record's start
    void CheckUtf8(const ByteMasks& masks, std::uint64_t valid, std::size_t base, std::size_t n);
    void CheckEachCharacter(std::uint64_t high, std::size_t base);

    ByteSource& source_;
    std::function<void(std::string_view)> passThrough_;
    Limits limits_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0; // start of the current record
    std::size_t end_ = 0;   // end of the data
    bool atEnd_ = false;
    int readError_ = 0;
    bool started_ = false;
    bool hadBom_ = false;
    char delimiter_ = ';';
    std::size_t fieldLimit_ = static_cast<std::size_t>(-1);
    bool checkUtf8_ = false;
    std::uint64_t row_ = 0;
    // The places of the delimiters and line ends outside quotes, found a
    // stretch at a time from classified_ on: those from markAt_ to markEnd_
    // are still to be read. oddAt_: where a quote that is not plain stopped
    // the stretch. doubts_: the starts of characters not valid UTF-8.
    static constexpr std::size_t kStretch = std::size_t{16} << 10;
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
    bool fast_ = true;
    bool stuck_ = false; // the masks gave no record: read the next one byte by byte
    std::vector<std::uint32_t> marks_;
    std::size_t classified_ = 0, markAt_ = 0, markEnd_ = 0, oddAt_ = kNowhere;
    std::vector<std::size_t> doubts_;
    std::size_t doubtAt_ = 0;
    // What the next 64 bytes take from the last byte of these: inside
    // quotes, a closing quote, a delimiter or line end; the bytes that end a
    // character begun here.
    std::uint64_t skip_ = 0;
    std::uint64_t insideCarry_ = 0, closeCarry_ = 0, structuralCarry_ = 1;
};

// The delimiter of a file from its first line that is not blank, counting
// outside quotes: ';' or TAB, the more frequent (';' on a tie), when the line
// holds either; else ',', unless the whole line is one amount with a decimal
// comma ("45 000,55": a file of one column); else 0 (one field per row).
// separator: the decimal separator when it is known, else 0.
char DetectDelimiter(std::string_view start, char separator, bool singleByte);

} // namespace cli
