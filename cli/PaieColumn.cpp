/*
 * Picks the column of taxable pay from a header's names. HeaderNames splits the first line that is
 * not blank into UTF-8 names, empty ones included, so that a name's place in the list is its
 * field's place in the file. ChoosePaieColumn folds such names, drops those Excluded rejects,
 * sorts the rest into two ranks and returns places in that same list.
 */
#include "cli/PaieColumn.h"

#include <algorithm>
#include <array>

#include "cli/CsvReader.h"
#include "cli/Encoding.h"

namespace cli {

namespace {

// Expects a folded name: an upper-case letter would end a word. Bytes from 0x80 up count, so a
// UTF-8 accented letter does not split one.
bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
}

std::vector<std::string_view> Words(std::string_view name) {
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < name.size();) {
        if (!IsWordByte(name[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < name.size() && IsWordByte(name[end]))
            ++end;
        words.push_back(name.substr(i, end - i));
        i = end;
    }
    return words;
}

bool Starts(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool Excluded(std::string_view name) {
    // The first list matches the beginning of a word, so "brute" is out as well; the second needs
    // the whole word, so "netto" is not caught.
    for (std::string_view word : Words(name)) {
        for (std::string_view never : {"brut", "base", "exoner", "hors"})
            if (Starts(word, never))
                return true;
        for (std::string_view never : {"net", "nets", "nette", "nettes"})
            if (word == never)
                return true;
    }
    // "non imposable", "non-imposable", "nonimposable"
    for (std::size_t at = name.find("imposable"); at != std::string_view::npos; at = name.find("imposable", at + 1)) {
        // For "non-imposable", before is "non-"; without its hyphen it ends in "non". The loop
        // goes on to later occurrences, so a second "imposable" can still exclude the name.
        std::string_view before = name.substr(0, at);
        while (!before.empty() && !IsWordByte(before.back()))
            before.remove_suffix(1);
        if (before.ends_with("non"))
            return true;
    }
    return false;
}

} // namespace

PaieColumn ChoosePaieColumn(const std::vector<std::string>& names) {
    std::array<std::vector<std::size_t>, 2> ranks;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = FoldName(names[i]);
        if (Excluded(name))
            continue;
        if (name.find("imposable") != std::string::npos || name.find("assiette") != std::string::npos) {
            ranks[0].push_back(i);
            continue;
        }
        std::string_view trimmed = name;
        while (!trimmed.empty() && trimmed.front() == ' ')
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && trimmed.back() == ' ')
            trimmed.remove_suffix(1);
        if (trimmed == "salaire" || trimmed == "montant")
            ranks[1].push_back(i);
    }
    PaieColumn choice;
    // The first rank that holds a name decides alone: with two "imposable" columns and one
    // "salaire", tied gets the two and index stays kNone.
    for (const auto& rank : ranks) {
        if (rank.empty())
            continue;
        if (rank.size() == 1)
            choice.index = rank.front();
        else
            choice.tied = rank;
        break;
    }
    return choice;
}

std::vector<std::string> HeaderNames(std::string_view start, bool atEnd) {
    if (Utf16Bom(start) != nullptr)
        return {};
    TextSource text(start);
    // The limits exceed the text's size so that one Peek can show it whole to the detection below.
    CsvReader reader(text, [](std::string_view) {}, {start.size() + 1, start.size() + 1});
    const std::string_view peeked = reader.Peek(start.size() + 1);
    const Encoding encoding =
        reader.HadBom() ? Encoding::Utf8 : DetectEncoding(peeked, atEnd).value_or(Encoding::Utf8);
    const char delimiter = DetectDelimiter(peeked, 0, IsSingleByte(encoding));
    reader.SetDelimiter(delimiter != 0 ? delimiter : ';');
    std::vector<std::string> names;
    std::string scratch;
    for (CsvRecord record; reader.Next(record);) {
        if (record.filledFields == 0)
            continue;
        for (const CsvField& field : record.fields) {
            std::string name;
            AppendUtf8(name, CsvReader::FieldText(record.raw, field, scratch), encoding);
            names.push_back(std::move(name));
        }
        break;
    }
    return names;
}

} // namespace cli
