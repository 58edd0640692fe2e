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

struct CsvField {
    std::size_t begin = 0; // offsets into CsvRecord::raw, quotes included
    std::size_t end = 0;
    bool quoted = false;
};

struct CsvRecord {
    std::string_view raw;    // the record without its line ending (for a long record, its last bytes)
    std::string_view ending; // "\n", "\r\n", or empty at the end of the input
    std::uint64_t line = 0;  // line of the input where the record starts, from 1
    std::uint64_t row = 0;   // the record's number from 1, blank ones included: a spreadsheet's row
    bool tooLong = false;    // over the limit: earlier bytes went to the pass-through, no fields kept
    bool unterminated = false; // the input ended inside quotes
    bool knownUtf8 = false;    // raw was found valid UTF-8 with the block it came in (only when asked for)
    std::size_t filledFields = 0; // fields up to the last one that is not empty (all fields, past any limit)
    std::size_t allFields = 0;    // every field, empty ones included, past any limit
    std::vector<CsvField> fields;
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
    // Validate UTF-8 a block at a time and tell each record that lies in a
    // valid stretch (CsvRecord::knownUtf8); the others are for the caller.
    void SetCheckUtf8(bool check) noexcept { checkUtf8_ = check; }

    // The next record; false at the end of the input or after a read error.
    bool Next(CsvRecord& record);
    int ReadError() const noexcept { return readError_; }

    // A field's content: quotes removed, doubled quotes made single. Uses
    // scratch only when the content is not a plain slice of the record.
    static std::string_view FieldText(std::string_view raw, const CsvField& field, std::string& scratch) {
        const std::string_view span = raw.substr(field.begin, field.end - field.begin);
        return field.quoted ? QuotedText(span, scratch) : span;
    }

private:
    static std::string_view QuotedText(std::string_view span, std::string& scratch);
    bool Fill(); // reads once more; false at end or error
    bool KnownUtf8(std::size_t contentEnd, std::size_t dataEnd);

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
    std::size_t validBegin_ = 0, validEnd_ = 0; // a stretch of the buffer that is valid UTF-8
    std::uint64_t line_ = 1;
    std::uint64_t row_ = 0;
};

// The delimiter of a file from its first line that is not blank, counting
// outside quotes: ';' or TAB, the more frequent (';' on a tie), when the line
// holds either; else ',', unless the whole line is one amount with a decimal
// comma ("45 000,55": a file of one column); else 0 (one field per row).
// separator: the decimal separator when it is known, else 0.
char DetectDelimiter(std::string_view start, char separator, bool singleByte);

} // namespace cli
