// libFuzzer target for the payroll-file reader: records, fields and row
// numbers against a plain whole-input parser, every byte accounted for, the
// UTF-8 verdict of each record by block against its own, the grouped amount
// grammar against the window's, and its one-pass reading against the long way.
//
// The first byte picks the delimiter, the decimal separator, how many bytes
// each read gives and the reader's limits (small, so that long records and
// block boundaries come up with small inputs); the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/AmountText.h"
#include "cli/CsvReader.h"
#include "cli/Encoding.h"
#include "cli/Escape.h"
#include "cli/GroupedAmount.h"
#include "tax/Money.h"

namespace {

// Aborts rather than asserts, so a failed check stops the run in builds with NDEBUG too.
void Check(bool condition) {
    if (!condition)
        std::abort();
}

// Hands out the input at most chunk_ bytes at a time, so that a quote pair or a CR LF can fall
// across two reads. It gives 0 once the data is used up, and only views the data, which must
// outlive it.
class ChunkSource : public cli::ByteSource {
public:
    ChunkSource(std::string_view data, std::size_t chunk) : data_(data), chunk_(chunk) {}
    long Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, chunk_, data_.size()});
        std::memcpy(buffer, data_.data(), n);
        data_.remove_prefix(n);
        return static_cast<long>(n);
    }

private:
    std::string_view data_;
    std::size_t chunk_;
};

struct RefRecord {
    std::vector<std::string> fields;
    std::size_t bytes = 0; // with its line ending
    bool unterminated = false;
};

