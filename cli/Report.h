#pragma once
// Messages on standard error and the failures that end the program.
#include <string>
#include <string_view>

namespace cli {

// Writes text to standard error at once.
void Say(std::string_view text);

// The reason of a failed read, write or open: strerror's, or ours for
// sys::kInputGrew.
const char* ErrorText(int error);

// "irg2008-cli: WHAT: strerror" and the input/output status; a closed pipe
// on standard output ends quietly (the reader chose to stop).
int OutputFailed(int error);
int InputFailed(std::string_view what, int error);

// For a text that is not an amount: a note naming the carriage return that
// holds it together with the next line (old Mac line endings), else nothing.
std::string LoneCrNote(std::string_view text);

// "irg2008-cli: PROBLEM", the synopsis, the usage status.
int UsageError(std::string_view problem);

} // namespace cli
