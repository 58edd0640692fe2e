// The process-wide separator itself; how it is read from the user's
// settings is the platform's (posix/, win32/).
#include "rtl/DecimalSeparator.h"

#include <atomic>

namespace rtl {

namespace {
// 0 means "not loaded yet". Written and read on the GUI thread only; atomic so
// that a batch worker could read it without a data race.
std::atomic<char> g_separator{0};
} // namespace

void SetDecimalSeparator(char separator) noexcept { g_separator.store(separator, std::memory_order_relaxed); }

char DecimalSeparator() noexcept {
    char sep = g_separator.load(std::memory_order_relaxed);
    if (sep == 0) {
        LoadDecimalSeparator();
        sep = g_separator.load(std::memory_order_relaxed);
    }
    return sep;
}

} // namespace rtl
