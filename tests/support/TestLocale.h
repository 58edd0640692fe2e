#pragma once
// Builds a UTF-8 locale into a private directory for LOCPATH, so that a test
// does not depend on what the machine has installed (a fresh one may have no
// locale but C). No Qt: the core's tests use it too.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace support {

// Builds `name` (such as "fr_FR") as dir/name.UTF-8 unless it is already
// there. True when the locale is there to use. Tests run side by side build
// the same locale: each builds its own copy and renames it into place, so
// that none ever reads a locale half written.
inline bool BuildTestLocale(const std::filesystem::path& dir, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path target = dir / (name + ".UTF-8");
    if (fs::exists(target / "LC_NUMERIC"))
        return true;
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    const fs::path staging =
        dir / (name + ".UTF-8.new-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    // localedef warns (exit 1) on some stock locales yet writes them: the
    // files it left decide, not its status.
    const std::string command = "localedef -i '" + name + "' -f UTF-8 '" + staging.string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
    if (fs::exists(staging / "LC_NUMERIC"))
        fs::rename(staging, target, ignored); // fails when another test was first: its copy serves
    fs::remove_all(staging, ignored);
    return fs::exists(target / "LC_NUMERIC");
}

} // namespace support