// The same rules, byte by byte over the whole input.
std::vector<RefRecord> ReferenceParse(std::string_view in, char delimiter) {
    std::vector<RefRecord> records;
    std::size_t i = 0;
    while (i < in.size()) {
        RefRecord r;
        const std::size_t start = i;
        std::string field;
        bool atStart = true, inQuotes = false;
        while (i < in.size()) {
            const char c = in[i];
            if (inQuotes) {
                if (c == '"') {
                    if (i + 1 < in.size() && in[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    inQuotes = false;
                } else {
                    field += c;
                }
                ++i;
                continue;
            }
            if (c == '\n') {
                if (i > start && in[i - 1] == '\r')
                    field.pop_back();
                ++i;
                break;
            }
            if (c == delimiter) {
                r.fields.push_back(field);
                field.clear();
                atStart = true;
                ++i;
                continue;
            }
            if (c == '"' && atStart)
                inQuotes = true;
            else
                field += c;
            atStart = false;
            ++i;
        }
        r.fields.push_back(field);
        r.unterminated = inQuotes;
        r.bytes = i - start;
        records.push_back(std::move(r));
    }
    return records;
}

bool HasGrouping(std::string_view s) {
    return s.find(' ') != std::string_view::npos || s.find("\xc2\xa0") != std::string_view::npos ||
           s.find("\xe2\x80\xaf") != std::string_view::npos;
}

void CheckAmount(std::string_view text, char separator, std::string& scratch) {
    const tax::ParseResult grouped = cli::ParseGroupedAmount(text, separator, scratch);
    // The one-pass reading of the usual fields is the long way's, to the
    // verdict, the position and the count, in UTF-8 and in a code page.
    for (const bool singleByte : {false, true}) {
        const tax::ParseResult fast = singleByte ? cli::ParseGroupedAmount(text, separator, scratch, true) : grouped;
        const tax::ParseResult slow = cli::ParseGroupedStepwise(text, separator, scratch, singleByte);
        Check(fast.status == slow.status && fast.value == slow.value && fast.position == slow.position);
    }
    if (text.find('\0') != std::string_view::npos) {
        Check(!grouped.ok());
        return;
    }
    if (!HasGrouping(text)) {
        const tax::ParseResult plain = tax::ParseMoney(text, separator);
        Check(grouped.ok() == plain.ok() && (!plain.ok() || grouped.value == plain.value));
    }
    // The forms people write extend the grammar, never change what it reads;
    // a field's evidence is a reading that holds.
    for (const bool otherGroups : {false, true}) {
        const tax::ParseResult wide = cli::ParseAmount(text, separator, otherGroups, scratch, false);
        Check(!grouped.ok() || (wide.ok() && wide.value == grouped.value));
    }
    const cli::MarkEvidence evidence = cli::EvidenceOf(text, false);
    if (evidence.kind != cli::MarkEvidence::kNone)
        Check(cli::ParseAmount(text, evidence.separator, true, scratch, false).ok());
    if (evidence.kind == cli::MarkEvidence::kAmbiguous)
        Check(cli::ParseAmount(text, evidence.separator == ',' ? '.' : ',', true, scratch, false).ok());
    if (grouped.ok()) {
        char out[tax::kMaxMoneyTextLength];
        const std::string_view back(out, static_cast<std::size_t>(tax::MoneyToChars(out, grouped.value, separator) - out));
        std::string again;
        const tax::ParseResult reread = cli::ParseGroupedAmount(back, separator, again);
        Check(reread.ok() && reread.value == grouped.value);
    }
    for (const char c : cli::Escaped(text)) {
        const auto byte = static_cast<unsigned char>(c);
        Check(byte >= 0x20 && byte != 0x7f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const unsigned options = data[0];
    static constexpr char kDelimiters[] = {';', ',', '\t', ';'};
    const char delimiter = kDelimiters[options & 3];
    const char separator = (options & 4) != 0 ? ',' : '.';
    const std::size_t chunk = 1 + ((options >> 3) & 7) * 3;
    const std::size_t maxRecord = (options & 0x40) != 0 ? 24 : 4096;
    const std::size_t block = (options & 0x80) != 0 ? 5 : 64;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    const char detected = cli::DetectDelimiter(input, separator, size % 2 == 0);
    Check(detected == 0 || detected == ';' || detected == ',' || detected == '\t');
    // Every byte survives the way through UTF-8 and back in both code pages.
    for (const auto encoding : {cli::Encoding::Windows1252, cli::Encoding::Windows1256}) {
        std::string utf8, back;
        cli::AppendUtf8(utf8, input, encoding);
        Check(cli::IsValidUtf8(utf8));
        cli::AppendEncoded(back, utf8, encoding);
        Check(back == input);
    }

    ChunkSource source(input, chunk);
    std::string copy;
    cli::CsvReader reader(source, [&](std::string_view bytes) { copy.append(bytes); }, {block, maxRecord});
    reader.Peek(0);
    reader.SetDelimiter(delimiter);
    // Inputs of an even size keep the places of the first two fields only.
    const std::size_t fieldLimit = size % 2 == 0 ? 2 : static_cast<std::size_t>(-1);
    reader.SetFieldLimit(fieldLimit);
    reader.SetCheckUtf8(true);
    if (reader.HadBom())
        copy += "\xEF\xBB\xBF";
    const std::string_view body = input.substr(reader.HadBom() ? 3 : 0);
    const std::vector<RefRecord> expected = ReferenceParse(body, delimiter);

    cli::CsvRecord record;
    std::string scratch, amountScratch;
    std::size_t n = 0;
    // A size that three divides asks for each record in place first, as
    // computing does.
    const bool inPlace = size % 3 == 0;
    while (inPlace ? reader.NextInPlace(record) || reader.Next(record) : reader.Next(record)) {
        Check(n < expected.size());
        const RefRecord& ref = expected[n++];
        Check(record.row == n);
        copy.append(record.raw);
        copy.append(record.ending);
        Check(record.ending.empty() || record.ending == "\n" || record.ending == "\r\n");
        if (record.tooLong) {
            Check(ref.bytes >= maxRecord);
            continue;
        }
        Check(record.unterminated == ref.unterminated);
        // The block's validation tells each record what its own would.
        Check(record.knownUtf8 == cli::IsValidUtf8(record.raw));
        Check(record.fields.size() == std::min(fieldLimit, ref.fields.size()));
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            const cli::CsvField& field = record.fields[i];
            Check(field.begin <= field.end && field.end <= record.raw.size());
            const std::string_view text = cli::CsvReader::FieldText(record.raw, field, scratch);
            Check(text == ref.fields[i]);
            CheckAmount(text, separator, amountScratch);
        }
    }
    Check(n == expected.size());
    Check(reader.ReadError() == 0);
    Check(copy == input);
    return 0;
}
