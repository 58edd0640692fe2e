/*
 * Words the program's failures and gives each its exit status. OutputFailed, InputFailed and
 * UsageError write through Say and return the status for their caller to pass on; none of them
 * ends the program itself.
 */
#include "cli/Report.h"

#include <cerrno>
#include <cstring>

#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Sink.h"

namespace cli {

void Say(std::string_view text) {
    Sink err(sys::kStandardError, 1024);
    err.Append(text);
    err.Flush();
}

int OutputFailed(int error) {
    // EPIPE silences the message, not the status: the caller still gets kInputOutputError.
    if (error != EPIPE)
        Say(std::string(kProgram) + ": " + _("write error on standard output") + ": " + std::strerror(error) + "\n");
    return kInputOutputError;
}

const char* ErrorText(int error) {
    // Tested first because strerror knows errno values, not the program's own code.
    return error == sys::kInputGrew
               ? _("it grows as it is read: it is also standard output, write the result to another file")
               : std::strerror(error);
}

int InputFailed(std::string_view what, int error) {
    Say(std::string(kProgram) + ": " + std::string(what) + ": " + ErrorText(error) + "\n");
    return kInputOutputError;
}

std::string LoneCrNote(std::string_view text) {
    if (text.find('\r') == std::string_view::npos)
        return {};
    return _(" (a CR without LF ends no line here: lines must end with LF or CR LF)");
}

int UsageError(std::string_view problem) {
    Say(std::string(kProgram) + ": " + std::string(problem) + "\n" + _(kSynopsis) + _(" (see --help)") + "\n");
    return kUsageError;
}

} // namespace cli
