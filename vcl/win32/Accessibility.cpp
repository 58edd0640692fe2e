// What screen readers are told beyond what Windows' own controls tell them.
#include "vcl/win32/Win32.h"

namespace vcl::win32 {

namespace {

// Whether setting a window's text raises EVENT_OBJECT_NAMECHANGE by itself,
// found once on a window no one sees, with a hook of our own process (called
// at once, in this thread). A hook that does not even hear our own event
// proves nothing: the system is then trusted to raise it.
int g_heardNames = 0;
void CALLBACK HeardName(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { ++g_heardNames; }

} // namespace

bool SystemRaisesNameChange() {
    static const bool raises = [] {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        // A hidden window of its own, not a message-only one: the system may
        // raise no event at all for those.
        const HWND probe = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                           instance, nullptr);
        const HWINEVENTHOOK hook =
            probe != nullptr ? SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, instance, &HeardName,
                                               GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_INCONTEXT)
                             : nullptr;
        bool system = true;
        if (hook != nullptr) {
            g_heardNames = 0;
            SetWindowTextW(probe, L"0");
            if (g_heardNames == 0) {
                NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, probe, OBJID_WINDOW, CHILDID_SELF);
                system = g_heardNames == 0;
            }
            UnhookWinEvent(hook);
        }
        if (probe != nullptr)
            DestroyWindow(probe);
        return system;
    }();
    return raises;
}

} // namespace vcl::win32
