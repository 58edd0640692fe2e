#pragma once
// Input bytes quoted in messages: control characters become visible escapes so
// that a line from a file cannot move the cursor, clear the terminal or hide
// the rest of the message.
#include <string>
#include <string_view>

namespace cli {

// Appends UTF-8 text to out with every C0 control byte, DEL, UTF-8 encoded C1
// control and byte that is not UTF-8 shown as \t, \n, \r, \0 or \xHH (a C1
// as its two bytes \xC2\xHH). Every other byte is kept as it is, backslashes
// included.
void AppendEscaped(std::string& out, std::string_view text);

std::string Escaped(std::string_view text);

} // namespace cli
