/*
 * Makes text printable in a single pass, copying ordinary characters and whole UTF-8 sequences and
 * writing the rest as escapes, with ValidUtf8Prefix deciding what is a whole sequence.
 */
#include "cli/Escape.h"

#include "cli/Encoding.h"

namespace cli {

namespace {
void AppendHex(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}
} // namespace

void AppendEscaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            // A byte that does not start a valid UTF-8 character would show
            // as garbage or a replacement mark on the terminal.
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            // On failure only this byte is escaped and the following ones are judged afresh, so a
            // text ending in a lone E2 82 shows as \xE2\x82.
            if (ValidUtf8Prefix(text.substr(i, length)) != length) {
                AppendHex(out, byte);
                continue;
            }
            // Reading text[i + 1] is in range because the two-byte sequence has just been
            // validated.
            if (byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
                AppendHex(out, byte); // a C1 control
                AppendHex(out, static_cast<unsigned char>(text[i + 1]));
            } else {
                out.append(text.substr(i, length));
            }
            // The loop's own ++i steps over the last byte.
            i += length - 1;
            continue;
        }
        if (byte >= 0x20 && byte != 0x7f) {
            out += static_cast<char>(byte);
            continue;
        }
        switch (byte) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case 0: out += "\\0"; break;
        default: AppendHex(out, byte); break;
        }
    }
}

std::string Escaped(std::string_view text) {
    std::string out;
    // A lower bound only: one byte can become four characters.
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

} // namespace cli
