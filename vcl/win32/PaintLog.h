#pragma once
// The start-up measurement: the moment of a window's first WM_PAINT,
// appended to the file named by IRG2008_PAINT_LOG as "WALL CPU" (wall time
// since the process was created and the CPU time it used, in milliseconds).
// irg2008.exe and the bench's bare Win32 window (bench/) write it with this
// one function, so that both are measured the same way; it needs nothing but
// the Windows API.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

namespace vcl::win32 {

inline void WritePaintLog() {
    wchar_t path[MAX_PATH];
    if (GetEnvironmentVariableW(L"IRG2008_PAINT_LOG", path, MAX_PATH) == 0)
        return;
    FILETIME creation, exit, kernel, user, now;
    // The precise clock from Windows 8 on, looked up so that Windows 7 can
    // still load the program; the coarse one there.
    using PreciseTime = void(WINAPI*)(LPFILETIME);
    static const auto precise = reinterpret_cast<PreciseTime>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    if (precise != nullptr)
        precise(&now);
    else
        GetSystemTimeAsFileTime(&now);
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    const double ms = static_cast<double>(ticks(now) - ticks(creation)) / 10000.0;
    const double cpu = static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
    if (FILE* f = _wfopen(path, L"a")) {
        std::fprintf(f, "%.3f %.3f\n", ms, cpu);
        std::fclose(f);
    }
}

} // namespace vcl::win32
