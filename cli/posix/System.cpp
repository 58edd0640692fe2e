#include "cli/System.h"

#include <fcntl.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace cli::sys {

void Start() {
    // A closed pipe must end the run through our own status, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

void Close(int fd) { ::close(fd); }

long Read(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }

long Write(int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); }

FileId Identify(int fd) {
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return {};
    return {true, S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino)};
}

// Messages follow LC_ALL, LC_MESSAGES, LANG (not numbers: the decimal
// separator has its own rule). The catalogues: IRG2008_LOCALEDIR when set,
// else share/locale beside the program's bin directory.
void StartMessages() {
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

const char* Translate(const char* message) { return ::gettext(message); }

} // namespace cli::sys
