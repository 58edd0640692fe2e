// The record reader: the masks of 64 bytes at a time against the portable
// form, and the records of awkward files, wherever they fall in a chunk, read
// at once (from the masks) and a byte at a time (the careful way).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ByteMasks.h"
#include "cli/CsvReader.h"

namespace {

TEST(CsvReader, BothFormsOfTheMasksAgree) {
    // Bytes that matter, often, among any others.
    const unsigned char common[] = {'"', ';', ',', '\t', '\n', '\r', 0, 0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xA0, 0xDF, 0xE0, 0xFF, 'a'};
    std::mt19937 random(2008);
    unsigned char bytes[64];
    for (const char d : {';', ',', '\t', '\0'}) {
        const auto delimiter = static_cast<unsigned char>(d);
        for (int round = 0; round < 2000; ++round) {
            for (unsigned char& b : bytes)
                b = random() % 2 ? common[random() % sizeof common] : static_cast<unsigned char>(random());
            const cli::ByteMasks a = cli::Classify<true>(bytes, delimiter);
            const cli::ByteMasks b = cli::ClassifyPortable<true>(bytes, delimiter);
            const cli::ByteMasks c = cli::Classify<false>(bytes, delimiter);
            ASSERT_EQ(a.quotes, b.quotes);
            ASSERT_EQ(a.breaks, b.breaks);
            ASSERT_EQ(a.high, b.high);
            ASSERT_EQ(a.seconds, b.seconds);
            ASSERT_EQ(a.leads, b.leads);
            ASSERT_EQ(c.quotes, a.quotes);
            ASSERT_EQ(c.breaks, a.breaks);
            for (unsigned i = 0; i < 64; ++i) {
                ASSERT_EQ((a.quotes >> i) & 1, bytes[i] == '"');
                ASSERT_EQ((a.breaks >> i) & 1, bytes[i] == delimiter || bytes[i] == '\n');
                ASSERT_EQ((a.seconds >> i) & 1, bytes[i] >= 0x80 && bytes[i] <= 0xBF);
                ASSERT_EQ((a.leads >> i) & 1, bytes[i] >= 0xC2 && bytes[i] <= 0xDF);
            }
        }
    }
}

class OneByteSource final : public cli::ByteSource {
public:
    explicit OneByteSource(std::string_view text) : text_(text) {}
    long Read(char* buffer, std::size_t size) override {
        if (text_.empty() || size == 0)
            return 0;
        *buffer = text_.front();
        text_.remove_prefix(1);
        return 1;
    }

private:
    std::string_view text_;
};

struct Got {
    std::vector<std::string> fields;
    std::string ending;
    std::size_t allFields = 0, filledFields = 0;
    bool knownUtf8 = false, unterminated = false;
    bool operator==(const Got&) const = default;
};

// inPlace: each record asked for in place first, as computing does.
std::vector<Got> ReadAll(cli::ByteSource& source, bool inPlace = false) {
    cli::CsvReader reader(source, [](std::string_view) {}, {});
    reader.SetDelimiter(';');
    reader.SetCheckUtf8(true);
    std::vector<Got> records;
    cli::CsvRecord record;
    std::string scratch;
    while (inPlace ? reader.NextInPlace(record) || reader.Next(record) : reader.Next(record)) {
        Got got;
        for (const cli::CsvField& field : record.fields)
            got.fields.emplace_back(cli::CsvReader::FieldText(record.raw, field, scratch));
        got.ending = record.ending;
        got.allFields = record.allFields;
        got.filledFields = record.filledFields;
        got.knownUtf8 = record.knownUtf8;
        got.unterminated = record.unterminated;
        records.push_back(got);
    }
    return records;
}

TEST(CsvReader, AwkwardRecordsWhereverTheyFall) {
    struct Case {
        std::string text;
        std::vector<std::string> fields;
        std::string ending = "\n";
        bool utf8 = true;
        bool unterminated = false;
    };
    // More fields than the first room holds, and a record longer than the
    // stretch whose places are found at once.
    std::string manyText;
    std::vector<std::string> manyFields, longFields{std::string(40000, 'x'), "y", "\"z\""};
    for (int i = 0; i < 30; ++i) {
        manyFields.push_back(std::to_string(i));
        manyText += (i != 0 ? ";" : "") + std::to_string(i);
    }
    const Case cases[] = {
        {manyText + "\n", manyFields},
        {std::string(40000, 'x') + ";\"y\";\"\"\"z\"\"\"\n", longFields},
        {"a;b;c\n", {"a", "b", "c"}},
        {"\"x;y\";\"he said \"\"hi\"\"\";\n", {"x;y", "he said \"hi\"", ""}},
        {"\"\";\"\"\"\"\n", {"", "\""}},
        // A quote inside a field that does not start with one is a byte; after
        // a closing quote the rest still belongs to the field.
        {"ab\"c;\"d\"e;f\n", {"ab\"c", "de", "f"}},
        {"\"a\"b\"c;d\"\n", {"ab\"c", "d\""}},
        {"\"multi\nline\";z\r\n", {"multi\nline", "z"}, "\r\n"},
        {"\"cr\r\";z\r\n", {"cr\r", "z"}, "\r\n"},
        {";;\n", {"", "", ""}},
        {"Ch\xC3\xA9rif;1\xC2\xA0" "000,5;1\xE2\x80\xAF" "000;\xF0\x9F\x98\x80\n", {"Ch\xC3\xA9rif", "1\xC2\xA0" "000,5", "1\xE2\x80\xAF" "000", "\xF0\x9F\x98\x80"}},
        {"caf\xE9;1\n", {"caf\xE9", "1"}, "\n", false},
        {"\xC2;\xA0\n", {"\xC2", "\xA0"}, "\n", false},
        {"\xE2\x80;x\n", {"\xE2\x80", "x"}, "\n", false},
        {"\xED\xA0\x80\n", {"\xED\xA0\x80"}, "\n", false}, // a surrogate
        {"\xC1\xBF\n", {"\xC1\xBF"}, "\n", false},         // an overlong form
        {"last;one", {"last", "one"}, ""},
        {"\"open;x\n", {"open;x\n"}, "", true, true},
    };
    for (const Case& c : cases) {
        // The case after a record of k bytes, so that each of its bytes falls
        // on each place of a chunk; then a record that must come out whole.
        for (std::size_t k = 0; k <= 66; ++k) {
            const bool last = c.ending.empty();
            const std::string text = std::string(k, 'p') + "\n" + c.text + (last ? "" : "q;r\n");
            cli::TextSource whole(text), again(text);
            OneByteSource bytes(text);
            const std::vector<Got> fast = ReadAll(whole), slow = ReadAll(bytes), inPlace = ReadAll(again, true);
            SCOPED_TRACE(testing::Message() << "case " << testing::PrintToString(c.text) << " after " << k << " bytes");
            ASSERT_EQ(fast, slow);
            ASSERT_EQ(inPlace, slow);
            ASSERT_EQ(fast.size(), last ? 2u : 3u);
            const Got& got = fast[1];
            EXPECT_EQ(got.fields, c.fields);
            EXPECT_EQ(got.ending, c.ending);
            EXPECT_EQ(got.knownUtf8, c.utf8);
            EXPECT_EQ(got.unterminated, c.unterminated);
            if (!last) {
                EXPECT_EQ(fast[2].fields, (std::vector<std::string>{"q", "r"}));
            }
        }
    }
}

TEST(CsvReader, EachRecordsUtf8BesideAQuoteThatIsNotPlain) {
    // The quote in the third record sends it to the careful reading; the
    // second one, not UTF-8, is still told so.
    for (std::size_t k = 0; k <= 66; ++k) {
        const std::string text = std::string(k, 'p') + "\ncaf\xE9;1\nab\"c;d\n\xC3\xA9;2\n";
        cli::TextSource whole(text);
        OneByteSource bytes(text);
        const std::vector<Got> fast = ReadAll(whole), slow = ReadAll(bytes);
        ASSERT_EQ(fast, slow) << "after " << k << " bytes";
        ASSERT_EQ(fast.size(), 4u);
        EXPECT_FALSE(fast[1].knownUtf8);
        EXPECT_TRUE(fast[2].knownUtf8);
        EXPECT_TRUE(fast[3].knownUtf8);
    }
}

} // namespace
