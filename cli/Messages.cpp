#include "cli/Messages.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace cli {

void InitMessages() {
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, ""); // the charset the catalogue is converted to
    std::string dir;
    if (const char* forced = std::getenv("IRG2008_LOCALEDIR"); forced != nullptr && *forced != '\0') {
        dir = forced;
    } else {
        std::error_code error;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
        // Relocatable: /usr/bin/irg2008-cli finds /usr/share/locale; in the
        // build tree, build/default/cli/irg2008-cli finds build/default/locale.
        const auto prefix = self.parent_path().parent_path();
        std::error_code missing;
        if (error)
            dir = "/usr/share/locale";
        else if (std::filesystem::exists(prefix / "share" / "locale", missing))
            dir = (prefix / "share" / "locale").string();
        else
            dir = (prefix / "locale").string();
    }
    ::bindtextdomain("irg2008-cli", dir.c_str());
    ::textdomain("irg2008-cli");
}

std::string Format(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string text(static_cast<std::size_t>(n), '\0');
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

} // namespace cli
