#pragma once
// Messages on standard error and the failures that end the program.
#include <string>
#include <string_view>

namespace cli {

// Writes text to standard error at once.
void Say(std::string_view text);

// "irg2008-cli: WHAT: strerror" and the input/output status; a closed pipe
// on standard output ends quietly (the reader chose to stop).
int OutputFailed(int error);
int InputFailed(std::string_view what, int error);

// "irg2008-cli: PROBLEM", the synopsis, the usage status.
int UsageError(std::string_view problem);

} // namespace cli
